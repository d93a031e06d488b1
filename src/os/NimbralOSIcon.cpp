/*
 * Icon without a resource: load changes nothing, handle stays 0.
 */
#include "NimbralOSIcon.h"

NimbralOSIcon::~NimbralOSIcon() = default;

void NimbralOSIcon::load(int, std::uintptr_t, int, int) {}

std::uintptr_t NimbralOSIcon::handle() const {
    return 0;
}

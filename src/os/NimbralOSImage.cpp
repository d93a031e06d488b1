#include "NimbralOSImage.h"

NimbralOSImage::~NimbralOSImage() = default;

void NimbralOSImage::loadFile(const std::wstring&) {}

void NimbralOSImage::loadResource(int, int, int) {}

std::uintptr_t NimbralOSImage::handle() const {
    return 0;
}

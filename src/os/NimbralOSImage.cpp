/*
 * Empty picture defaults plus a process-wide load counter, which the loaders here leave alone and
 * implementations raise through countLoad.
 */
#include "NimbralOSImage.h"

NimbralOSImage::~NimbralOSImage() = default;

void NimbralOSImage::loadFile(const std::wstring&) {}

void NimbralOSImage::loadResource(int, int, int) {}

std::uintptr_t NimbralOSImage::handle() const {
    return 0;
}

namespace {
std::uint64_t gImageLoads = 0;
} // namespace

std::uint64_t NimbralOSImage::loadCount() {
    return gImageLoads;
}

void NimbralOSImage::countLoad() {
    ++gImageLoads;
}

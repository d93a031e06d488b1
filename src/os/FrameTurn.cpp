#include "FrameTurn.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> gFrame{0};

} // namespace

std::uint64_t FrameTurn::current() {
    return gFrame.load(std::memory_order_relaxed);
}

void FrameTurn::advance() {
    gFrame.fetch_add(1, std::memory_order_relaxed);
}

#include "FrameTurn.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> gFrames{0};
std::atomic<std::uint64_t> gCurrent{0};

} // namespace

std::uint64_t FrameTurn::current() {
    return gCurrent.load(std::memory_order_relaxed);
}

FrameTurn::Scope::Scope() : m_outer(gCurrent.load(std::memory_order_relaxed)) {
    gCurrent.store(gFrames.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

FrameTurn::Scope::~Scope() {
    gCurrent.store(m_outer, std::memory_order_relaxed);
}

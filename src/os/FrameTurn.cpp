/*
 * Numbers the frames and calls the registered refreshes as each one begins. Registration takes a
 * lock and only ever adds, so a frame can run through the table without one.
 */
#include "FrameTurn.h"

#include <array>
#include <mutex>
#include <stdexcept>

namespace {

using Refresh = void (*)(std::uint64_t) noexcept;

std::array<std::atomic<Refresh>, FrameTurn::kMostRefreshes> gRefreshes{};
std::atomic<std::size_t> gRefreshCount{0};
std::mutex gRegistering;

void RunRefreshes(std::uint64_t frame) {
    const std::size_t count = gRefreshCount.load(std::memory_order_acquire);
    for (std::size_t index = 0; index < count; ++index)
        gRefreshes[index].load(std::memory_order_relaxed)(frame);
}

} // namespace

void FrameTurn::atEachFrame(Refresh refresh) {
    const std::lock_guard<std::mutex> hold(gRegistering);
    const std::size_t count = gRefreshCount.load();
    for (std::size_t index = 0; index < count; ++index)
        if (gRefreshes[index].load() == refresh)
            return;
    if (count == kMostRefreshes)
        throw std::logic_error("FrameTurn::atEachFrame: too many refreshes");
    // The slot is filled before the count is raised, so a frame that reads the new count finds a
    // refresh in every slot below it.
    gRefreshes[count].store(refresh);
    gRefreshCount.store(count + 1);
}

FrameTurn::Scope::Scope() : m_outer(s_current.load(std::memory_order_relaxed)) {
    const std::uint64_t frame = s_frames.fetch_add(1, std::memory_order_relaxed) + 1;
    // Set before the refreshes run, so one that asks for the current frame gets this number.
    s_current.store(frame, std::memory_order_relaxed);
    RunRefreshes(frame);
}

void FrameTurn::refreshAgain() {
    if (const std::uint64_t frame = current(); frame != 0)
        RunRefreshes(frame);
}

FrameTurn::Scope::~Scope() {
    s_current.store(m_outer, std::memory_order_relaxed);
}

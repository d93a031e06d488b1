#pragma once

#include "BoardClock.h"

#include <condition_variable>
#include <mutex>

namespace Vantrel::Board {

// The real clock: the monotonic millisecond tick, waits on a condition variable.
class SystemBoardClock : public BoardClock {
public:
    std::uint32_t milliseconds() override;
    bool waitUntil(std::uint32_t deadline, const std::function<bool()>& ready) override;
    void notify() override;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

} // namespace Vantrel::Board

#pragma once

#include <condition_variable>
#include <mutex>

// An in-process event that lets one waiter through per set and then closes again by itself. Setting it
// while it is already set changes nothing, so several requests before a wake-up make one wake-up.
class AutoResetEvent {
public:
    void set();
    // Waits without a time limit for the event, then leaves it unset.
    void wait();
    bool isSet() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_signalled{false};
};

#include "MainLoopWake.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<bool> gWoken{false};
std::atomic<bool> gWaiting{false};

std::mutex& WaitMutex() {
    static std::mutex mutex;
    return mutex;
}

std::condition_variable& WaitCondition() {
    static std::condition_variable condition;
    return condition;
}

} // namespace

void MainLoopWake::wake() {
    gWoken.store(true);
    // The waiter holds the mutex from before it says it waits until it sleeps, so taking it here
    // cannot slip between its check and its sleep.
    if (gWaiting.load()) {
        const std::lock_guard<std::mutex> hold(WaitMutex());
        WaitCondition().notify_one();
    }
}

bool MainLoopWake::waitFor(int milliseconds) {
    std::unique_lock<std::mutex> hold(WaitMutex());
    gWaiting.store(true);
    const bool woken = WaitCondition().wait_for(hold, std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0),
                                                [] { return gWoken.load(); });
    gWaiting.store(false);
    gWoken.store(false);
    return woken;
}

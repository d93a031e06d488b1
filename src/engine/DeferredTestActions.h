#pragma once

#include <deque>
#include <functional>

// The actions that run after a test stops, one a frame, oldest first: the stop appends them and the
// application window's per-frame work takes one. GUI thread only.
class DeferredTestActions {
public:
    using Action = std::function<void()>;

    static void append(Action action);
    // Runs the oldest action; false when none waits.
    static bool runOne();
    static bool empty();
    static void clear();

private:
    static std::deque<Action>& queue();
};

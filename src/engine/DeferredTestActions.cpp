/*
 * Keeps one process-wide queue of callbacks, created on first use and drained from the front one
 * call at a time.
 */
#include "DeferredTestActions.h"

#include <utility>

std::deque<DeferredTestActions::Action>& DeferredTestActions::queue() {
    static std::deque<Action> actions;
    return actions;
}

void DeferredTestActions::append(Action action) {
    queue().push_back(std::move(action));
}

bool DeferredTestActions::runOne() {
    if (queue().empty())
        return false;
    // Taken out first: an action may append others.
    const Action action = std::move(queue().front());
    queue().pop_front();
    // An empty function is skipped but still uses up the turn.
    if (action)
        action();
    return true;
}

bool DeferredTestActions::empty() {
    return queue().empty();
}

void DeferredTestActions::clear() {
    queue().clear();
}

#pragma once

// Lets an idle main loop sleep longer than one turn's wait: the loop waits here when nothing is queued,
// and whatever hands it work from another thread (a stand sample, for one) wakes it at once. A wake
// that comes while the loop is busy is kept for its next wait, so none is lost.
class MainLoopWake {
public:
    // Any thread. Cheap while the loop is not waiting: no lock, no system call.
    static void wake();
    // GUI thread: returns on a wake (also one that came before the call) or after the milliseconds.
    // Answers whether a wake ended it.
    static bool waitFor(int milliseconds);
};

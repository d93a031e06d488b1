/*
 * Checks an event shared by name, where a set releases a single wait and handles in other threads
 * or processes see the same state. The state lasts only while some handle holds the name, so the
 * waking tests open the setter's handle first.
 */
#include "NamedEvent.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Vantrel::Platform::NamedEvent;

TEST(NamedEvent, ASignalIsKeptForOneWaitAndSetsDoNotAddUp) {
    NamedEvent event("TestAutoReset");
    ASSERT_TRUE(event.isValid());
    EXPECT_FALSE(event.wait(0)) << "a new event is not signalled";
    event.set();
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));
    EXPECT_FALSE(event.wait(20)) << "a timed wait ends";
    event.set();
    event.reset();
    EXPECT_FALSE(event.wait(0));
}

TEST(NamedEvent, ASetWakesAWaiterOnAnotherHandle) {
    NamedEvent setter("TestWake");
    bool woke = false;
    std::thread waiter([&] {
        NamedEvent own("TestWake");
        // Either order works: a set made before this handle opens is kept, because setter holds
        // the name.
        woke = own.wait(5000);
    });
    setter.set();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(NamedEvent, ASetReachesAnotherProcess) {
    NamedEvent event("TestProcess");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the event by name instead of using the copy that fork gave it.
        NamedEvent own("TestProcess");
        ::_exit(own.wait(5000) ? 0 : 1);
    }
    event.set();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(NamedEvent, TheFirstHandleOfANameNobodyHoldsStartsUnsignalled) {
    {
        NamedEvent gone("TestFresh");
        gone.set();
    }
    NamedEvent first("TestFresh");
    EXPECT_FALSE(first.wait(0)) << "left over from a handle that is gone";
    first.set();
    NamedEvent second("TestFresh");
    EXPECT_TRUE(second.wait(0)) << "a handle held elsewhere keeps the state";
}

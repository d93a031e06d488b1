/*
 * Checks that one viewer at a time gets the instance and that a later start can ask the running
 * one to raise itself. The rival start runs on its own thread, and the results are read after the
 * join, which makes its writes visible here.
 */
#include "LogViewerInstance.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <thread>

using Vantrel::LogViewer::LogViewerInstance;

class LogViewerInstanceTest : public TempDataFolder {};

TEST_F(LogViewerInstanceTest, ASecondStartRaisesTheFirstAndDoesNotRun) {
    LogViewerInstance first;
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(first.takeRaiseRequest());

    // The mutex is held by this thread; a second start elsewhere must not get it.
    bool secondGotIt = true;
    bool raised = false;
    std::thread second([&] {
        LogViewerInstance other;
        secondGotIt = other.acquire();
        if (!secondGotIt)
            raised = LogViewerInstance::raiseRunning(5000);
    });
    second.join();
    EXPECT_FALSE(secondGotIt);
    EXPECT_TRUE(raised);
    // Taking the request also uses it up, so the second look finds none.
    EXPECT_TRUE(first.takeRaiseRequest());
    EXPECT_FALSE(first.takeRaiseRequest());
}

TEST_F(LogViewerInstanceTest, TheNextStartRunsOnceTheFirstHasEnded) {
    {
        // The scope ends the first instance before the next one tries.
        LogViewerInstance first;
        ASSERT_TRUE(first.acquire());
    }
    bool got = false;
    std::thread later([&] {
        LogViewerInstance next;
        got = next.acquire();
    });
    later.join();
    EXPECT_TRUE(got);
    // The thread's instance is gone too, so there is nobody to raise.
    EXPECT_FALSE(LogViewerInstance::raiseRunning(100));
}

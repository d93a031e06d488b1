#pragma once

#include "KvTest.h"

// The tests list: here only what makes a loaded test the current one. The full list (its rows, filter,
// marks and the selected test's commands) builds on this class. Created on first use; GUI thread only.
class TestManager {
public:
    TestManager() = default;
    TestManager(const TestManager&) = delete;
    TestManager& operator=(const TestManager&) = delete;
    virtual ~TestManager();

    // The one list (a test double first, ZendalInstanceSeam).
    static TestManager& instance();

    // Makes the test the current test (gKvTestPtr). False, with nothing changed, for an empty test or
    // while the current test runs.
    virtual bool makeCurrentTest(const KvTestPtr& test);
};

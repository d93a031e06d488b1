#pragma once

#include <source_location>

class KvTest;

// What the run bookkeeping asks of the test library: the test's record after its runs changed (its
// last-run text and number of runs, then the test file saved), and the tests settings' rule whether runs
// may be deleted. The library installs its implementation at start-up; until then no record is kept and
// runs may be deleted (the setting's default). GUI thread only.
class TestLibraryAccess {
public:
    TestLibraryAccess() = default;
    TestLibraryAccess(const TestLibraryAccess&) = delete;
    TestLibraryAccess& operator=(const TestLibraryAccess&) = delete;
    virtual ~TestLibraryAccess();

    virtual void updateTestRecord(KvTest& /*test*/) {}
    // The tests settings' "AllowRunsDelete" is "Yes".
    virtual bool allowRunsDelete() const { return true; }

    // The installed library (a test double first, ZendalInstanceSeam), else the built-in one.
    static TestLibraryAccess& current();
    // Null goes back to the built-in one. It must outlive its use.
    static void install(TestLibraryAccess* library,
                        std::source_location where = std::source_location::current());
};

#pragma once

#include "KvTest.h"

#include <source_location>
#include <string>

class NimbralOSIcon;

// What the test library asks of the folders above this one: reading and saving a test file, the
// user's right to edit a test, the desktop's list-panel width and list icon size with the program's
// icons, and the run template list's change counter. The application installs them at start-up; until
// then no test loads, nothing is saved, every edit is allowed, the panel is 500 pixels wide and its
// icons 48. GUI thread only.
class TestLibraryServices {
public:
    TestLibraryServices() = default;
    TestLibraryServices(const TestLibraryServices&) = delete;
    TestLibraryServices& operator=(const TestLibraryServices&) = delete;
    virtual ~TestLibraryServices();

    // The test of that name in the tests folder; empty (after the loader showed its error) on failure.
    virtual KvTestPtr loadTest(const std::wstring& /*name*/) { return {}; }
    // The test over the file of its path.
    virtual bool saveTest(KvTest& /*test*/, const std::wstring& /*path*/) { return false; }
    // With `post`, a refusal posts its message.
    virtual bool checkTestEditAllowed(const KvTestPtr& /*test*/, bool /*post*/) { return true; }
    virtual int listIconSize() const { return 48; }
    // The program's picture of that number at that size; empty when there is none.
    virtual SmartCountedPtr<NimbralOSIcon> programIcon(int /*number*/, int /*size*/) const { return {}; }
    virtual void raiseRunTemplateListChangeCounter() {}

    // The installed services (a test double first, ZendalInstanceSeam), else the built-in ones.
    static TestLibraryServices& current();
    // Null goes back to the built-in ones. They must outlive their use.
    static void install(TestLibraryServices* services,
                        std::source_location where = std::source_location::current());
};

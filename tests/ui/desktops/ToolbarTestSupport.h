#pragma once

#include "WindowTreeDump.h"

#include "AccessRights.h"
#include "LayoutHost.h"
#include "StepMakers.h"
#include "TestManager.h"
#include "ZendalSecurityManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application fixture with icons that remember their resource, a test library over blank tests
// of the data folder's test files, the step makers and a logged-in user whose test-authoring right the
// test sets.
class ToolbarFixture : public WindowsFixture {
protected:
    using Lines = std::vector<std::string>;

    void SetUp() override {
        WindowsFixture::SetUp();
        InstallStepMakers();
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            writeDataFile(std::string("Tests/") + name + ".vnttestdef", "");
        m_tests = std::make_unique<TestManager>();
        m_useTests.emplace(m_tests.get());
        logIn(L"User1");
        setTestAuthoring(true);
    }
    void TearDown() override {
        gKvTestPtr.reset();
        m_useTests.reset();
        m_tests.reset();
        WindowsFixture::TearDown();
    }
    void setTestAuthoring(bool granted) {
        users().currentUser()->setFieldText(ZendalDataGuid(L"TestAuthoring"),
                                            granted ? kAccessReadWrite : kAccessNone);
    }
    // The toolbar built afresh, as its dump.
    Lines built(ZendalLayoutWindow& toolbar) {
        toolbar.markChildrenForRemoval();
        toolbar.updateFrame();
        toolbar.build();
        return DumpChildren(toolbar);
    }

    SmartCountedPtr<IconOSMain> m_icons{new IconOSMain};
    OSMainAccess::Scoped m_useIcons{m_icons};
    ZendalInstanceSeam<LayoutHost>::Scoped m_useLayoutHost{&m_product};
    BlankTestLibrary m_library;
    ZendalInstanceSeam<TestLibraryServices>::Scoped m_useLibrary{&m_library};
    std::unique_ptr<TestManager> m_tests;
    std::optional<ZendalInstanceSeam<TestManager>::Scoped> m_useTests;
};

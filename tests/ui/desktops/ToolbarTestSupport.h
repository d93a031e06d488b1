#pragma once

#include "WindowTreeDump.h"

#include "AccessRights.h"
#include "StepMakers.h"
#include "ZendalSecurityManager.h"

#include <string>
#include <vector>

// The library fixture with the step makers and a logged-in user whose test-authoring right the test
// sets.
class ToolbarFixture : public LibraryFixture {
protected:
    using Lines = std::vector<std::string>;

    void SetUp() override {
        LibraryFixture::SetUp();
        InstallStepMakers();
        logIn(L"User1");
        setTestAuthoring(true);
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
};

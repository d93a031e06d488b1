#pragma once

#include "CurrentLeftRowWidth.h"
#include "FormStandardDesktop.h"
#include "KeypadOpen.h"

// The working screen: the standard desktop laid out in portrait order. A top toolbar across the top; on
// the left a column (the left row) with the readout, the test control toolbar and the place of the
// lower-left content inside a resizable panel border; the big centre panel on the right; the bottom
// toolbar container across the bottom. The Coordinator keeps the toolbars, the container and the
// lower-left place as its desktop parts and fills them. The dominant mode chooses the layout:
// "TestsStepsMode" a 600-pixel left row without readout and test control toolbar, "BigGraphMode" and
// "BigDataViewMode" no left row. In front of the inherited command handler a thin filter keeps the
// toolbars in step with mode changes and the on-screen keypad. GUI thread only.
class J4VerticalDesktop : public FormStandardDesktop {
public:
    J4VerticalDesktop();
    J4VerticalDesktop(int x, int y, int width, int height, std::wstring name);
    ~J4VerticalDesktop() override;

    // Lays out the screen from the desktop settings "DesktopLeftRowWidth" and "DroHeight" and the
    // dominant mode; a missing desktop record or item throws BaseException "operator->() NULL PTR".
    void build() override;
    // Code 300: mode changes and keypad requests refresh the desktop parts; every message then goes to
    // the standard desktop's handler, whose answer is returned.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;
    // Shown again: rebuilt from the current settings and mode, then the Coordinator's windows of the
    // mode made again in the new parts.
    void reactivate() override;
};

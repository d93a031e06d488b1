#pragma once

#include "LayoutToolbarSubgroup.h"

class KvTest;

// The 70-pixel test control strip under the readout: its buttons start, stop, pause and resume the
// current test and set or return to the home position, chosen by the test's state at each build; with
// no buttons it tells the operator what to pick. Dragging it above or below itself drags the readout's
// height. Rebuilt by the Coordinator's desktop-part refresh and by messages of code 307. GUI thread only.
class J4VerticalCenterToolbar : public LayoutToolbarSubgroup {
public:
    J4VerticalCenterToolbar();
    // Id "UnknownId".
    J4VerticalCenterToolbar(int x, int y, int width, int height);
    ~J4VerticalCenterToolbar() override;

    // No buttons for a test under archive review, while the data-view column chooser is open, or in a
    // view other than "Zodi-LEView", "Zodi-GraphsView" and "DataView"; otherwise a test must be loaded
    // (BaseException "operator->() NULL PTR" naming KvTest).
    void build() override;
    // A left press inside it; moves and left releases only while it holds the mouse.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // A press captures the mouse, a move beyond its top or bottom posts "ChangeDesktopLayoutStartY" for
    // "DroHeight", a release lets go.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // The caption of the test list and the test builder.
    void paintContent(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;

private:
    void buildRunningHeldButtons();
    void buildRunningButtons();
    void buildIdleButtons(const KvTest& test);
};

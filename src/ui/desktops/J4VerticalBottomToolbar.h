#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The 70-pixel strip at the bottom of the vertical desktop while the Coordinator shows a test's views,
// the test builder or the coefficient definition editor: the Done, delete and lock buttons of the view,
// the running prompt's Done, and the views part (view and format buttons, outputs, runs). It follows the
// Coordinator's mode and view, the desktop settings and the current test as they were at the last
// build; a message of code 307 rebuilds it. GUI thread only.
class J4VerticalBottomToolbar : public ZendalLayoutWindow {
public:
    J4VerticalBottomToolbar() = default;
    J4VerticalBottomToolbar(int x, int y, int width, int height, std::wstring name);
    ~J4VerticalBottomToolbar() override;

    void build() override;
    // A child that took the event relays the whole toolbar out.
    bool routePointerToChildren(ZendalLayoutEvent event, int* closeFlag) override;
    void paintBackground(DeviceContext dc) override;
    // The children are not clipped to the toolbar.
    void paintChildren(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;

    // The "!!" rule: a name of at least 2 characters whose first "!!" stands at its very end.
    static bool nameHidesDone(const std::wstring& testName);

private:
    void buildViewButtons(class ToolbarRow& row, bool bigMode);
};

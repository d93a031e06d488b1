#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The lower-left area's list of the test library while the Coordinator's lower-left view is the tests
// view: one scrolling list over the library's list view, and the library's type-ahead for typed
// characters. A new view comes with every view switch; its list starts at the offset the last one left
// (one offset for the whole program, 0 at start). GUI thread only.
class FormTestView : public ZendalLayoutWindow {
public:
    FormTestView() = default;
    FormTestView(int x, int y, int width, int height, std::wstring name);
    ~FormTestView() override;

    // The type-ahead starts empty, the library is sorted again and the list is the only child.
    void build() override;
    // Typed characters reach the view.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // A character the type-ahead takes is consumed; anything else goes to the base handling.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    Window createInstance() override;

    // The list offset that the views share.
    static int& savedScrollOffset();
};

// The buttons the desktop settings "DisplayKeyboard", "DisplayHeightButton" and
// "DisplaySystemOfUnitsButton" switch on for the place: none while a test runs. The first button is
// placed in `firstMode`, the others in `nextMode`, each against the one before (the first against
// `anchor`, or the parent without one); `anchor` ends as the last button made. A gap of 0 makes compact
// 64 x 50 buttons with text styles, any other gap 64 x 64 buttons. A desktop record without one of the
// three items throws BaseException "operator->() NULL PTR".
void AddOptionalToolbarButtons(const std::wstring& place, ZendalLayoutWindow& parent,
                               ZendalLayoutWindow*& anchor, int firstMode, int nextMode, int gap);
// Whether one of the three settings names the place (the dominant mode is not looked at); false while
// a test runs.
bool HasOptionalToolbarButtons(const std::wstring& place);

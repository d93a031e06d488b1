#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"

class ZendalData;
class ZendalEditing;

// What the start-up login and the two password pages share: Enter and Backspace taken wherever the
// focus is (Enter runs the page's check, Backspace goes to the page's password editor), the hidden
// 16-character password editors, and the way an accepted check opens the main screen.
class LoginPage : public ZendalLayoutWindow {
public:
    using ZendalLayoutWindow::ZendalLayoutWindow;

    // A character event of Enter (13) or Backspace (8).
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;

    // A general editor under the key "UserPassword", hidden, at most 16 characters.
    static SmartCountedPtr<ZendalEditing> makePasswordEditor();

    virtual SmartCountedPtr<ZendalEditing> passwordEditor() const = 0;

protected:
    virtual void check() = 0;
    // The user is logged in: "StandardDesktop", "Home", the settings notice once, the focus back and
    // the start-up zero.
    void openMainScreen();
};

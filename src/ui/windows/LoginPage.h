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
    // The colours and parts that the login pages share.
    static constexpr NimbralOSColor kPageColour{70, 130, 180};
    static constexpr NimbralOSColor kColumnColour{128, 128, 128};
    static constexpr NimbralOSColor kColumnBorder{35, 65, 90};
    static constexpr NimbralOSColor kWhite{255, 255, 255};
    // A plain window at (0, 0).
    static Window plainWindow(int width, int height);
    // The grey column with its border.
    static void paintAsColumn(ZendalLayoutWindow& column);
    // A shaded 96 by 64 button at a corner of the page (anchored to the page: the corner modes place
    // inside the anchor, and without one they leave the button at (0, 0)).
    Window cornerButton(const wchar_t* id, int mode);
    // The white edit box of a hidden password.
    static Window passwordBox(const wchar_t* id, int width, const SmartCountedPtr<ZendalData>& value,
                              const SmartCountedPtr<ZendalEditing>& editor);

    // The white label of the page's message (a phrase key), at the top left of its band.
    static Window messageLabel(const SmartCountedPtr<ZendalData>& messageKey, int width, int height);
    // The keypad below `above` and "Done" (of the given width and gap) below it, both into the column.
    static void addKeypadAndDone(ZendalLayoutWindow& column, ZendalLayoutWindow* above, int doneWidth,
                                 int doneGap);
    // The frame takes the size of the body it holds and goes into the page, centred a little above the
    // middle.
    void addCentredFrame(const Window& frame, const ZendalLayoutWindow& body);

    virtual void check() = 0;
    // The user is logged in: "StandardDesktop", "Home", the settings notice once, the focus back and
    // the start-up zero.
    void openMainScreen();
    // Only "StandardDesktop" and "Home", the user counting as logged in.
    static void postMainScreen();
};

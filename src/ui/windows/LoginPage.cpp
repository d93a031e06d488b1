/*
 * Gives the login pages a common keyboard path, common widgets and one way into the main screen.
 * Enter and Backspace reach the derived page through the pure virtual check and passwordEditor, so
 * this base keeps no password state of its own. The builder methods supply windows that a page
 * combines into its column and centred frame. openMainScreen and postMainScreen both lift the
 * login gate before they post anything.
 */
#include "LoginPage.h"

#include "FormKeypad.h"
#include "LayoutCodes.h"
#include "LoginGate.h"
#include "OSMainAccess.h"
#include "PostEvent.h"
#include "TarvishProductBasicDro.h"
#include "ZendalEditingGeneral.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutVariableLabel.h"
#include "ZendalSecurityUser.h"

bool LoginPage::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    return event.kind() == ZendalLayoutEvent::kCharacter && (event.character() == 13 || event.character() == 8);
}

bool LoginPage::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() != ZendalLayoutEvent::kCharacter)
        return false;
    if (event.character() == 13) {
        check();
        return true;
    }
    if (event.character() == 8) {
        // Backspace goes straight to the editor as an editing code, so it works without the edit
        // box having the focus.
        passwordEditor()->typeCharacter(ZendalEditing::kBackspace);
        return true;
    }
    return false;
}

SmartCountedPtr<ZendalEditing> LoginPage::makePasswordEditor() {
    SmartCountedPtr<ZendalEditing> editor(new ZendalEditingGeneral(ZendalDataGuid(L"UserPassword")));
    editor->setMasked(true);
    // The limit comes from the security user class, so the editor cannot take more characters than
    // that class allows for a typed password.
    editor->setMaxLength(ZendalSecurityUser::kMaxTypedPasswordLength);
    return editor;
}

ZendalLayoutWindow::Window LoginPage::plainWindow(int width, int height) {
    return Window(new ZendalLayoutWindow(0, 0, width, height, {}));
}

void LoginPage::paintAsColumn(ZendalLayoutWindow& column) {
    column.setBackgroundColour(kColumnColour);
    column.setBorderColour(kColumnBorder);
}

ZendalLayoutWindow::Window LoginPage::cornerButton(const wchar_t* id, int mode) {
    const Window button(new ZendalLayoutButton(ZendalDataGuid(id), 0, 0, 96, 64, ZendalLayoutButton::kStyleShaded));
    button->setAnchor(this, mode);
    return button;
}

ZendalLayoutWindow::Window LoginPage::passwordBox(const wchar_t* id, int width,
                                                  const SmartCountedPtr<ZendalData>& value,
                                                  const SmartCountedPtr<ZendalEditing>& editor) {
    const Window box(new ZendalLayoutEditBox(ZendalDataGuid(id), 0, 0, width, 32, value, editor, ZendalDataGuid(id),
                                             false));
    box->setBackgroundColour(kWhite);
    return box;
}

ZendalLayoutWindow::Window LoginPage::messageLabel(const SmartCountedPtr<ZendalData>& messageKey, int width,
                                                   int height) {
    const Window label(new ZendalLayoutVariableLabel(0, 0, width, height, messageKey, false, false, false));
    label->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 24, 0));
    label->setTextColour(kWhite);
    label->setAnchor(nullptr, kPlaceTopLeft);
    return label;
}

void LoginPage::addKeypadAndDone(ZendalLayoutWindow& column, ZendalLayoutWindow* above, int doneWidth,
                                 int doneGap) {
    const Window keypad(new FormKeypad(0, 0, column.width() - 1, 324));
    keypad->setGapY(0);
    // The parts hang in a chain: the keypad is placed from `above` and "Done" from the keypad, so
    // moving `above` moves both.
    keypad->setAnchor(above, kPlaceBelow);
    keypad->build();
    column.addChild(keypad);
    const Window done(
        new ZendalLayoutButton(ZendalDataGuid(L"Done"), 0, 0, doneWidth, 64, ZendalLayoutButton::kStyleShaded));
    done->setGapY(doneGap);
    done->setAnchor(keypad.get(), kPlaceBelow);
    done->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 48, 0));
    column.addChild(done);
}

void LoginPage::addCentredFrame(const Window& frame, const ZendalLayoutWindow& body) {
    // The body's offset becomes the frame's left and top margin: a body of 400 by 300 at (10, 10)
    // gives a frame of 410 by 310.
    frame->setSize(body.x() + body.width(), body.y() + body.height());
    frame->setGapX(0);
    frame->setGapY(0);
    frame->setAnchor(this, kPlaceCentre);
    // This placement runs while both gaps are zero; the gap of -40 is set after it and can act
    // only when the frame is placed again.
    frame->placeByAnchor(this);
    frame->setGapY(-40);
    addChild(frame);
}

void LoginPage::postMainScreen() {
    // Accepting comes before the events are posted, so that whatever handles them already finds
    // the user authenticated.
    LoginGate::accept();
    PostEvent(L"StandardDesktop");
    PostEvent(L"Home");
}

void LoginPage::openMainScreen() {
    postMainScreen();
    // The notice exists only in this kind of product; with another one the cast gives null and the
    // step is skipped.
    if (auto* product = dynamic_cast<TarvishProductBasicDro*>(&TarvishProduct::instance()))
        product->postSettingsNoticeOnce();
    focusFirst();
    PostStartupZeroIfConfigured();
}

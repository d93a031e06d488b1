/*
 * Builds the settings menu as lines of equally sized buttons from the table kRows, leaving out
 * rows the current user may not see. build() also renews a value and an editor that are held in
 * function statics, so they are shared by all pages of this class and outlive any one of them.
 * handleEvent() rebuilds the menu in place on a typing notice. releaseSharedObjects() drops the
 * shared pair.
 */
#include "QuorbitFormSettings.h"

#include "AccessRights.h"
#include "CreateValueEditor.h"
#include "LayoutCodes.h"
#include "QuorbitForm.h"
#include "RequestRedraw.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutButton.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"
#include "ZendiTextManager.h"

#include <cstdint>

namespace {

enum class Shown { kNotCustomer, kAlways, kRight };

struct MenuRow {
    // Buttons with the same number share a line; rows of one group must stay adjacent in the
    // table, since build() only compares neighbours.
    int group;
    const wchar_t* key;
    Shown shown;
    const wchar_t* right; // for Shown::kRight
};

// The buttons in their order; three carry a key other than their right.
constexpr MenuRow kRows[] = {
    {1, L"ContactInfo", Shown::kNotCustomer, nullptr},
    {2, L"About", Shown::kAlways, nullptr},
    {2, L"Languages", Shown::kRight, L"LanguagesSettings"},
    {3, L"Security", Shown::kRight, L"SecuritySettings"},
    {3, L"FileLoc", Shown::kRight, L"FileLocFH"},
    {4, L"LECSettings-zodi", Shown::kRight, L"LECSettings-zodi"},
    {4, L"Cfr11Settings", Shown::kRight, L"Cfr11Settings"},
    {4, L"MotionSettings", Shown::kRight, L"MotionSettings"},
    {4, L"LoadsSettings", Shown::kRight, L"LoadsSettings"},
    {5, L"TestsSettings", Shown::kRight, L"TestsSettings"},
    {5, L"InputLineSettings", Shown::kRight, L"InputLineSettings"},
    {5, L"PrintoutsSettings", Shown::kRight, L"PrintoutsSettings"},
    {6, L"DesktopButton", Shown::kRight, L"DesktopSettings"},
    {6, L"DisplayFormatsSettings", Shown::kRight, L"DisplayFormatsSettings"},
    {6, L"Sounds", Shown::kRight, L"SoundsSettings"},
};

bool RowShown(const MenuRow& row, ZendalSecurityUser& user) {
    switch (row.shown) {
    case Shown::kNotCustomer:
        return !user.isCustomerUser();
    case Shown::kAlways:
        return true;
    case Shown::kRight:
        // The check uses the right and not the button's key: "DesktopButton" appears only with
        // access to "DesktopSettings".
        return CurrentUserHasAccess(ZendalDataGuid(row.right));
    }
    return false;
}

// The slot is created empty at first use and handed out by reference, so build() and
// releaseSharedObjects() change the same handle that sharedValue() returns.
SmartCountedPtr<ZendalData>& SharedValueSlot() {
    static SmartCountedPtr<ZendalData> value;
    return value;
}

SmartCountedPtr<ZendalEditing>& SharedEditorSlot() {
    static SmartCountedPtr<ZendalEditing> editor;
    return editor;
}

} // namespace

QuorbitFormSettings::~QuorbitFormSettings() = default;

void QuorbitFormSettings::build() {
    Vantrel::SettingsPages::ApplyPageColours(*this);
    const SmartCountedPtr<ZendalSecurityUser> user = ZendalSecurityManager::instance().currentUser();
    // No logged-in user throws here, as every reader of a missing record does.
    user->recordKey();
    const ZendalDataGuid sizeKey(L"Channels");
    // One phrase sets the size for all buttons, which keeps the columns aligned whatever the
    // length of each label.
    const std::int32_t buttonWidth = PhraseDisplayWidth(sizeKey);
    const std::int32_t buttonHeight = PhraseDisplayHeight(sizeKey);
    // Each build replaces both shared objects, so a reference obtained from sharedValue() or
    // sharedLoadEditor() shows the new object afterwards.
    SharedValueSlot() = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString);
    SharedEditorSlot() = CreateValueEditor(1, ZendalDataGuid(L"SettingsField"), 0, 0);

    ZendalLayoutWindow* lineStart = nullptr; // first button of the last group that got one
    ZendalLayoutWindow* previous = nullptr;
    int previousGroup = 0;
    for (const MenuRow& row : kRows) {
        if (!RowShown(row, *user))
            continue;
        const Window button(
            new ZendalLayoutButton(ZendalDataGuid(row.key), 0, 0, buttonWidth, buttonHeight, 1));
        // The first button that is shown takes the corner, whatever its group: for a customer
        // "ContactInfo" is left out and "About" stands there.
        if (!lineStart) {
            button->setAnchor(this, kPlaceTopLeft);
            lineStart = button.get();
        } else if (row.group != previousGroup) {
            // A new group hangs below the first button of the line above, not below the previous
            // button, so lines start at the left edge. If group 3 shows nothing, the first button
            // of group 4 goes below "About".
            button->setAnchor(lineStart, kPlaceBelow);
            lineStart = button.get();
        } else {
            button->setAnchor(previous, kPlaceRight);
        }
        previous = button.get();
        // Updated only for rows that are shown, so a group whose first row is hidden still starts
        // its line with its next visible row.
        previousGroup = row.group;
        addChild(button);
    }
    RequestRedraw();
}

int QuorbitFormSettings::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                     std::wstring text2, std::wstring text3, std::wstring text4,
                                     std::wstring text5) {
    // Both print events are answered here as not handled and do not reach the base window.
    if (code == LayoutCode::kEvent &&
        (key == ZendalDataGuid(L"PrintPart2") || key == ZendalDataGuid(L"Print")))
        return LayoutCode::kEventNotHandled;
    // Focus is cleared while the old buttons are still in place, then they are marked for removal
    // before build() adds new ones; focusFirst() comes last because it needs the new buttons. The
    // notice then still goes on to the base.
    if (code == LayoutCode::kTypingNotice) {
        clearFocusInTree();
        markChildrenForRemoval();
        updateFrame();
        build();
        focusFirst();
    }
    return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}

const SmartCountedPtr<ZendalData>& QuorbitFormSettings::sharedValue() {
    return SharedValueSlot();
}

const SmartCountedPtr<ZendalEditing>& QuorbitFormSettings::sharedLoadEditor() {
    return SharedEditorSlot();
}

// Afterwards both accessors return empty handles until the next build() fills the slots again.
void QuorbitFormSettings::releaseSharedObjects() {
    SharedValueSlot().reset();
    SharedEditorSlot().reset();
}

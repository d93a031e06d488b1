/*
 * Shows the test library as one scrolling list and fills toolbars with the optional keyboard,
 * height mode and unit buttons. The view holds no tests itself: build() hands the TestManager
 * singleton to a list window as its source, and typed characters go to that same singleton's
 * filter before the base window sees them. The scroll offset lives in a function-local static, so
 * it outlasts each view. The toolbar functions compare desktop settings with a place name, and a
 * small helper chains the buttons through the caller's anchor pointer.
 */
#include "FormTestView.h"

#include "Coordinator.h"
#include "DesktopManager.h"
#include "DisplayFormatManager.h"
#include "KvTest.h"
#include "LayoutModeButton.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "TestManager.h"
#include "ZendalLayoutListWindow.h"

#include <span>
#include <utility>

namespace {

using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
constexpr NimbralOSColor kButtonGrey{192, 192, 192};
constexpr int kKeyboardImage = 336;

struct HeightMode {
    const wchar_t* id;
    int image;
};
// Entry 0 is passed to the button's constructor and the rest are added as further modes, so the
// order here is the order in which the button gets them.
constexpr HeightMode kHeightModes[] = {
    {L"HeightModeButton", 464},
    {L"HeightModeButtonActive", 465},
    {L"DistanceModeButton", 466},
    {L"DistanceModeButtonActive", 467},
};

bool SettingIsPlace(const wchar_t* item, const std::wstring& place) {
    return DesktopManager::instance().desktop()->atKey(ZendalDataGuid(item))->toWideString() == place;
}

// The discarded operator-> call is there for its null check: a missing item throws here instead of
// passing an empty pointer on to the button.
SmartCountedPtr<ZendalData> DisplayFormatItem(const wchar_t* item) {
    const SettingsFieldPtr field =
        DisplayFormatManager::instance().currentNotation()->atKey(ZendalDataGuid(item));
    static_cast<void>(field.operator->());
    return field;
}

// Places and adds the buttons of one call, each against the one before.
class OptionalButtons {
public:
    OptionalButtons(ZendalLayoutWindow& parent, ZendalLayoutWindow*& anchor, int firstMode, int nextMode,
                    int gap)
        : m_parent(parent), m_anchor(anchor), m_firstMode(firstMode), m_nextMode(nextMode), m_gap(gap) {}

    // Callers need this before they make a button, because the images are created at the same
    // height: gap 0 gives 50, gap 4 gives 64.
    int height() const { return m_gap != 0 ? 64 : 50; }
    void add(const SmartCountedPtr<ZendalLayoutButton>& button, int fontSize) {
        // With keyboard and units on but height off, the keyboard takes firstMode against the
        // incoming anchor and the units button nextMode against the keyboard. Skipped buttons
        // leave no hole in the chain.
        button->setAnchor(m_anchor ? m_anchor : &m_parent, m_made ? m_nextMode : m_firstMode);
        button->setGapX(m_gap);
        button->setGapY(m_gap);
        button->setBackgroundColour(kButtonGrey);
        button->setTextColour(kWhite);
        if (m_gap == 0)
            button->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", fontSize, 0));
        m_parent.addChild(button);
        // m_anchor is a reference, so this also moves the caller's own pointer. It is a plain
        // pointer that keeps nothing alive; the button must stay held elsewhere, as by its parent.
        m_anchor = button.get();
        m_made = true;
    }

private:
    ZendalLayoutWindow& m_parent;
    ZendalLayoutWindow*& m_anchor;
    const int m_firstMode;
    const int m_nextMode;
    const int m_gap;
    bool m_made = false;
};

} // namespace

FormTestView::FormTestView(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

FormTestView::~FormTestView() = default;

int& FormTestView::savedScrollOffset() {
    // Must stay static: build() gives its address to the list, which would otherwise write into a
    // dead variable.
    static int offset = 0;
    return offset;
}

void FormTestView::build() {
    TestManager& tests = TestManager::instance();
    tests.setListPanelWidth(width());
    // Cleared before the refresh so that the list does not open narrowed by characters typed in an
    // earlier view.
    tests.clearFiltering();
    tests.refreshList();
    const SmartCountedPtr<ZendalLayoutListWindow> list(
        new ZendalLayoutListWindow(0, 0, width(), height(), &tests));
    list->setOffsetSink(&savedScrollOffset());
    list->setScrollPosition(savedScrollOffset());
    list->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 32, 0));
    list->setTextColour(kWhite);
    list->setBackgroundColour(kBlack);
    addChild(list);
}

bool FormTestView::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (event.kind() == ZendalLayoutEvent::kCharacter)
        return true;
    return ZendalLayoutWindow::acceptsPointerEvent(event);
}

bool FormTestView::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    // The filter is asked only for character events; one it refuses still falls through to the
    // base window.
    if (event.kind() == ZendalLayoutEvent::kCharacter &&
        TestManager::instance().handleFilterKey(event.character()))
        return true;
    return ZendalLayoutWindow::handleInput(event, closeFlag);
}

ZendalLayoutWindow::Window FormTestView::createInstance() {
    return Window(new FormTestView());
}

void AddOptionalToolbarButtons(const std::wstring& place, ZendalLayoutWindow& parent,
                               ZendalLayoutWindow*& anchor, int firstMode, int nextMode, int gap) {
    // Returning before the helper exists leaves the caller's anchor as it was, so later widgets
    // can still be chained to it.
    if (IsCurrentTestRunning())
        return;
    OptionalButtons buttons(parent, anchor, firstMode, nextMode, gap);
    const int height = buttons.height();
    NimbralOSMain& osMain = *OSMainAccess::current();
    if (SettingIsPlace(L"DisplayKeyboard", place)) {
        const SmartCountedPtr<ZendalLayoutButton> keyboard(new ZendalLayoutButton(
            ZendalDataGuid(L"Keyboard"), 0, 0, 64, height, ZendalLayoutButton::kStylePlain));
        keyboard->setImage(osMain.newImageFromResource(kKeyboardImage, 64, height));
        buttons.add(keyboard, 20);
    }
    const Coordinator& coordinator = Coordinator::instance();
    // In setup mode the setting is not even read, so a desktop record without that item throws
    // here only outside setup mode.
    if (!coordinator.inSetupMode() && SettingIsPlace(L"DisplayHeightButton", place)) {
        const SmartCountedPtr<LayoutModeButton> heightMode(
            new LayoutModeButton(ZendalDataGuid(kHeightModes[0].id), 0, 0, 64, height,
                                 osMain.newIcon(kHeightModes[0].image, 64, height),
                                 DisplayFormatItem(L"CurrentHeightMode"), ZendalLayoutButton::kStylePlain));
        for (const HeightMode& mode : std::span(kHeightModes).subspan(1))
            heightMode->addMode(ZendalDataGuid(mode.id), osMain.newIcon(mode.image, 64, height));
        heightMode->setCommandOnly();
        // In tests-steps mode the button keeps its place in the toolbar but is disabled.
        heightMode->m_disabled = coordinator.inTestsStepsMode();
        buttons.add(heightMode, 32);
    }
    if (SettingIsPlace(L"DisplaySystemOfUnitsButton", place)) {
        const SmartCountedPtr<LayoutModeButton> units(new LayoutModeButton(
            ZendalDataGuid(L"EnglishImperialUnits"), 0, 0, 64, height, ZendalLayoutButton::Icon(),
            DisplayFormatItem(L"SystemOfUnits"), ZendalLayoutButton::kStylePlain));
        units->addMode(ZendalDataGuid(L"MetricSIUnits"), {});
        units->setCommandOnly();
        buttons.add(units, 32);
    }
}

bool HasOptionalToolbarButtons(const std::wstring& place) {
    if (IsCurrentTestRunning())
        return false;
    // Evaluation stops at the first match, so a missing later item goes unnoticed when an earlier
    // setting already names the place.
    return SettingIsPlace(L"DisplayKeyboard", place) || SettingIsPlace(L"DisplayHeightButton", place) ||
           SettingIsPlace(L"DisplaySystemOfUnitsButton", place);
}

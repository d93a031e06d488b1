/*
 * Builds the test control strip and paints its captions. build picks one of three button sets, for
 * an idle test, a running one or one held by a step, and each set is placed through MakeButton and
 * Place. The views in which paintContent draws a caption are views in which build adds no buttons,
 * so the two do not cover each other. The strip also works as a drag handle: a press captures the
 * mouse, and moves outside the strip are posted as requests to change the readout's height.
 */
#include "J4VerticalCenterToolbar.h"

#include "Coordinator.h"
#include "FormBigCenterPanel.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutVerticalDivider.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendiTextManager.h"
#include "PressCapturePointer.h"
#include "TarvishProduct.h"
#include "TestDesktopServices.h"
#include "TestManager.h"
#include "UiFont.h"
#include "VerticalToolbarEvents.h"
#include "ZendalLayoutButton.h"
#include "ZendiTextManager.h"

namespace {

constexpr int kCenterToolbarHeight = 70;
constexpr int kIconButton = 70;
constexpr int kIconSize = 64;
constexpr int kResumeIcon = 156;
constexpr int kPauseIcon = 605;
constexpr NimbralOSColor kCenterButtonGrey{192, 192, 192};
constexpr NimbralOSColor kStartGreen{0, 255, 0};
constexpr NimbralOSColor kStopRed{255, 32, 32};
using NimbralOSColors::kWhite;
constexpr NimbralOSColor kNoHomeGrey{160, 160, 160};

struct ButtonLook {
    NimbralOSColor text;
    int fontSize;
};

// With icon 0 the button is made without an icon and no icon is requested. The x given here is
// final only for "StartTest"; the other buttons are positioned by Place afterwards.
SmartCountedPtr<ZendalLayoutButton> MakeButton(const wchar_t* id, int x, int width, const ButtonLook& look,
                                               int icon = 0) {
    SmartCountedPtr<ZendalLayoutButton> button;
    if (icon != 0)
        button = SmartCountedPtr<ZendalLayoutButton>(new ZendalLayoutButton(
            ZendalDataGuid(id), x, 0, width, kCenterToolbarHeight,
            OSMainAccess::current()->newIcon(icon, kIconSize, kIconSize), ZendalLayoutButton::kStyleShaded));
    else
        button = SmartCountedPtr<ZendalLayoutButton>(new ZendalLayoutButton(
            ZendalDataGuid(id), x, 0, width, kCenterToolbarHeight, ZendalLayoutButton::kStyleShaded));
    button->setBackgroundColour(kCenterButtonGrey);
    button->setTextColour(look.text);
    button->setTextStyle(UiFont(look.fontSize));
    return button;
}

// The gaps are set first, so that they are already in force when setAnchor runs.
void Place(ZendalLayoutWindow& window, ZendalLayoutWindow* anchor, int mode, int gapX, int gapY) {
    window.setGapX(gapX);
    window.setGapY(gapY);
    window.setAnchor(anchor, mode);
}

// Narrower than the bottom toolbar's list of test views: "Zodi-SigmaView" is not in it, so that
// view gets no test control.
bool ShowsTestControl(const std::wstring& view) {
    return view == L"Zodi-LEView" || view == L"Zodi-GraphsView" || view == L"DataView";
}

constexpr int kDefaultGap = 10;

} // namespace

J4VerticalCenterToolbar::J4VerticalCenterToolbar() = default;

J4VerticalCenterToolbar::J4VerticalCenterToolbar(int x, int y, int width, int height)
    : LayoutToolbarSubgroup(ZendalDataGuid(L"UnknownId"), x, y, width, height) {}

J4VerticalCenterToolbar::~J4VerticalCenterToolbar() = default;

void J4VerticalCenterToolbar::build() {
    // A missing test passes this check, which lets the strip be built without a test in the views
    // that show no test control.
    if (gKvTestPtr && gKvTestPtr->isReview())
        return;
    if (IsDataViewColumnChooserShown())
        return;
    if (!ShowsTestControl(Coordinator::instance().view().text()))
        return;
    // The explicit operator-> is the checked access: with no test loaded it throws instead of
    // giving a null reference to the calls below.
    const KvTest& test = *gKvTestPtr.operator->();
    if (!test.isRunning())
        buildIdleButtons(test);
    else if (IsTestPausedByStep())
        buildRunningHeldButtons();
    else
        buildRunningButtons();
}

void J4VerticalCenterToolbar::buildRunningHeldButtons() {
    // Integer division, so a width of 588 gives 294 for each button and an odd width loses a
    // pixel.
    const int half = width() / 2;
    const auto resume = MakeButton(L"ResumeTestByStep", 0, half, {kStartGreen, 48});
    Place(*resume, this, kPlaceBottomLeft, 0, 0);
    addChild(resume);
    const auto stop = MakeButton(L"StopTestByStep", half, half, {kStopRed, 48});
    Place(*stop, this, kPlaceTopRight, kDefaultGap, 0);
    addChild(stop);
}

void J4VerticalCenterToolbar::buildRunningButtons() {
    const auto stop = MakeButton(L"StopTest", 0, width() / 2, {kStopRed, 48});
    Place(*stop, this, kPlaceBottomLeft, 0, 0);
    addChild(stop);
    // One button serves both directions: its id and icon are fixed by the state at this build, so
    // the strip must be rebuilt after a pause or resume for the button to offer the opposite
    // action.
    const bool paused = AreExtensometersPaused();
    const auto pause = MakeButton(paused ? L"ResumeTest" : L"PauseTest", 0, kIconButton, {kWhite, 24},
                                  paused ? kResumeIcon : kPauseIcon);
    Place(*pause, this, kPlaceTopRight, kDefaultGap, 0);
    addChild(pause);
}

// Works from both ends towards the middle: the home buttons are anchored to the strip, a divider
// to each of them, and "StartTest" takes the space that remains. The dividers must therefore be
// placed before the start button is measured.
void J4VerticalCenterToolbar::buildIdleButtons(const KvTest& test) {
    const auto setHome = MakeButton(L"SetHome", 0, kIconButton, {kWhite, 24});
    Place(*setHome, this, kPlaceTopLeft, kDefaultGap, 0);
    addChild(setHome);

    const SmartCountedPtr<LayoutVerticalDivider> first(new LayoutVerticalDivider(0, 0, kCenterToolbarHeight));
    first->setBorderColour(NimbralOSColor{0, 0, 0});
    Place(*first, setHome.get(), kPlaceRight, 7, 0);
    addChild(first);

    // Without a home position only the text colour changes; the button is still added with the
    // same id.
    const auto returnHome =
        MakeButton(L"ReturnHome", 0, kIconButton, {test.homeSet() ? kWhite : kNoHomeGrey, 24});
    Place(*returnHome, this, kPlaceTopRight, kDefaultGap, 0);
    addChild(returnHome);

    const SmartCountedPtr<LayoutVerticalDivider> second(
        new LayoutVerticalDivider(0, 0, kCenterToolbarHeight));
    second->setBorderColour(NimbralOSColor{0, 0, 0});
    Place(*second, returnHome.get(), kPlaceLeft, 7, 0);
    addChild(second);

    // Between the dividers.
    const int startX = first->x() + first->width() - 1;
    // Dividers 2 pixels wide at x 86 and 500 give a start x of 87 and a width of 501 - 86 - 1 =
    // 414. The button then covers 87 to 500 and shares one pixel column with each divider.
    const int startWidth = (second->x() + second->width() - 1) - first->x() - 1;
    const auto start = MakeButton(L"StartTest", startX, startWidth, {kStartGreen, 48});
    // A long press sends its own id, so one button offers both the plain start and the start with
    // the batch prompt.
    start->setLongPress(ZendalDataGuid(L"StartTestAndPromptForBatch"), LongPressWaitSecs());
    addChild(start);
}

bool J4VerticalCenterToolbar::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    return AcceptsPressInsideOrCapturedPointer(*this, event);
}

bool J4VerticalCenterToolbar::handleInput(ZendalLayoutEvent event, int*) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        if (!acceptsPointerEvent(event))
            return false;
        captureMouse();
        return true;
    case ZendalLayoutEvent::kPointerMove:
        // For a strip 70 high, y from 0 to 70 posts nothing, while -1 or 71 does. Each further
        // move outside posts again, so the height follows the drag while the button is held.
        if (event.y() < 0 || event.y() > height())
            TarvishProduct::instance().postMessage(ZendalDataGuid(L"ChangeDesktopLayoutStartY"),
                                                   LayoutCode::kEvent, L"DroHeight", L"1", L"0", {}, {});
        return true;
    case ZendalLayoutEvent::kLeftUp:
        // Ends the capture taken at the press; without it the strip would go on receiving the
        // moves and keep changing the height.
        releaseMouse();
        setPressed(false);
        return true;
    default:
        return false;
    }
}

void J4VerticalCenterToolbar::paintContent(DeviceContext dc) {
    const std::wstring& view = Coordinator::instance().view().text();
    const int right = width() - 1;
    if (view == L"Zodi-TestsBuilder") {
        // Returns at once, because the test list's caption below belongs to another view.
        dc->drawTextCentred(0, 0, right, height(), kWhite, PhraseTextOf(L"ChooseATestType"), UiFont(48));
        return;
    }
    if (view != L"Zodi-TestsView")
        return;
    TestManager& tests = TestManager::instance();
    dc->drawTextCentred(0, 0, right, height(), kWhite,
                        PhraseTextOf(tests.markMode() ? L"ChooseTemplates" : L"ChooseTests"), UiFont(48));
    // The filter is shown quoted with a star, so ten appears as "ten*". It is centred in the
    // lowest quarter: at a height of 70 it starts at 70 * 3 / 4 = 52.
    if (!tests.filterText().empty())
        dc->drawTextCentred(0, height() * 3 / 4, right, height(), kWhite, L"\"" + tests.filterText() + L"*\"",
                            UiFont(16));
}

int J4VerticalCenterToolbar::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                         std::wstring text2, std::wstring text3, std::wstring text4,
                                         std::wstring text5) {
    return HandleVerticalToolbarEvent(*this, key, code, text1, text2, text3, text4, text5);
}

ZendalLayoutWindow::Window J4VerticalCenterToolbar::createInstance() {
    return Window(new J4VerticalCenterToolbar());
}

// The standard desktop's commands that change what it shows: rebuilding the desktop, the readout view,
// the information popups, the popup toolbars placed by the button that opened them, the on-screen
// keyboard and the home screen.
#include "FormStandardDesktop.h"

#include "Coordinator.h"
#include "CoreServices.h"
#include "FitAndPlace.h"
#include "FormExtensometerInfo.h"
#include "FormGraphInfo.h"
#include "FormHeightMode.h"
#include "FormLoadCellInfo.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "PopupOpeners.h"
#include "PopupOutputData.h"
#include "PopupToolbarExtra.h"
#include "PopupToolbarFile.h"
#include "PopupToolbarFileWhenProgramming.h"
#include "PopupToolbarTemplateList.h"
#include "PopupToolbarVisualCoefs.h"
#include "PopupView.h"
#include "PopupWindowList.h"
#include "ShellPrograms.h"
#include "TedsChips.h"
#include "ZendalDataUnicodeString.h"

#include <utility>

namespace {

using LayoutCode::kEventHandledUsual;
using LayoutCode::kEventNotHandled;
// The three information popups share this 500 x 460 rectangle and corner; height mode takes the
// same width and corner but is only 400 high.
constexpr int kInfoWidth = 500;
constexpr int kInfoHeight = 460;
constexpr int kHeightModeHeight = 400;
constexpr int kInfoCorner = 20;
constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 500;
constexpr int kToolbarPadX = 10;
constexpr int kToolbarPadY = 18;
// The popup toolbars of the top toolbar open under its 49-pixel band.
constexpr int kTopToolbarY = 49;
constexpr NimbralOSColor kDarkToolbar{64, 64, 64};
constexpr NimbralOSColor kLightToolbar{138, 138, 138};

// Event texts arrive as strings, so a button's position has to be turned into numbers before it
// can be offset.
int Integer(const std::wstring& text) {
    return ZendalDataUnicodeString(text).toInt();
}

// Takes the form over by move. Its four callers build the form at (0, 0) and check their own
// conditions first, so nothing is refused here.
void OpenInfoPopup(SmartCountedPtr<ZendalLayoutWindow> form) {
    OpenContentPopup(std::move(form), kAreaWidth, kAreaHeight, true, true);
}

// A popup toolbar made at (0, 0), 10 x 10, fitted and placed by the point, built and opened uncentred.
template <class Toolbar>
void OpenToolbar(NimbralOSColor background, ToolbarPlacement placement, int px, int py) {
    // The starting rectangle is provisional: FitAndPlace works on the toolbar before build() runs,
    // and OpenPopup comes last, so the popup list receives a toolbar that is already coloured,
    // placed and built.
    const SmartCountedPtr<Toolbar> toolbar(new Toolbar(ZendalDataGuid(kDesktopPopupId), 0, 0, 10, 10));
    toolbar->setBackgroundColour(background);
    FitAndPlace(*toolbar, kToolbarPadX, kToolbarPadY, static_cast<int>(placement), px, py);
    toolbar->build();
    OpenPopup(toolbar, {}, false);
}

// Zero or a negative model number counts as no chip. It is the load cell's chip that is asked,
// also where the extensometer and height mode commands call this.
bool TedsModelKnown() {
    return LoadCellTedsModel() > 0;
}

} // namespace

// The old children go first, so build() starts from an empty desktop. The Coordinator rebuilds for
// its mode last, when the new desktop is in place.
int FormStandardDesktop::evtDesktopUpdate(const Texts&) {
    removeAllChildren();
    build();
    Coordinator::instance().rebuildForMode();
    return kEventHandledUsual;
}

int FormStandardDesktop::gotoDroView(const Texts&) {
    Coordinator::instance().showReadoutView();
    return kEventHandledUsual;
}

// ---- information popups: refused silently while a test runs or without the chip they describe

int FormStandardDesktop::showLoadCellInfo(const Texts&) {
    if (TedsModelKnown() && !IsCurrentTestRunning())
        OpenInfoPopup(SmartCountedPtr<ZendalLayoutWindow>(
            new FormLoadCellInfo(0, 0, kInfoWidth, kInfoHeight, kInfoCorner)));
    return kEventHandledUsual;
}

// Either source is enough: a known chip model, or the ini switch set to exactly 1. With model 0
// and TTLExtEnable 1 the popup may open; with model 0 and TTLExtEnable 2 it stays shut. The ini
// file is read only when the chip gives no model.
int FormStandardDesktop::showExtensometerInfo(const Texts&) {
    const bool known = TedsModelKnown() || ReadIniInt(IniFileName, L"Hardware", L"TTLExtEnable", L"0") == 1;
    if (known && !IsCurrentTestRunning())
        OpenInfoPopup(SmartCountedPtr<ZendalLayoutWindow>(
            new FormExtensometerInfo(0, 0, kInfoWidth, kInfoHeight, kInfoCorner)));
    return kEventHandledUsual;
}

// Needs no chip, so a running test is the one thing that refuses it.
int FormStandardDesktop::showGraphInfo(const Texts&) {
    if (!IsCurrentTestRunning())
        OpenInfoPopup(SmartCountedPtr<ZendalLayoutWindow>(
            new FormGraphInfo(0, 0, kInfoWidth, kInfoHeight, kInfoCorner)));
    return kEventHandledUsual;
}

// Only the chip decides here; a running test does not stop it, unlike the three popups above. The
// event's first four texts go to the form unchanged, and FormYesNo is one sender that fills them.
int FormStandardDesktop::formHeightMode(const Texts& texts) {
    if (TedsModelKnown())
        OpenInfoPopup(SmartCountedPtr<ZendalLayoutWindow>(new FormHeightMode(
            0, 0, kInfoWidth, kHeightModeHeight, kInfoCorner, texts.t1, texts.t2, texts.t3, texts.t4)));
    return kEventHandledUsual;
}

int FormStandardDesktop::demoStage(const Texts&) {
    return kEventHandledUsual;
}

int FormStandardDesktop::regenToolbars(const Texts&) {
    Coordinator::instance().refreshDesktopParts(0);
    return kEventNotHandled;
}

// A toggle, so its effect depends on whether the keyboard is already up; keyboard() below asks for
// it to be shown whatever the state.
int FormStandardDesktop::popupOsk(const Texts&) {
    ToggleOnScreenKeyboard();
    return kEventNotHandled;
}

int FormStandardDesktop::keyboard(const Texts&) {
    ShowOnScreenKeyboard();
    return kEventNotHandled;
}

// ---- popup toolbars, placed by the button's position (t4, t5)

int FormStandardDesktop::mainViewSelector(const Texts& texts) {
    // One id names both the window and its entry in ShowPopupWindow, so the two must stay the
    // same. This popup therefore does not go through OpenToolbar, which gives its toolbars the
    // shared desktop popup id.
    static constexpr const wchar_t* kId = L"MainViewSelector";
    const SmartCountedPtr<PopupView> selector(new PopupView(ZendalDataGuid(kId), 412, 80, 376, 84));
    selector->setBackgroundColour(kDarkToolbar);
    // The point is taken from the button's position: a button at (400, 10) gives (432, 59), and
    // the selector is centred below it.
    FitAndPlace(*selector, kToolbarPadX, kToolbarPadY, static_cast<int>(ToolbarPlacement::kCentredBelow),
                Integer(texts.t4) + 32, Integer(texts.t5) + 49);
    selector->build();
    ShowPopupWindow(ZendalDataGuid(kId), selector);
    return kEventNotHandled;
}

// Opens upwards from the button, so the point lies one pixel under the button's top: t4 = 200 and
// t5 = 700 give (232, 701). dataViewList() uses the same point.
int FormStandardDesktop::outputData(const Texts& texts) {
    OpenToolbar<PopupOutputData>(kLightToolbar, ToolbarPlacement::kCentredAbove, Integer(texts.t4) + 32,
                                 Integer(texts.t5) + 1);
    return kEventNotHandled;
}

// Picks the file toolbar by mode, and does nothing while a test runs. Programming mode is asked
// first and so wins over the setup check; setup mode and kModeNLECCal open no toolbar, and the
// remaining modes get the ordinary one. Only t4 is used: t4 = 100 gives the point (132, 49).
int FormStandardDesktop::file(const Texts& texts) {
    if (IsCurrentTestRunning())
        return kEventNotHandled;
    Coordinator& coordinator = Coordinator::instance();
    const int px = Integer(texts.t4) + 32;
    if (coordinator.inProgrammingMode()) {
        OpenToolbar<PopupToolbarFileWhenProgramming>(kDarkToolbar, ToolbarPlacement::kEndingBelow, px,
                                                     kTopToolbarY);
        return kEventNotHandled;
    }
    if (coordinator.inSetupMode() || coordinator.mode().text() == Coordinator::kModeNLECCal)
        return kEventNotHandled;
    OpenToolbar<PopupToolbarFile>(kDarkToolbar, ToolbarPlacement::kEndingBelow, px, kTopToolbarY);
    return kEventNotHandled;
}

// The height is the fixed lower edge of the top band, so t5 is ignored and only t4 moves the
// toolbar; visualToolCoefs() does the same.
int FormStandardDesktop::extraToolbar(const Texts& texts) {
    OpenToolbar<PopupToolbarExtra>(kDarkToolbar, ToolbarPlacement::kCentredBelow, Integer(texts.t4) + 32,
                                   kTopToolbarY);
    return kEventNotHandled;
}

int FormStandardDesktop::visualToolCoefs(const Texts& texts) {
    OpenToolbar<PopupToolbarVisualCoefs>(kDarkToolbar, ToolbarPlacement::kCentredBelow,
                                         Integer(texts.t4) + 32, kTopToolbarY);
    return kEventNotHandled;
}

int FormStandardDesktop::dataViewList(const Texts& texts) {
    OpenToolbar<PopupToolbarTemplateList>(kLightToolbar, ToolbarPlacement::kCentredAbove,
                                          Integer(texts.t4) + 32, Integer(texts.t5) + 1);
    return kEventNotHandled;
}

int FormStandardDesktop::home(const Texts&) {
    PostHomeScreenMessage();
    return kEventNotHandled;
}

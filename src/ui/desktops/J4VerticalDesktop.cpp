/*
 * Lays out the vertical desktop: a top toolbar, a left row with the readout, the test control
 * strip and a lower area, the big centre panel beside it, and the container for the bottom
 * toolbar. build first sets the shared left row width and later the shared readout space, which
 * other parts read, and it hands the strip and the lower area to the Coordinator to work on.
 * handleEvent follows the opening and closing of the keypad and has the Coordinator refresh the
 * parts when that state changes. reactivate replaces the whole layout.
 */
#include "J4VerticalDesktop.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DesktopFrameParts.h"
#include "DesktopInteger.h"
#include "DesktopManager.h"
#include "FormBigCenterPanel.h"
#include "GraphKindTables.h"
#include "J4VerticalCenterToolbar.h"
#include "LayoutCodes.h"
#include "QuorbitFormPanelBorder.h"
#include "ReadoutSpaceHeight.h"
#include "ZendalDataUnicodeString.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {


constexpr int kTestsStepsLeftRowWidth = 600;
constexpr int kToolbarHeight = 70;
constexpr int kBorderStrip = 12;

// The edit fields' requests for an on-screen keypad: the typed editors' keypads and the editor kinds
// that open one.
constexpr const wchar_t* kKeypadRequests[] = {
    L"Keyboard-Linear",
    L"Keyboard-DistanceOrFormula",
    L"Keyboard-LoadOrFormula",
    L"Keyboard-LoadPerDistance",
    L"Keyboard-Load",
    L"Keyboard-Work",
    L"Keyboard-Stress",
    L"Keyboard-Area",
    L"Keyboard-Velocity",
    L"Keyboard-Scalar",
    L"Keyboard-Seconds",
    L"Keyboard-LoadAlwaysTensionType",
    L"Keyboard-LoadAlwaysCompressionType",
    L"Keyboard-LoadNoSymbolType",
    L"Keyboard-Weight",
    L"Keyboard-Strain",
    L"Keyboard-StressPerStrain",
    L"Keyboard-LoadPerTime",
    L"Keyboard-DistancePerTime",
    L"Keyboard-StressPerTime",
    L"Keyboard-StrainPerTime",
    L"Keyboard-Mass",
    L"Keyboard-MassPerTime",
    L"Keyboard-MassPerDistance",
    L"Keyboard-TimeOrFormula",
    L"Keyboard-MassOrFormula",
    L"Keyboard-WholeOrFormula",
    L"Keyboard-Thickness",
    L"9138E85F-F467-4269-B01C-34D271E6E387",
    L"3FA6BE40-C5CF-41C0-8C83-6387F1300078",
    L"FFF93027-3546-4588-9A9E-DFFF206C6670",
    L"AA7E3A95-6AC4-44AF-AE04-DB74BE480209",
    L"70B91826-3199-4C82-80CB-5EDA3C7D3AC2",
};

// "Done" is also the id of a button on the bottom toolbar, so handleEvent acts on these ids only
// while a keypad is open.
constexpr const wchar_t* kKeypadClosers[] = {L"Done", L"Quit", L"627E437E-078F-4AA2-B602-D6E2AD25BA18"};

// The length is deduced from the array, so an id can be added to either list without changing a
// count.
template <std::size_t N> bool IdIsOneOf(const std::wstring& id, const wchar_t* const (&ids)[N]) {
    return std::find_if(std::begin(ids), std::end(ids),
                        [&](const wchar_t* candidate) { return id == candidate; }) != std::end(ids);
}

// The readout's share of the space: "DroHeight" of the space, truncated; with no space at all the
// quotient has no value, so the readout keeps "DroHeight".
int ReadoutHeight(int space, int droHeight) {
    if (space == 0)
        return droHeight;
    // A space of 800 and a "DroHeight" of 200 give 800 * 0.25 = 200. The quotient is rounded, so
    // the product can fall just below the whole number and be cut to one less, as 1 in a space of
    // 49 gives 0.
    return static_cast<int>(static_cast<double>(space) * (static_cast<double>(droHeight) / space));
}

// The window is neither placed nor added to a parent; the caller has to do both.
ZendalLayoutWindow::Window PlainWindow(int width, int height, NimbralOSColor background) {
    const ZendalLayoutWindow::Window window(new ZendalLayoutWindow(0, 0, width, height, L"Unknown"));
    window->setBackgroundColour(background);
    return window;
}

using NimbralOSColors::kWhite;

} // namespace


J4VerticalDesktop::J4VerticalDesktop() = default;

J4VerticalDesktop::J4VerticalDesktop(int x, int y, int width, int height, std::wstring name)
    : FormStandardDesktop(x, y, width, height, std::move(name)) {}

J4VerticalDesktop::~J4VerticalDesktop() = default;

void J4VerticalDesktop::build() {
    Coordinator& coordinator = Coordinator::instance();
    const bool testsSteps = coordinator.inTestsStepsMode();
    const std::wstring& mode = coordinator.mode().text();
    const bool bigView = mode == Coordinator::kModeBigGraph || mode == Coordinator::kModeBigDataView;
    // Set before any part is made, because the toolbars measure their spacers from this shared
    // width. The tests and steps mode uses its fixed 600 and ignores the setting.
    SetCurrentLeftRowWidth(testsSteps ? kTestsStepsLeftRowWidth : DesktopInteger(L"DesktopLeftRowWidth"));
    const int rowWidth = CurrentLeftRowWidth();
    // A big view shrinks only the visible row to 0. The shared width and contentWidth keep the
    // normal value, so with a row of 600 the parts inside are still made 588 wide.
    const int shownRowWidth = bigView ? 0 : rowWidth;
    const int contentWidth = rowWidth - kBorderStrip;

    const Window topToolbar = AddTopToolbar(*this);

    const Window leftRow = PlainWindow(shownRowWidth, height() - 118, NimbralOSColor{128, 128, 128});
    PlaceAt(*leftRow, topToolbar.get(), kPlaceBelow);
    addChild(leftRow);

    const SmartCountedPtr<QuorbitFormPanelBorder> border(
        new QuorbitFormPanelBorder(0, 0, leftRow->width(), leftRow->height()));
    border->setBackgroundColour(NimbralOSColor{64, 64, 64});
    // Both sides carry the name of the setting that gives the row its width.
    border->m_firstSideKey = ZendalDataGuid(L"DesktopLeftRowWidth");
    border->m_secondSideKey = ZendalDataGuid(L"DesktopLeftRowWidth");
    PlaceAt(*border, leftRow.get(), kPlaceTopLeft);
    leftRow->addChild(border);

    // The panel takes what the row leaves plus 2 pixels: a desktop 1920 wide with a row of 600
    // gives 1322, and a big view gives 1922.
    const Window centrePanel(new FormBigCenterPanel(0, 0, width() - shownRowWidth + 2, leftRow->height()));
    centrePanel->setBackgroundColour(kWhite);
    PlaceAt(*centrePanel, leftRow.get(), kPlaceRight);
    centrePanel->build();
    addChild(centrePanel);
    // Has to come before the readout is made, since its height is worked out from this value. The
    // strip's 70 pixels are taken off first: a border 1000 high leaves 930.
    SetReadoutSpaceHeight(border->height() - kToolbarHeight);

    int toolbarBottom = 0;
    Window centreToolbar;
    // In the tests and steps mode there is no readout or strip; centreToolbar stays null and
    // toolbarBottom 0, and the code below relies on both.
    if (!testsSteps) {
        const Window readout = CoordinatorHost::current().makePart(
            L"J4VerticalMeasureWindow", contentWidth,
            ReadoutHeight(ReadoutSpaceHeight(), DesktopInteger(L"DroHeight")));
        readout->setName(L"MeasureWindow");
        readout->setPosition(0, 0);
        readout->setBackgroundColour(kWhite);
        PlaceAt(*readout, border.get(), kPlaceTopLeft);
        readout->build();
        border->addChild(readout);

        centreToolbar = Window(new J4VerticalCenterToolbar(0, 0, contentWidth, kToolbarHeight));
        centreToolbar->setName(L"J4VerticalCenterToolbar");
        PlaceAt(*centreToolbar, readout.get(), kPlaceBelow);
        centreToolbar->build();
        border->addChild(centreToolbar);
        // The strip's last pixel row, read after PlaceAt because the strip is made at y 0. A strip
        // at y 200 gives 269, so in a border 1000 high the holder gets 731.
        toolbarBottom = centreToolbar->y() + centreToolbar->height() - 1;
    }
    // Without the toolbar the Coordinator would go on rebuilding the one of an earlier layout.
    coordinator.setCentreToolbar(centreToolbar);

    const Window holder = PlainWindow(contentWidth, border->height() - toolbarBottom, kWhite);
    if (testsSteps)
        PlaceAt(*holder, border.get(), kPlaceTopLeft);
    else
        PlaceAt(*holder, centreToolbar.get(), kPlaceBelow);
    border->addChild(holder);

    const Window lowerLeft = PlainWindow(contentWidth, holder->height(), kWhite);
    PlaceAt(*lowerLeft, holder.get(), kPlaceTopLeft);
    holder->addChild(lowerLeft);
    // The Coordinator gets the inner window and not the holder, so the holder's place in the
    // border is kept apart from what is done with the area.
    coordinator.setCentreArea(lowerLeft);

    AddBottomToolbarContainer(*this);
    // Entered last, when the parts are in the desktop and the Coordinator has its new strip and
    // area.
    EnterEmptyDesktopState(*this, stateMachine(), L"FormStandardDesktopId");
}

int J4VerticalDesktop::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                   std::wstring text2, std::wstring text3, std::wstring text4,
                                   std::wstring text5) {
    // Only the keypad state and the refresh are dealt with here. No branch returns, so the base
    // class receives every message, including those acted on.
    if (code == LayoutCode::kEvent) {
        const std::wstring& id = key.text();
        Coordinator& coordinator = Coordinator::instance();
        if (id == L"CoordinatorModeChange" || id == L"MajorViewModeChange") {
            // A change of mode or view closes the keypad and refreshes even if none was open,
            // unlike the keypad branches below.
            SetKeypadOpen(false);
            FlagSelectedRunChanged();
            coordinator.refreshDesktopParts(0);
        } else if (IdIsOneOf(id, kKeypadRequests)) {
            // Moving from one edit field to another repeats the request; only the first one, which
            // changes the state, causes a refresh.
            if (!KeypadOpen()) {
                SetKeypadOpen(true);
                coordinator.refreshDesktopParts(0);
            }
        } else if (IdIsOneOf(id, kKeypadClosers) && KeypadOpen()) {
            SetKeypadOpen(false);
            coordinator.refreshDesktopParts(0);
        }
    }
    return FormStandardDesktop::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                            std::move(text4), std::move(text5));
}

ZendalLayoutWindow::Window J4VerticalDesktop::createInstance() {
    return Window(new J4VerticalDesktop());
}

void J4VerticalDesktop::reactivate() {
    // The old parts are marked before build adds the new ones, otherwise the new ones would be
    // marked too. rebuildForMode has to follow build, which gives the Coordinator the new strip
    // and area; called earlier it would work with those of the old layout.
    markChildrenForRemoval();
    updateFrame();
    build();
    Coordinator::instance().rebuildForMode();
}

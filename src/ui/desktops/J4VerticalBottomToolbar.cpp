/*
 * Fills the strip along the bottom of the desktop with buttons, chosen anew at each build from the
 * Coordinator's mode and view, the current test's state and the desktop's "BigCenterMode" field.
 * build adds the buttons that belong to one view and then, if a loaded test is not running, hands
 * the same ToolbarRow to buildViewButtons. The row is shared because spacers are measured from the
 * end of its previous entry, so the order of the add calls decides the layout.
 */
#include "J4VerticalBottomToolbar.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "CurrentLeftRowWidth.h"
#include "DataViewColumnChooserShown.h"
#include "DesktopManager.h"
#include "EditedCoefficient.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "LayoutToolbarSubgroup.h"
#include "NimbralOSDeviceContext.h"
#include "RunViewsAccess.h"
#include "ToolbarRow.h"
#include "VerticalToolbarEvents.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 70;

// Compares whole texts, since the view ids contain one another: "DataView" must not match
// "GraphAndDataView".
bool IsOneOf(const std::wstring& text, std::initializer_list<const wchar_t*> values) {
    return std::any_of(values.begin(), values.end(), [&](const wchar_t* value) { return text == value; });
}

// The toolbar's icon button: grey with white 24-point text.
ToolbarRow::Button IconButton(const wchar_t* id, int icon) {
    const ToolbarRow::Button button = ToolbarRow::iconButton(id, kButtonWidth, kButtonHeight, icon);
    ToolbarRow::setCommonLook(*button, 24);
    return button;
}

ToolbarRow::Button TextButton(const wchar_t* id) {
    const ToolbarRow::Button button = ToolbarRow::iconButton(id, kButtonWidth, kButtonHeight, 0);
    ToolbarRow::setCommonLook(*button, 0);
    return button;
}

// The tile style marks the button of what is shown now; the caller works out the selection, and it
// stays as it is until the next build.
ToolbarRow::Button ViewButton(const wchar_t* id, int icon, bool selected) {
    return ToolbarRow::iconButton(id, kButtonWidth, kButtonHeight, icon, 64,
                                  selected ? ZendalLayoutButton::kStyleTile
                                           : ZendalLayoutButton::kStylePlain);
}

// The spacer before a button that ends at the left row's right edge.
void AddSpacerToLeftRowEdge(ToolbarRow& row, int height) {
    const int leftRow = CurrentLeftRowWidth();
    // A left row of 600 and a previous end of 75 give a room of 526 and a spacer of 462, which
    // leaves the last 64 pixels for the button. In an empty row the spacer is 600 - 64 = 536.
    const int room = leftRow + 1 - row.previousEnd();
    const int width = row.previous() ? room - kButtonWidth : leftRow - kButtonWidth;
    // In a left row too narrow for both, the spacer is left out and the button follows the
    // previous one directly.
    if (room >= 0 && width > 0)
        row.add(ToolbarRow::spacer(width, height), ZendalLayoutWindow::kPlaceRight);
}

// A test without a current step, or with one that has not started, counts as not waiting.
bool StepWaitsForOperator(const KvTest& test) {
    const KvTestStepPtr step = test.currentStep();
    return step && step->m_started && step->awaitsAnswer();
}

bool HasHiddenRun(KvTest& test) {
    const auto& runs = test.runs();
    return std::any_of(runs.begin(), runs.end(),
                       [](const KvRunPtr& run) { return run && run->visible() == 1; });
}

} // namespace

J4VerticalBottomToolbar::J4VerticalBottomToolbar(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

J4VerticalBottomToolbar::~J4VerticalBottomToolbar() = default;

bool J4VerticalBottomToolbar::nameHidesDone(const std::wstring& testName) {
    // "Pull!!" matches (found at 4, size 6), while "A!!B!!" does not, because the first "!!" is at
    // 1. The size check is needed: for a one-character name size() - 2 wraps round to npos, which
    // equals the result of the failed find and would make the name match.
    return testName.size() >= 2 && testName.find(L"!!") == testName.size() - 2;
}

void J4VerticalBottomToolbar::build() {
    if (IsDataViewColumnChooserShown())
        return;
    setFirstChildPlacement(kPlaceTopLeft);
    ToolbarRow row(*this);
    const Coordinator& coordinator = Coordinator::instance();
    const std::wstring& mode = coordinator.mode().text();
    const std::wstring& view = coordinator.view().text();
    // A big mode drops the buttons of the single views, but buildViewButtons still runs, without
    // its leading spacer and divider and without "AddRuns".
    const bool bigMode = mode == Coordinator::kModeBigDataView || mode == Coordinator::kModeBigGraph;
    if (!bigMode && view == L"Zodi-TestsBuilder")
        row.add(IconButton(L"DoneTestBuilder", 393), kPlaceTopRight);
    if (!bigMode && view == L"Zodi-CoefDefinition") {
        row.add(IconButton(L"DoneCoefDefinition", 393), kPlaceTopRight);
        // Read once, so that the delete button, offered only while unlocked, and the icon of the
        // lock button agree within one build.
        const bool locked = EditedCoefficientIsLocked();
        if (!locked)
            ToolbarRow::setLongPress(row.addButton(IconButton(L"DeleteTestBuilder", 374), kPlaceRight, 10),
                                     L"DeleteAllUnlockedCoefficients");
        AddSpacerToLeftRowEdge(row, height());
        ToolbarRow::setLongPress(
            row.addButton(IconButton(L"ToggleCoefficientLock", locked ? 245 : 244), kPlaceRight),
            L"ToggleAllCoefficientLocks");
    }
    const bool testView = IsOneOf(view, {L"Zodi-GraphsView", L"Zodi-LEView", L"DataView", L"Zodi-SigmaView"});
    if (!bigMode && testView && gKvTestPtr) {
        KvTest& test = *gKvTestPtr;
        if (test.isRunning()) {
            // In these views a running test leaves at most this one button on the strip, since the
            // views part below is skipped as well.
            if (StepWaitsForOperator(test))
                row.add(IconButton(L"DoneWithRunningPrompt", 393), kPlaceTopRight);
        } else {
            if (!nameHidesDone(test.testName()))
                row.add(IconButton(L"Done", 515), kPlaceTopLeft);
            // Added whether or not "ShowAll" follows; without that button, buildViewButtons fills
            // what is left up to the edge of the left row.
            AddSpacerToLeftRowEdge(row, height());
            if (test.hasHiddenCoefficientGroup() && CheckTestEditAllowed(gKvTestPtr, false))
                row.add(IconButton(L"ShowAll", 620), kPlaceRight);
        }
    }
    // The pointer has to be tested here, because buildViewButtons dereferences gKvTestPtr without
    // a check of its own.
    if (view != L"Zodi-CoefDefinition" && gKvTestPtr && !gKvTestPtr->isRunning())
        buildViewButtons(row, bigMode);
}

void J4VerticalBottomToolbar::buildViewButtons(ToolbarRow& row, bool bigMode) {
    if (!bigMode) {
        const int leftRow = CurrentLeftRowWidth();
        // Fills the rest of the left row, so that the divider comes after it: 600 with a previous
        // end of 75 gives 526, an empty row gives the full 600. A width of zero or less adds no
        // spacer.
        const int width = row.previous() ? leftRow + 1 - row.previousEnd() : leftRow;
        if (width > 0)
            row.add(ToolbarRow::spacer(width, height()), row.previous() ? kPlaceRight : kPlaceTopLeft);
        row.add(ToolbarRow::divider(height()), kPlaceRight);
    }
    const std::wstring content = DesktopManager::instance().desktop()->fieldText(L"BigCenterMode");
    // The content is split into two flags, so that "GraphAndDataView" sets both and marks
    // "BothView" instead of either single button.
    const bool graph =
        IsOneOf(content, {L"Zodi-GraphsView", L"GraphAndDataView", L"GraphAndDataAndSigmaView"});
    const bool data = IsOneOf(
        content, {L"DataView", L"DataAndSigmaView", L"GraphAndDataView", L"GraphAndDataAndSigmaView"});
    ToolbarRow::setLongPress(
        row.addButton(ViewButton(L"Zodi-GraphsView", 433, graph && !data), kPlaceRight, 10), L"BigGraphMode");
    ToolbarRow::setLongPress(row.addButton(ViewButton(L"BothView", 567, graph && data), kPlaceRight),
                             L"BothView");
    ToolbarRow::setLongPress(row.addButton(ViewButton(L"DataView", 469, data && !graph), kPlaceRight),
                             L"BigDataViewMode");
    row.add(ToolbarRow::divider(height()), kPlaceRight, 10);
    // Contents with a graph but no data part get no format buttons. Format 0 marks
    // "StandardFormat", 1 marks "ToleranceFormat" and another value neither; the sigma button is
    // offered with format 0 only.
    if (!IsOneOf(content, {L"Zodi-GraphsView", L"GraphAndSigmaView"})) {
        const std::uint32_t format = Coordinator::instance().resultFormat();
        row.add(ViewButton(L"StandardFormat", 619, format == 0), kPlaceRight, 10);
        row.add(ViewButton(L"ToleranceFormat", 618, format == 1), kPlaceRight);
        if (format == 0) {
            const bool sigma =
                IsOneOf(content, {L"GraphAndDataAndSigmaView", L"DataAndSigmaView", L"GraphAndSigmaView"});
            ToolbarRow::setLongPress(row.addButton(ViewButton(L"Zodi-SigmaView", 429, sigma), kPlaceRight),
                                     L"BigSigmaMode");
        }
    }
    row.add(IconButton(L"OutputData", 186), kPlaceRight, 10);
    row.add(IconButton(L"ImportRun", 627), kPlaceRight, 10);
    // The setting is asked for at each build, and only the value 1 brings the button.
    if (!bigMode && ReadIniInt(IniFileName, L"Test", L"AddRuns", L"0") == 1)
        row.add(TextButton(L"AddRuns"), kPlaceRight);
    if (CoordinatorHost::current().runRowCount() >= 1)
        ToolbarRow::setLongPress(row.addButton(IconButton(L"DeleteRun", 374), kPlaceTopRight),
                                 L"DeleteAllRuns");
    if (RunViewsAccess::current().countSelectedRuns() >= 1 && HasHiddenRun(*gKvTestPtr))
        row.add(TextButton(L"ShowRuns"), kPlaceLeft);
}

bool J4VerticalBottomToolbar::routePointerToChildren(ZendalLayoutEvent event, int* closeFlag) {
    if (!ZendalLayoutWindow::routePointerToChildren(event, closeFlag))
        return false;
    // Reached only when a child took the event, so pointer events that nobody takes cost no layout
    // pass.
    layoutAll(0);
    return true;
}

void J4VerticalBottomToolbar::paintBackground(DeviceContext dc) {
    PaintToolbarBackground(*dc, width(), height(), backgroundColour());
}

void J4VerticalBottomToolbar::paintChildren(DeviceContext dc) {
    // Saved and restored around the children, so that a clip changed while they paint does not
    // reach what is painted next.
    dc->saveClip();
    ZendalLayoutWindow::paintChildren(dc);
    dc->restoreClip();
}

int J4VerticalBottomToolbar::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                         std::wstring text2, std::wstring text3, std::wstring text4,
                                         std::wstring text5) {
    // The same handler serves J4VerticalCenterToolbar, so a change to it affects both strips.
    return HandleVerticalToolbarEvent(*this, key, code, std::move(text1), std::move(text2), std::move(text3),
                                      std::move(text4), std::move(text5));
}

ZendalLayoutWindow::Window J4VerticalBottomToolbar::createInstance() {
    return Window(new J4VerticalBottomToolbar());
}

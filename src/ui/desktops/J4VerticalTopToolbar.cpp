/*
 * Fills the top toolbar in one pass: the prompt window at the left, the general buttons inwards
 * from the right edge, then the graph tools to the right of the prompt. A ToolbarRow remembers the
 * window placed last and puts the next one beside it, so the order of the calls decides the
 * positions. The graph tools come in groups by number; the group that holds the Coordinator's
 * current tool is shown open and the others as a single button. Modes, settings and the selected
 * runs are read while building, so a change to them shows only after another build.
 */
#include "J4VerticalTopToolbar.h"

#include "Coordinator.h"
#include "CurrentGraphKind.h"
#include "CurrentLeftRowWidth.h"
#include "DataViewColumnChooserShown.h"
#include "DesktopManager.h"
#include "FormTestView.h"
#include "IniSettings.h"
#include "JoystickSpeedMode.h"
#include "KvTest.h"
#include "LayoutLoadCellButton.h"
#include "LayoutModeButton.h"
#include "MainLog.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "PromptTopToolbarWindow.h"
#include "RunViewsAccess.h"
#include "TestDesktopServices.h"
#include "ToolSetup.h"
#include "ToolbarRow.h"

#include <vector>

namespace {

constexpr int kTopToolbarHeight = 50;
constexpr int kToolWidth = 74;
constexpr int kMultiRunToolWidth = 64;
// A closed group's button stands for no tool, so it is never shown selected.
constexpr int kNoTool = -1;

// The id names the button and the number is the value compared with the Coordinator's current
// tool. gapX is the space kept before the button.
struct Tool {
    const wchar_t* id;
    int icon;
    int gapX;
    int number; // kNoTool for a closed group's button
};

// The range may hold numbers without a button of their own; such a number opens the group with no
// tool marked. The open list is in the order of display, not of number.
struct ToolGroup {
    int first; // the tools that open the group
    int last;
    Tool closed;
    std::vector<Tool> open;
};

ToolbarRow::Button Button(const wchar_t* id, int width, int icon, int iconSize, int style) {
    const ToolbarRow::Button button =
        ToolbarRow::iconButton(id, width, kTopToolbarHeight, icon, iconSize, style);
    ToolbarRow::setCommonLook(*button, 0);
    return button;
}

bool FeedbackButtonSetting() {
    return ReadIniInt(IniFileName, L"Options", L"FeedbackButton", L"0") == 1;
}

bool GraphShown() {
    return DesktopManager::isBigCenterModeGraphsView() ||
           DesktopManager::isBigCenterModeGraphAndSigmaView() ||
           DesktopManager::isBigCenterModeGraphAndDataView() ||
           DesktopManager::isBigCenterModeGraphAndDataAndSigmaView();
}

// The speed button shows and steps a copy of the speed mode; the desktop's handler applies the one
// a press posts.
ZendalDataGuid* ShownSpeedMode() {
    // Static because the button is given its address, which must stay valid after this function
    // returns. There is one value for all callers, and each call sets it to the mode in force.
    static ZendalDataGuid shown;
    shown = CurrentSpeedModeName();
    return &shown;
}

// Places the tools of the selected runs, each right of the window before.
class ToolPlacer {
public:
    ToolPlacer(ToolbarRow& row, std::int32_t current) : m_row(row), m_current(current) {}

    void add(const Tool& tool, int width = kToolWidth) {
        const int style =
            tool.number == m_current ? ZendalLayoutButton::kStyleTile : ZendalLayoutButton::kStylePlain;
        m_row.add(Button(tool.id, width, tool.icon, 48, style), ZendalLayoutWindow::kPlaceRight, tool.gapX);
    }
    // Answers whether the group is open.
    bool addGroup(const ToolGroup& group, bool (*shown)(const Tool&), int width = kToolWidth) {
        // With tool 5 current, for example, the group 4 to 6 opens with its tool 5 drawn as a
        // tile, while the group 1 to 3 shrinks to its closed button.
        if (m_current < group.first || m_current > group.last) {
            add(group.closed, width);
            return false;
        }
        m_row.add(ToolbarRow::divider(kTopToolbarHeight), ZendalLayoutWindow::kPlaceRight);
        // The filter applies only to an open group; a closed group's button is added without
        // asking it.
        for (const Tool& tool : group.open)
            if (shown(tool))
                add(tool, width);
        m_row.add(ToolbarRow::divider(kTopToolbarHeight), ZendalLayoutWindow::kPlaceRight);
        return true;
    }

private:
    ToolbarRow& m_row;
    const std::int32_t m_current;
};

bool AlwaysShown(const Tool&) {
    return true;
}

// The offset-yield point needs a sample step.
bool PointToolShown(const Tool& tool) {
    // The test is used without a check here, because build() makes the tools only when one is
    // loaded.
    return tool.number != 2 || gKvTestPtr->hasSampleStep();
}

} // namespace

J4VerticalTopToolbar::J4VerticalTopToolbar() : J4VerticalTopToolbar(0, 0, 0, 0) {}

J4VerticalTopToolbar::J4VerticalTopToolbar(int x, int y, int width, int height)
    : LayoutToolbarSubgroup(ZendalDataGuid(L"UnknownId"), x, y, width, height) {
    setName(L"FormTopToolbar");
}

J4VerticalTopToolbar::~J4VerticalTopToolbar() = default;

void J4VerticalTopToolbar::build() {
    // While the column chooser is shown the toolbar stays empty, without even the prompt.
    if (IsDataViewColumnChooserShown())
        return;
    ToolbarRow row(*this);
    // As wide as the left row, so the graph tools begin where the left row ends.
    const Window prompt(new PromptTopToolbarWindow(0, 0, CurrentLeftRowWidth(), kTopToolbarHeight));
    prompt->setName(L"PromptTopToolbarWindow");
    prompt->setBackgroundColour(NimbralOSColor{64, 64, 255});
    row.add(prompt, kPlaceTopLeft);
    // Its answer tells buildToolButtons whether the feedback button is already there, so that it
    // is not made twice.
    const bool feedbackMade = buildRightHandGroup(row);
    const Coordinator& coordinator = Coordinator::instance();
    // The tools need a graph in the centre, a loaded test and at least one selected run. The code
    // below relies on the test being there.
    const bool tools = !coordinator.inSetupMode() && GraphShown() && gKvTestPtr &&
                       RunViewsAccess::current().countSelectedRuns() >= 1;
    // When a step has paused the test, the closing divider is left out as well.
    if (tools && !buildToolButtons(row, *prompt, feedbackMade))
        return;
    row.add(ToolbarRow::divider(70), kPlaceTopLeft);
}

bool J4VerticalTopToolbar::buildRightHandGroup(ToolbarRow& row) {
    const Coordinator& coordinator = Coordinator::instance();
    // While a test runs, or in this view, none of these buttons is made, and the answer false
    // leaves the feedback button to buildToolButtons.
    if (IsCurrentTestRunning() || coordinator.view().text() == L"Zodi-CoefDefinition")
        return false;
    const ToolbarRow::Button file = ToolbarRow::iconButton(L"File", 64, kTopToolbarHeight, 103, 48);
    // Holding File down acts as the feedback button, whether or not the setting shows that button.
    // The wait is 5 seconds unless the ini file gives another, within 0 to 3600.
    file->setLongPress(
        ZendalDataGuid(L"FeedbackButton"),
        ReadIniDoubleInRange(IniFileName, L"Desktop", L"LongPressFeedbackWaitSecs", L"5.0", 0.0, 3600.0));
    // File is fixed at the right edge; the buttons after it are each placed to the left of the one
    // before.
    row.add(file, kPlaceTopRight);
    const bool feedback = FeedbackButtonSetting();
    if (feedback)
        row.add(Button(L"FeedbackButton", 48, 615, 48, ZendalLayoutButton::kStylePlain), kPlaceLeft, 10);
    if (HasOptionalToolbarButtons(L"ExtraToolbar"))
        row.add(Button(L"ExtraToolbar", 74, 293, 64, ZendalLayoutButton::kStylePlain), kPlaceLeft, 10);
    if (!coordinator.inSetupMode()) {
        const Window loadCell(
            new LayoutLoadCellButton(ZendalDataGuid(L"ShowLoadCellInfo"), 0, 0, 74, kTopToolbarHeight));
        ToolbarRow::setCommonLook(*loadCell, 0);
        row.add(loadCell, kPlaceLeft);
        NimbralOSMain& osMain = *OSMainAccess::current();
        const SmartCountedPtr<LayoutModeButton> speed(new LayoutModeButton(
            ZendalDataGuid(L"LowSpeed"), 0, 0, 74, kTopToolbarHeight, osMain.newIcon(609, 48, 48),
            ShownSpeedMode(), ZendalLayoutButton::kStylePlain));
        speed->addMode(ZendalDataGuid(L"HighSpeed"), osMain.newIcon(610, 48, 48));
        speed->m_postsOwnEvent = true;
        ToolbarRow::setCommonLook(*speed, 0);
        row.add(speed, kPlaceLeft);
    }
    // The optional buttons are added to the toolbar itself and not through the row, so the row's
    // last window is handed out before the call and put back after it.
    ZendalLayoutWindow* anchor = row.previous();
    AddOptionalToolbarButtons(L"Desktop", *this, anchor, kPlaceLeft, kPlaceLeft, 0);
    row.setPrevious(anchor);
    return feedback;
}

bool J4VerticalTopToolbar::buildToolButtons(ToolbarRow& row, ZendalLayoutWindow& prompt, bool feedbackMade) {
    // Covers a running test, for which the right-hand group was not built. The button then takes
    // the right edge itself. It comes before the pause check, so it is there in a paused test too.
    if (!feedbackMade && FeedbackButtonSetting())
        row.add(Button(L"FeedbackButton", 48, 615, 48, ZendalLayoutButton::kStylePlain), kPlaceTopRight, 10);
    if (IsTestPausedByStep())
        return false;
    static const ToolGroup kPoint{1,
                                  3,
                                  {L"TbPoint", 550, 10, kNoTool},
                                  {{L"TbPointLimit", 550, 10, 1},
                                   {L"TbPointSlopeIntersection", 592, 0, 3},
                                   {L"TbPointOffsetYield", 591, 0, 2}}};
    static const ToolGroup kSlope{
        4,
        6,
        {L"TbSlopeFit", 566, 0, kNoTool},
        {{L"TbSlopeFit", 561, 10, 6}, {L"TbSlopeTangent", 559, 0, 4}, {L"TbSlopeTwoPoint", 560, 0, 5}}};
    // The numbers 14 and 16 open this group although only 15 and 17 have buttons.
    static const ToolGroup kBreak{14,
                                  17,
                                  {L"TbBreakDrop", 435, 0, kNoTool},
                                  {{L"TbBreakDrop", 584, 10, 15}, {L"TbBreakRate", 582, 0, 17}}};
    static const ToolGroup kMultiRun{19,
                                     22,
                                     {L"TbDeltaMultiRun", 611, 0, kNoTool},
                                     {{L"TbDeltaMultiRun", 611, 10, 22},
                                      {L"TbMinMultiRun", 614, 10, 19},
                                      {L"TbMaxMultiRun", 613, 10, 20},
                                      {L"TbAvgMultiRun", 612, 10, 21}}};
    const std::int32_t current = Coordinator::instance().m_graphToolKind;
    ToolPlacer tools(row, current);
    // The row last placed something at the right-hand side; without this step the tools would
    // continue from there instead of from the prompt.
    row.setPrevious(&prompt);
    tools.add({L"TbMarkupText", 137, 10, 18});
    tools.addGroup(kPoint, PointToolShown);
    const bool slopeOpen = tools.addGroup(kSlope, AlwaysShown);
    // Built at each call, unlike the tables above, because the gap depends on the group before it.
    // An open group ends in a divider and the closed button keeps 10 pixels from it; after a
    // closed group it follows with no gap.
    const ToolGroup peak{7,
                         9,
                         {L"TbPeakOrValley", 565, slopeOpen ? 10 : 0, kNoTool},
                         {{L"TbSinglePeak", 565, 10, 7},
                          {L"TbAveragePeaksOrValleys", 564, 0, 8},
                          {L"TbCountPeaksOrValleys", 563, 0, 9}}};
    const bool peakOpen = tools.addGroup(peak, AlwaysShown);
    const ToolGroup minMax{10,
                           11,
                           {L"TbMinMaxAvg", 577, peakOpen ? 10 : 0, kNoTool},
                           {{L"TbMinMax", 576, 10, 10}, {L"TbAverage", 575, 0, 11}}};
    tools.addGroup(minMax, AlwaysShown);
    const std::int32_t graphKind = CurrentGraphKind();
    if (graphKind == 2 || graphKind == 3)
        tools.add({L"TbWork", 593, 0, 12});
    tools.add({L"TbDelta", 574, 0, 13});
    tools.addGroup(kBreak, AlwaysShown);
    // These tools work across runs, so one selected run is not enough. Their buttons are 64 wide
    // instead of 74.
    if (RunViewsAccess::current().countSelectedRuns() >= 2)
        tools.addGroup(kMultiRun, AlwaysShown, kMultiRunToolWidth);
    // The formula tool is offered only where the test may be edited.
    if (CanEditCurrentTest())
        tools.add({L"TbFormula", 543, 10, 23});
    return true;
}

void J4VerticalTopToolbar::paintBackground(DeviceContext dc) {
    // Asked at every paint, so the bar turns red as soon as it is painted with an error pending.
    // The usual background is skipped then, as it would cover the red.
    if (MainLogErrorPending()) {
        dc->fillRect(0, 0, width(), height(), NimbralOSColor{255, 64, 64});
        return;
    }
    LayoutToolbarSubgroup::paintBackground(dc);
}

ZendalLayoutWindow::Window J4VerticalTopToolbar::createInstance() {
    return Window(new J4VerticalTopToolbar());
}

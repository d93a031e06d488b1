/*
 * Builds the main window's desktops at fixed sizes and checks the window trees, the parts handed
 * to the Coordinator and the reaction to events. A test sets the mode or the settings first and
 * builds afterwards, because the layout depends on both. It then compares a text dump of the tree
 * or walks children() by index, so the order of the children is part of what is checked. The
 * Coordinator, the host's log and list of made windows, and the keypad state are shared with the
 * code under test, so several tests clear them or take a mark just before the step they measure.
 */
#include "VerticalDesktopTestSupport.h"

#include "Coordinator.h"
#include "J4VerticalCenterToolbar.h"
#include "QuorbitFormPanelBorder.h"
#include "ReadoutSpaceHeight.h"
#include "SetupDesktop.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    // Becomes part of the googletest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const wchar_t* mode;
    // The exact DumpTree text, with two spaces per level and a newline after the last window. A
    // window added, moved or renamed in the desktop changes it.
    const char* tree;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

// The parts the host makes are logging parts of the container's size.
const LayoutCase kLayouts[] = {
    {"Normal", L"DominantModeNormal", R"(J4VerticalDesktop "FormStandardDesktop" 0,0 1280x1024
  LoggingPart "FormTopToolbar" 0,0 1280x50
  ZendalLayoutWindow "Unknown" 0,49 300x906
    QuorbitFormPanelBorder "Unknown" 0,0 300x906
      LoggingPart "MeasureWindow" 0,0 288x150
      J4VerticalCenterToolbar "J4VerticalCenterToolbar" 0,149 288x70
      ZendalLayoutWindow "Unknown" 0,218 288x688
        ZendalLayoutWindow "Unknown" 0,0 288x688
  FormBigCenterPanel "Unknown" 299,49 982x906
    MainViewGraphs "Unknown" 1,0 981x906
    LayoutMultiSelButton "Unknown" 982,0 0x30
    ZendalLayoutListWindow "Unknown" 982,30 0x877
  J4VerticalBottomToolbarContainer "" 0,954 1280x70
  ZendalLayoutWindow "FormPlaceHolder" 0,0 0x0
)"},
    {"TestsSteps", L"TestsStepsMode", R"(J4VerticalDesktop "FormStandardDesktop" 0,0 1280x1024
  LoggingPart "FormTopToolbar" 0,0 1280x50
  ZendalLayoutWindow "Unknown" 0,49 600x906
    QuorbitFormPanelBorder "Unknown" 0,0 600x906
      ZendalLayoutWindow "Unknown" 0,0 588x906
        ZendalLayoutWindow "Unknown" 0,0 588x906
  FormBigCenterPanel "Unknown" 599,49 682x906
    MainViewGraphs "Unknown" 1,0 681x906
    LayoutMultiSelButton "Unknown" 682,0 0x30
    ZendalLayoutListWindow "Unknown" 682,30 0x877
  J4VerticalBottomToolbarContainer "" 0,954 1280x70
  ZendalLayoutWindow "FormPlaceHolder" 0,0 0x0
)"},
    {"BigGraph", L"BigGraphMode", R"(J4VerticalDesktop "FormStandardDesktop" 0,0 1280x1024
  LoggingPart "FormTopToolbar" 0,0 1280x50
  ZendalLayoutWindow "Unknown" 0,49 0x906
    QuorbitFormPanelBorder "Unknown" 0,0 0x906
      LoggingPart "MeasureWindow" 0,0 288x150
      J4VerticalCenterToolbar "J4VerticalCenterToolbar" 0,149 288x70
      ZendalLayoutWindow "Unknown" 0,218 288x688
        ZendalLayoutWindow "Unknown" 0,0 288x688
  FormBigCenterPanel "Unknown" -1,49 1282x906
    MainViewGraphs "Unknown" 1,0 1281x906
    LayoutMultiSelButton "Unknown" 1282,0 0x30
    ZendalLayoutListWindow "Unknown" 1282,30 0x877
  J4VerticalBottomToolbarContainer "" 0,954 1280x70
  ZendalLayoutWindow "FormPlaceHolder" 0,0 0x0
)"},
};

class VerticalDesktopLayoutTest : public VerticalDesktopFixture,
                                  public testing::WithParamInterface<LayoutCase> {};

// Neighbouring parts overlap by one pixel. The top toolbar is 50 high and the row starts at 49;
// the row is 906 high and ends at 955, and the bottom container starts at 954 and ends at 1024.
// Across, a left row of 300 puts the centre panel at 299 with width 982, a row of 600 gives 599
// and 682, and a row of 0 gives -1 and 1282, so the panel ends at 1281 in all three.
TEST_P(VerticalDesktopLayoutTest, TheTreeOfEachDominantModeIsLaidOutAsSpecifiedAndHandedToTheCoordinator) {
    const SmartCountedPtr<J4VerticalDesktop> desktop = buildDesktop(GetParam().mode);
    EXPECT_EQ(DumpTree(*desktop), GetParam().tree);
    // BigGraph also expects 300 although its row is laid out 0 wide: the function reports the
    // configured width, not the one on screen.
    EXPECT_EQ(CurrentLeftRowWidth(), std::wstring(GetParam().mode) == L"TestsStepsMode" ? 600 : 300);
    // The 906 of the row less the 70 of the test control toolbar, which is 836.
    EXPECT_EQ(ReadoutSpaceHeight(), 906 - 70);
    // The indexes follow the dump: 0 top toolbar, 1 left row, 2 centre panel, 3 bottom container,
    // 4 placeholder.
    const auto& children = desktop->children();
    EXPECT_EQ(m_coordinator.topToolbar(), children.at(0));
    EXPECT_EQ(m_coordinator.bottomToolbarContainer(), children.at(3));
    const auto& border = children.at(1)->children().at(0);
    // Taken from the back because the border has three children in the other modes but just this
    // one in TestsStepsMode.
    const auto& holder = border->children().back();
    EXPECT_EQ(m_coordinator.centreArea(), holder->children().at(0)) << "the lower-left place";
    // That mode builds neither the readout nor the test control toolbar, so the Coordinator must
    // hold no toolbar. Elsewhere the toolbar is the border's second child, between the readout and
    // the holder.
    if (std::wstring(GetParam().mode) == L"TestsStepsMode")
        EXPECT_FALSE(m_coordinator.centreToolbar());
    else
        EXPECT_EQ(m_coordinator.centreToolbar(), border->children().at(1));
}

INSTANTIATE_TEST_SUITE_P(Modes, VerticalDesktopLayoutTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(VerticalDesktopFixture, TheSettingsSizeTheLeftRowAndTheReadoutButTestsStepsModeKeeps600) {
    // Both fields are written before the build, which reads them; the values without them are 300
    // and 150, as in the dumps above.
    DesktopManager::instance().desktop()->setFieldText(L"DesktopLeftRowWidth", L"410");
    DesktopManager::instance().desktop()->setFieldText(L"DroHeight", L"200");
    auto desktop = buildDesktop(L"DominantModeNormal");
    // Refers into the first desktop's tree, so it may be used only until desktop is assigned again
    // below.
    const auto& border = desktop->children().at(1)->children().at(0);
    EXPECT_EQ(border->width(), 410);
    // The border takes 12 of the width: 410 gives 398, just as 300 gives 288 in the dumps.
    EXPECT_EQ(border->children().at(0)->width(), 398);
    EXPECT_EQ(border->children().at(0)->height(), 200);
    desktop = buildDesktop(L"TestsStepsMode");
    EXPECT_EQ(desktop->children().at(1)->width(), 600);
    desktop = buildDesktop(L"BigDataViewMode");
    EXPECT_EQ(desktop->children().at(1)->width(), 0);
    EXPECT_EQ(CurrentLeftRowWidth(), 410) << "the setting is kept while the row is hidden";
}

TEST_F(VerticalDesktopFixture, WithoutSpaceForTheReadoutItKeepsDroHeightInsteadOfDividingByZero) {
    // 118 of the height go to the toolbars and 70 to the test control toolbar: nothing is left.
    const auto desktop = buildDesktop(L"DominantModeNormal", 1280, 188);
    // 188 less 118 leaves 70 for the row, and the test control toolbar takes all of it.
    EXPECT_EQ(ReadoutSpaceHeight(), 0);
    // The same 150 as on the full-size desktop, so the height is not scaled when there is no space
    // to scale it by.
    EXPECT_EQ(desktop->children().at(1)->children().at(0)->children().at(0)->height(), 150);
}

TEST_F(VerticalDesktopFixture, ARebuildLeavesOnePlaceholderAndTheCoordinatorRemakesTheModesWindows) {
    const auto desktop = buildDesktop(L"DominantModeNormal");
    m_coordinator.setView(ZendalDataGuid(L"Zodi-LEView"));
    // Emptied after the first build, so that a PanelLowerLeft found later can only come from the
    // rebuild.
    m_host.m_made.clear();
    desktop->reactivate();
    desktop->updateFrame();
    int placeholders = 0;
    for (const auto& child : desktop->children())
        placeholders += child->name() == L"FormPlaceHolder" ? 1 : 0;
    EXPECT_EQ(placeholders, 1);
    // Counted on children() itself, which unlike DumpTree does not skip windows marked for
    // removal. A second placeholder or a leftover of the old tree would make it more than five.
    EXPECT_EQ(desktop->children().size(), 5u);
    EXPECT_EQ(m_coordinator.centreArea(),
              desktop->children().at(1)->children().at(0)->children().back()->children().at(0));
    EXPECT_NE(std::find(m_host.m_made.begin(), m_host.m_made.end(), L"PanelLowerLeft"), m_host.m_made.end());
    // The pane must hang in the new centre area; a Coordinator that kept the area of the old tree
    // would fail here.
    EXPECT_EQ(m_coordinator.centrePane()->parent(), m_coordinator.centreArea().get());
}

// The main window's size change: the desktop takes its parent's size, lays itself out anew in it and
// has the Coordinator remake the mode's windows.
TEST_F(VerticalDesktopFixture, ARelayoutTakesTheParentsSizeAndRemakesTheTree) {
    const auto desktop = buildDesktop(L"DominantModeNormal");
    m_coordinator.setView(ZendalDataGuid(L"Zodi-LEView"));
    const ZendalLayoutWindow::Window parent(new ZendalLayoutWindow(0, 0, 1024, 768, L"Main"));
    parent->addChild(desktop);
    // Kept only to compare addresses. The relayout removes this window, so the pointer must not be
    // followed afterwards.
    const ZendalLayoutWindow* const oldTopToolbar = desktop->children().at(0).get();
    m_host.m_made.clear();
    desktop->relayout();
    // The desktop was built at 1280x1024, so these numbers can only come from the parent.
    EXPECT_EQ(std::make_pair(desktop->width(), desktop->height()), std::make_pair(1024, 768));
    EXPECT_EQ(desktop->children().size(), 5u) << "the old tree was removed";
    EXPECT_NE(desktop->children().at(0).get(), oldTopToolbar);
    EXPECT_EQ(m_coordinator.topToolbar(), desktop->children().at(0));
    const auto& bottom = *desktop->children().at(3);
    EXPECT_EQ(std::make_tuple(bottom.y(), bottom.width()), std::make_tuple(768 - 70, 1024));
    EXPECT_NE(std::find(m_host.m_made.begin(), m_host.m_made.end(), L"PanelLowerLeft"), m_host.m_made.end());
    EXPECT_EQ(m_coordinator.centrePane()->parent(), m_coordinator.centreArea().get());
}

// The test control toolbar's buttons are made afresh by every refresh of the desktop parts.
class KeypadFilterTest : public VerticalDesktopFixture {
protected:
    // The base comes first because it closes the keypad and installs the services the build uses.
    // The marker comes last, since there is no toolbar to take a button from before the build.
    void SetUp() override {
        VerticalDesktopFixture::SetUp();
        m_coordinator.setView(ZendalDataGuid(L"Zodi-LEView"));
        m_vertical = buildDesktop(L"DominantModeNormal");
        m_marker = firstButton();
    }
    const ZendalLayoutWindow* firstButton() const {
        return m_coordinator.centreToolbar()->children().at(0).get();
    }
    // Tells whether the buttons were remade since the previous call, then takes the present first
    // button as the new marker. Calling it therefore changes the state: a second call straight
    // after the first reports only what happened in between.
    bool refreshed() {
        const bool changed = firstButton() != m_marker;
        m_coordinator.centreToolbar()->updateFrame();
        m_marker = firstButton();
        return changed;
    }
    // The default 300 is the code at which the keypad filter looks at the key; the tests pass
    // another one to get past it.
    int sendToVertical(const wchar_t* key, int code = 300) {
        return m_vertical->handleEvent(ZendalDataGuid(key), code, {}, {}, {}, {}, {});
    }

    SmartCountedPtr<J4VerticalDesktop> m_vertical;
    // An address to compare with, not to follow: the button may be gone after a refresh.
    const ZendalLayoutWindow* m_marker = nullptr;
};

// The steps build on one another: open, open again, close, close again. Only the first and the
// third change the state, so only they may remake the buttons.
TEST_F(KeypadFilterTest, KeypadRequestsAndClosersRefreshTheToolbarsOnlyWhenTheKeypadStateChanges) {
    sendToVertical(L"Keyboard-Load");
    EXPECT_TRUE(KeypadOpen());
    EXPECT_TRUE(refreshed());
    sendToVertical(L"9138E85F-F467-4269-B01C-34D271E6E387");
    EXPECT_FALSE(refreshed()) << "a second request while the keypad is open";
    sendToVertical(L"Done");
    EXPECT_FALSE(KeypadOpen());
    EXPECT_TRUE(refreshed());
    sendToVertical(L"Quit");
    EXPECT_FALSE(refreshed()) << "closing with no keypad open";
    sendToVertical(L"Keyboard-Load", 301);
    EXPECT_FALSE(KeypadOpen()) << "other codes go straight to the standard desktop";
}

TEST_F(KeypadFilterTest, AModeChangeClosesTheKeypadAndAlwaysRefreshes) {
    // Set once, before the loop. The second change therefore arrives with the keypad already
    // closed and must refresh all the same, unlike Quit in the test above.
    SetKeypadOpen(true);
    for (const wchar_t* change : {L"CoordinatorModeChange", L"MajorViewModeChange"}) {
        sendToVertical(change);
        EXPECT_FALSE(KeypadOpen()) << change;
        EXPECT_TRUE(refreshed()) << change;
    }
}

TEST_F(VerticalDesktopFixture, TheSetupDesktopHasItsThreePartsAShorterCentreAndAsksOnceForSetup) {
    // Taken before the desktop is constructed, so a Setup posted by the constructor as well as by
    // build() would show up as a second entry.
    const std::size_t mark = postMark();
    const SmartCountedPtr<SetupDesktop> desktop(new SetupDesktop(0, 0, 1280, 1024, L"FormSetupDesktop"));
    desktop->build();
    EXPECT_EQ(DumpTree(*desktop), R"(SetupDesktop "FormSetupDesktop" 0,0 1280x1024
  LoggingPart "FormTopToolbar" 0,0 1280x50
  ZendalLayoutWindow "Unknown" 0,49 1280x906
  J4VerticalBottomToolbarContainer "" 0,954 1280x70
    LoggingPart "J4VerticalBottomToolbar" 0,0 1280x70
  ZendalLayoutWindow "FormPlaceHolder" 0,0 0x0
)");
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"Setup"});
    EXPECT_EQ(m_coordinator.centreArea(), desktop->children().at(1));
    // Index 2 here, not 3 as on the vertical desktop, because the setup desktop has no centre
    // panel between the row and the container.
    EXPECT_EQ(m_coordinator.bottomToolbarContainer(), desktop->children().at(2));
    EXPECT_EQ(m_coordinator.topToolbar(), desktop->children().at(0));
    EXPECT_EQ(desktop->stateMachine().id().text(), L"FormSetupDesktopId");
}

TEST_F(VerticalDesktopFixture, TheSetupDesktopRefreshesOnModeChangesAndStillPassesThemOn) {
    const SmartCountedPtr<SetupDesktop> desktop(new SetupDesktop(0, 0, 1280, 1024, L"FormSetupDesktop"));
    desktop->build();
    // A page in the centre area hears the mode change after the refresh.
    const SmartCountedPtr<LoggingPart> page(new LoggingPart(m_host.m_log, L"Page", 10, 10));
    m_coordinator.centreArea()->addChild(page);
    // Drops what building and adding the page logged, so the entry found below belongs to the mode
    // change.
    m_host.m_log.clear();
    desktop->handleEvent(ZendalDataGuid(L"CoordinatorModeChange"), 300, {}, {}, {}, {}, {});
    // The container held its toolbar after build(), as the dump in the previous test shows, so
    // being empty proves that the refresh ran.
    EXPECT_TRUE(desktop->children().at(2)->children().empty()) << "the refresh empties the container";
    EXPECT_NE(std::find(m_host.m_log.begin(), m_host.m_log.end(), L"Page:CoordinatorModeChange"),
              m_host.m_log.end());
}

} // namespace

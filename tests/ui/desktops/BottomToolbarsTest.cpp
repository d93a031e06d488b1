// The tests view's toolbar and the bottom toolbars of the settings, test-builder and output-data pages:
// which buttons each build makes, where and how, as a dump of the toolbar's children.

#include "ToolbarTestSupport.h"

#include "EditedCoefficient.h"
#include "FormBottomToolbarDoneQuit.h"
#include "FormBottomToolbarEmpty.h"
#include "FormBottomToolbarSettings.h"
#include "FormBottomToolbarTestBuilder.h"
#include "KeypadOpen.h"
#include "KvDataStep.h"
#include "KvTestViewBottomToolbar.h"
#include "MakeTestStep.h"
#include "PopupToolbarVisualCoefs.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// ---- the tests view's toolbar

struct TestsViewCase {
    // Also used as the name of the generated test, so it must be unique and hold nothing but
    // letters and digits.
    const char* name;
    // An empty string means that no filter is typed; otherwise its characters are sent to the list
    // one by one.
    const char* typed; // type-ahead characters
    bool authoring;
    bool templates;
    // Names of the listed tests to select; their number decides whether the buttons for a single
    // test appear.
    std::vector<const wchar_t*> selected;
    // The expected dump in the order the buttons are created, each with class, key, place, size
    // and icon where it has one.
    Lines buttons;
};

void PrintTo(const TestsViewCase& c, std::ostream* out) {
    *out << c.name;
}

class TestsViewToolbarTest : public ToolbarFixture, public testing::WithParamInterface<TestsViewCase> {};

// An active filter comes first and leaves just the button that clears it, even without the
// authoring right. Without a filter, a missing right leaves no buttons, the template list offers
// the way back, and otherwise the selection decides.
TEST_P(TestsViewToolbarTest, TheButtonsFollowTheFilterRightsTemplatesAndSelection) {
    const TestsViewCase& c = GetParam();
    setTestAuthoring(c.authoring);
    // A selection left by the shared fixture would change the buttons, so it is cleared before the
    // case's own names are selected.
    m_tests->deselectAll();
    for (const wchar_t* name : c.selected)
        m_tests->at(m_tests->indexOfName(name))->setSelected(true);
    for (const char* typed = c.typed; *typed; ++typed)
        ASSERT_TRUE(m_tests->handleFilterKey(static_cast<char16_t>(*typed)));
    m_tests->setTemplatesListed(c.templates);
    // The toolbar is made after filter, rights, list and selection are in place, because its
    // buttons are chosen from them.
    KvTestViewBottomToolbar toolbar(0, 0, 800, 70, L"");
    EXPECT_EQ(built(toolbar), c.buttons);
}

// The two buttons that lead the row whenever steps may be edited and no filter or template list is
// in force. Buttons are 64 wide but 63 apart, so neighbours share a pixel: 0, 63, 126, 189 and so
// on.
const char* const kSteps = "ZendalLayoutButton TestsStepsMode 0,0 64x70 icon463";
const char* const kBrowse = "ZendalLayoutButton BrowseTest 63,0 64x70 icon607";

// One selected test adds open, copy, rename and delete. With two, delete alone remains and moves
// up to 126, the place that open had.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestsViewToolbarTest,
    testing::Values(TestsViewCase{"AFilterShowsOnlyClearFiltering",
                                  "a",
                                  false,
                                  false,
                                  {},
                                  {"ZendalLayoutButton ClearFiltering 0,0 64x70 icon208"}},
                    TestsViewCase{"AFilterWinsOverTemplatesAndSelection",
                                  "b",
                                  true,
                                  true,
                                  {L"Alpha"},
                                  {"ZendalLayoutButton ClearFiltering 0,0 64x70 icon208"}},
                    TestsViewCase{"NoAuthoringRightNoButtons", "", false, false, {L"Alpha"}, {}},
                    TestsViewCase{"TemplatesListedOnlyBackToTests",
                                  "",
                                  true,
                                  true,
                                  {L"Alpha"},
                                  {"ZendalLayoutButton BackToTests 0,0 64x70"}},
                    TestsViewCase{"NoneSelected", "", true, false, {}, {kSteps, kBrowse}},
                    TestsViewCase{"OneSelected",
                                  "",
                                  true,
                                  false,
                                  {L"Beta"},
                                  {kSteps, kBrowse, "ZendalLayoutButton OpenTest 126,0 64x70 icon462",
                                   "ZendalLayoutButton CopyTest 189,0 64x70 icon461",
                                   "ZendalLayoutButton RenameTest 252,0 64x70 icon514",
                                   "ZendalLayoutButton DeleteTests 315,0 64x70 icon374"}},
                    TestsViewCase{"TwoSelected",
                                  "",
                                  true,
                                  false,
                                  {L"Alpha", L"Gamma"},
                                  {kSteps, kBrowse, "ZendalLayoutButton DeleteTests 126,0 64x70 icon374"}}),
    [](const testing::TestParamInfo<TestsViewCase>& info) { return std::string(info.param.name); });

TEST_F(ToolbarFixture, TheFilterButtonIsWhiteAndTheVisualCoefficientPopupSlidesFromBelow) {
    m_tests->handleFilterKey(u'g');
    KvTestViewBottomToolbar toolbar(0, 0, 800, 70, L"");
    built(toolbar);
    // The child is indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(toolbar.children().size(), 1u);
    EXPECT_EQ(toolbar.children()[0]->textColour().m_green, 255);
    // createInstance must return the toolbar's own class. The temporary that owns the new window
    // lives to the end of the expression, long enough for the cast to be checked.
    EXPECT_TRUE(dynamic_cast<KvTestViewBottomToolbar*>(toolbar.createInstance().get()));
    PopupToolbarVisualCoefs popup(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10);
    EXPECT_EQ(popup.popupId().text(), L"Popup1");
}

// ---- the settings and output-data toolbars

struct PageToolbarCase {
    const char* name;
    // Set through a global flag before the toolbar is built; the settings toolbar follows it and
    // the output-data toolbar does not.
    bool keypadOpen;
    bool doneQuit; // the output-data toolbar, else the settings toolbar
    Lines buttons;
};

void PrintTo(const PageToolbarCase& c, std::ostream* out) {
    *out << c.name;
}

class PageToolbarTest : public ToolbarFixture, public testing::WithParamInterface<PageToolbarCase> {
protected:
    void TearDown() override {
        // The keypad flag is global, and TearDown runs after a failed case too, so an open keypad
        // cannot reach the next test.
        SetKeypadOpen(false);
        ToolbarFixture::TearDown();
    }
};

TEST_P(PageToolbarTest, TheDoneButtonsFollowTheKeypad) {
    const PageToolbarCase& c = GetParam();
    SetKeypadOpen(c.keypadOpen);
    // A pointer to the common window class lets both toolbars go through the same checks.
    std::unique_ptr<ZendalLayoutWindow> toolbar;
    if (c.doneQuit)
        toolbar = std::make_unique<FormBottomToolbarDoneQuit>(0, 0, 800, 70, L"");
    else
        toolbar = std::make_unique<FormBottomToolbarSettings>(0, 0, 800, 70, L"");
    EXPECT_EQ(built(*toolbar), c.buttons);
    // This covers the keypad group as well as the buttons, whichever children the case has.
    for (const auto& child : toolbar->children())
        EXPECT_EQ(child->textColour().m_red, 255) << WindowClassName(*child);
}

// The right margin is 10 in all cases: 590 + 200 = 790 for the wide button and 742 + 48 = 790 for
// the narrow one, in a bar of 800. Quit ends at 380 + 200 = 580, 10 short of Done. The keypad
// group spans the whole bar and is created before Done.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageToolbarTest,
    testing::Values(
        PageToolbarCase{"SettingsWideDone", false, false, {"ZendalLayoutButton Done 590,0 200x70"}},
        PageToolbarCase{
            "SettingsWithTheKeypadBlueGroupAndNarrowDone",
            true,
            false,
            {"LayoutQuitAndDone Unknown 0,0 800x70", "ZendalLayoutButton Done 742,0 48x70 icon393"}},
        PageToolbarCase{"DoneAndQuit",
                        false,
                        true,
                        {"ZendalLayoutButton Done 590,0 200x70", "ZendalLayoutButton Quit 380,0 200x70"}},
        PageToolbarCase{"DoneAndQuitIgnoreTheKeypad",
                        true,
                        true,
                        {"ZendalLayoutButton Done 590,0 200x70", "ZendalLayoutButton Quit 380,0 200x70"}}),
    [](const testing::TestParamInfo<PageToolbarCase>& info) { return std::string(info.param.name); });

TEST_F(ToolbarFixture, TheKeypadGroupIsBlueAndTheEmptyToolbarBuildsNothing) {
    SetKeypadOpen(true);
    FormBottomToolbarSettings settings(0, 0, 800, 70, L"");
    built(settings);
    // This test runs on the plain toolbar fixture, which has no keypad reset of its own here, so
    // the flag goes back at once, before an assertion can leave the test.
    SetKeypadOpen(false);
    ASSERT_EQ(settings.children().size(), 2u);
    const NimbralOSColor blue = settings.children()[0]->backgroundColour();
    // The three channels are packed into one number so that one comparison covers them: 64064255
    // reads as red 64, green 64, blue 255.
    EXPECT_EQ(blue.m_red * 1000000 + blue.m_green * 1000 + blue.m_blue, 64064255);
    FormBottomToolbarEmpty empty(0, 0, 800, 70, L"");
    EXPECT_TRUE(built(empty).empty());
    EXPECT_TRUE(dynamic_cast<FormBottomToolbarEmpty*>(empty.createInstance().get()));
}

// ---- the test builder's toolbar

enum class BuilderState { kNoTest, kNeither, kCaseA, kCaseALocked, kCaseB, kExpandedWithoutCellAndMarked };

struct BuilderCase {
    const char* name;
    // Chooses which step is open, which is marked and whether the edited coefficient is locked;
    // the test turns it into actual steps.
    BuilderState state;
    Lines tail; // the buttons after the eight step kinds
};

void PrintTo(const BuilderCase& c, std::ostream* out) {
    *out << c.name;
}

class TestBuilderToolbarTest : public ToolbarFixture, public testing::WithParamInterface<BuilderCase> {
protected:
    void TearDown() override {
        // The installed function is shared and holds a reference to the coefficient; emptying it
        // releases that and keeps the next test from seeing it.
        InstallEditedCoefficient({});
        ToolbarFixture::TearDown();
    }
    // Pre-test, data, a pull, post-test; the pull is marked where asked.
    KvTest& makeTest() {
        // The new test becomes the current one. List places run from 0 while step numbers run from
        // 1, so the data step is steps()[1] and the pull is steps()[2], which the test body counts
        // on.
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->steps() = {MakeTestStep(L"KvPreTestStep", 1, {}), MakeTestStep(L"KvDataStep", 2, {}),
                               MakeTestStep(L"KvPullToDistanceStep", 3, {}),
                               MakeTestStep(L"KvPostTestStep", 4, {})};
        return *gKvTestPtr;
    }
};

// The eight step kinds are there whenever a test is current. They start at 10 and stand 73 apart,
// 64 wide with a gap of 9, so the last is at 10 + 7 * 73 = 521.
const Lines kStepKinds = {
    "ZendalLayoutButton TbBreak 10,0 64x70 icon637",
    "ZendalLayoutButton TbBurst 83,0 64x70 icon638",
    "ZendalLayoutButton TbHold 156,0 64x70 icon519",
    "ZendalLayoutButton TbCycle 229,0 64x70 icon516",
    "ZendalLayoutButton TbPreset 302,0 64x70 icon518",
    "ZendalLayoutButton TbMessage 375,0 64x70 icon517",
    "ZendalLayoutButton TbAutomationModule 448,0 64x70 icon542",
    "ZendalLayoutButton TbOutput 521,0 64x70 icon525",
};

TEST_P(TestBuilderToolbarTest, TheTailFollowsTheOpenAndMarkedSteps) {
    const BuilderCase& c = GetParam();
    FormBottomToolbarTestBuilder toolbar(0, 0, 1024, 70, L"");
    // No test is made in this state, so the toolbar meets an empty current test and must not build
    // even the step kinds.
    if (c.state == BuilderState::kNoTest) {
        EXPECT_TRUE(built(toolbar).empty());
        return;
    }
    KvTest& test = makeTest();
    // The cast to a reference throws std::bad_cast if the second step is not a data step, so a
    // changed step list fails at once.
    auto& data = dynamic_cast<KvDataStep&>(*test.steps()[1]);
    const bool caseA = c.state == BuilderState::kCaseA || c.state == BuilderState::kCaseALocked;
    if (caseA || c.state == BuilderState::kExpandedWithoutCellAndMarked) {
        test.selectStep(1);
        // Index 0 stands for an open cell and -1 for none. An open data step without a cell must
        // not bring up the coefficient buttons.
        data.setSelectedIndex(caseA ? 0 : -1);
    }
    // The pull is marked in the open-cell cases as well, and their expected tails hold no
    // DeleteStep: an open cell takes precedence over a marked step.
    if (c.state == BuilderState::kCaseB || c.state == BuilderState::kExpandedWithoutCellAndMarked || caseA)
        test.steps()[2]->setMarked(true);
    // Here the data step is the one marked, so the tail must come down to Done alone.
    if (c.state == BuilderState::kNeither)
        test.steps()[1]->setMarked(true) /* the data step may not be deleted */;
    const KvCoefficientPtr edited = MakeCounted<KvCoefficient>();
    // The lock state shows in the icon of the lock button: 244 when unlocked, 245 when locked.
    edited->setLockedFromEditing(c.state == BuilderState::kCaseALocked ? 1 : 0);
    // The function captures the pointer by value, so the coefficient stays alive until TearDown
    // takes the function away.
    InstallEditedCoefficient([edited] { return edited; });
    Lines expected = kStepKinds;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(built(toolbar), expected);
    // The dump above expects nothing but buttons, which is what the static_cast relies on. A
    // button without a long-press key compares 1.0 with itself, so the check bears on those that
    // have one.
    for (const auto& child : toolbar.children())
        EXPECT_DOUBLE_EQ(static_cast<ZendalLayoutButton&>(*child).longPressKey().text().empty()
                             ? 1.0
                             : static_cast<ZendalLayoutButton&>(*child).longPressWait(),
                         1.0)
            << "without [Desktop] LongPressWaitSecs the wait is 1 s";
}

// The tail normally goes on at 521 + 73 = 594, with the next button at 667. With an open cell it
// starts 10 earlier, at 584, one pixel over the last kind, which ends at 585; the others follow 73
// apart at 657 and 730.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestBuilderToolbarTest,
    testing::Values(
        BuilderCase{"NoCurrentTestEmpty", BuilderState::kNoTest, {}},
        BuilderCase{"NoOpenOrDeletableMarkedStep",
                    BuilderState::kNeither,
                    {"ZendalLayoutButton Done 594,0 64x70 icon393 long:DoneAndReset"}},
        BuilderCase{
            "CaseALockFlushAgainstTheLastKind",
            BuilderState::kCaseA,
            {"ZendalLayoutButton ToggleCoefficientLock 584,0 64x70 icon244 long:ToggleAllCoefficientLocks",
             "ZendalLayoutButton DeteteCoef 657,0 64x70 icon374",
             "ZendalLayoutButton Done 730,0 64x70 icon393 long:DoneAndReset"}},
        BuilderCase{
            "CaseALockedCoefficient",
            BuilderState::kCaseALocked,
            {"ZendalLayoutButton ToggleCoefficientLock 584,0 64x70 icon245 long:ToggleAllCoefficientLocks",
             "ZendalLayoutButton DeteteCoef 657,0 64x70 icon374",
             "ZendalLayoutButton Done 730,0 64x70 icon393 long:DoneAndReset"}},
        BuilderCase{"CaseBMarkedStep",
                    BuilderState::kCaseB,
                    {"ZendalLayoutButton DeleteStep 594,0 64x70 icon374",
                     "ZendalLayoutButton Done 667,0 64x70 icon393 long:DoneAndReset"}},
        BuilderCase{"OpenDataStepWithoutACellFallsToCaseB",
                    BuilderState::kExpandedWithoutCellAndMarked,
                    {"ZendalLayoutButton DeleteStep 594,0 64x70 icon374",
                     "ZendalLayoutButton Done 667,0 64x70 icon393 long:DoneAndReset"}}),
    [](const testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.name); });

} // namespace

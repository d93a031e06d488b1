/*
 * Exercises the editing side of the test object: indents, presses on the step list, clean-ups
 * around saving and loading, renames, data-view columns, graph tools, hidden runs and batch text.
 * Tests lay out a short program with build, call the global test object, then read what the
 * recording steps, window and hosts took down. The fixture puts those recorders in place through
 * scoped seams, so they must outlive every call made on the test. Steps are held twice, in the
 * test and in m_steps, and the two lists match by position just until a test erases a step. The
 * tool rebuild tests also install a maker per class name before building and remove it afterwards.
 */
#include "KvTest.h"

#include "CreateValueEditor.h"
#include "FakeQuerySteps.h"
#include "FrameworkTestSupport.h"
#include "KvScope.h"
#include "RunViewsAccess.h"
#include "StepRoles.h"
#include "VisualToolMakers.h"
#include "StepListHost.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// A step of a stored type that records what the builder asks of it; the data step holds results and
// answers the data step's clean-ups.
class BuilderStep : public KvTestStep, public DataStepRemovals {
public:
    explicit BuilderStep(std::wstring type) : m_type(std::move(type)) {}
    std::wstring className() const override { return m_type; }
    bool isValid() const override { return valid; }
    bool coefficientsValid() const override { return coefficientsOk; }
    // This and the other recording methods append to one list, and tests compare that list whole,
    // so a missing, extra or reordered call shows up.
    void renameReference(const std::wstring& oldName, const std::wstring& newName) override {
        calls.push_back(L"rename " + oldName + L">" + newName);
    }
    void acceptAnswer(const std::wstring& answer) override { calls.push_back(L"answer " + answer); }
    void applyEditorValues() override { calls.push_back(L"apply"); }
    void applySelectedCoefficient() override { calls.push_back(L"coefficient"); }
    // Null for other types, so in a built program the data step is the one place where results can
    // be found.
    std::vector<KvCoefficientPtr>* dataCoefficients() override {
        return m_type == L"KvDataStep" ? &results : nullptr;
    }
    // Answers true without removing anything, as the tests ask just whether and when the call
    // came.
    bool removeFirstPendingDefinition() override {
        calls.push_back(L"pending");
        return true;
    }
    // Really erases, unlike the call above, because the save test checks which results remain. The
    // answer is true when at least one went.
    bool removeMultiRunCoefficients() override {
        calls.push_back(L"multi-run");
        return std::erase_if(results, [](const KvCoefficientPtr& c) { return c->isMultiRunAlgorithm(); }) > 0;
    }

    // Two separate switches, so a test can make a step fail one validity check while it passes the
    // other.
    bool valid = true;
    bool coefficientsOk = true;
    std::vector<KvCoefficientPtr> results;
    std::vector<std::wstring> calls;

private:
    std::wstring m_type;
};

using BuilderStepPtr = SmartCountedPtr<BuilderStep>;

// One step of a program in a table: its kind without "Kv" and "Step" and its indent level.
struct StepRow {
    const wchar_t* kind;
    std::int32_t indent = 0;
};

class CountingStepListHost : public StepListHost {
public:
    // Counting makes it visible that a press asked for a refresh, and how often.
    void refreshDesktopParts() override { ++refreshed; }
    int refreshed = 0;
};

// A top window whose focus the test sets, recording the named events delivered to it.
class FocusWindow : public ZendalLayoutWindow {
public:
    FocusWindow() : ZendalLayoutWindow(0, 0, 800, 600, L"top") {}
    ZendalLayoutWindow* findFocused() override { return focused; }
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring, std::wstring, std::wstring, std::wstring,
                    std::wstring) override {
        // The key and code are joined, as in "SaveDataFields|300"; the five texts are dropped.
        events.push_back(key.text() + L"|" + std::to_wstring(code));
        return 0;
    }
    // Not owned: whoever sets it must keep the window alive while the test object may ask for the
    // focus.
    ZendalLayoutWindow* focused = nullptr;
    std::vector<std::wstring> events;
};

// The run views as a test sets them: the tolerance view's rows.
class ToleranceRows : public RunViewsAccess {
public:
    // The list is returned as a copy but its entries point to the same coefficients, so a rename
    // made through the copy shows in the test's own rows.
    std::vector<KvCoefficientPtr> toleranceViewCoefficients() const override { return rows; }
    std::vector<KvCoefficientPtr> rows;
};

class KvTestBuilderTest : public EngineSeamTest {
protected:
    // A new global test is made for each case, so a test body may reset the pointer without
    // harming the next one.
    void SetUp() override {
        EngineSeamTest::SetUp();
        gKvTestPtr = KvTestPtr(new KvTest);
        m_top = SmartCountedPtr<FocusWindow>(new FocusWindow);
        m_host.setTopWindow(m_top);
    }

    KvTest& test() { return *gKvTestPtr; }

    // Replaces the program in both lists. The test and m_steps share the same step objects, and
    // m_steps keeps the recording type so that calls can be read without a cast. Step numbers run
    // from 1, one above the position.
    void build(const std::vector<StepRow>& program) {
        m_steps.clear();
        test().steps().clear();
        for (const StepRow& row : program) {
            // A row's kind is the bare middle of the class name: "If" becomes "KvIfStep".
            BuilderStepPtr step(new BuilderStep(std::wstring(L"Kv") + row.kind + L"Step"));
            step->setIndentLevel(row.indent);
            step->setStepNo(static_cast<std::int32_t>(test().steps().size()) + 1);
            m_steps.push_back(step);
            test().steps().push_back(step);
        }
    }
    // Takes the position from the test's list and reads m_steps with it, so it holds good while
    // both lists line up. A negative position turns into a huge one in the cast, and at throws.
    BuilderStep& data() { return *m_steps.at(static_cast<std::size_t>(test().dataStepIndex())); }

    // A result with a label, a tool and its data-view setting.
    static KvCoefficientPtr Result(const wchar_t* label, const wchar_t* toolbarId = L"", const wchar_t* tool = L"",
                                   bool inDataView = true) {
        KvCoefficientPtr coefficient = ValueCoefficient(label, L"1");
        coefficient->setLabel(label);
        coefficient->setGroupTypeId(toolbarId);
        coefficient->setGroupId(tool);
        coefficient->clearScopes();
        coefficient->setDisplayModes(L"Yes", inDataView ? L"Yes" : L"No", L"No", L"Yes");
        return coefficient;
    }
    // Builds a scope tied to another result by name, with an offset of 5 so that a later change to
    // 0 can be seen. The kind passed last is what the scope later gives as its connect code.
    static KvScopePtr Anchored(const wchar_t* key, const wchar_t* anchor, const wchar_t* kind) {
        auto scope = MakeCounted<KvScope>(key, anchor, 1, 4, 8);
        scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"5", 1, ZendalDataNumber4(12), 1, 0));
        scope->setBoundText(0, kind);
        return scope;
    }

    // Labels come in column order, so comparing them also checks where a column was put. The
    // global pointer is used directly because test() cannot be called from a const method.
    std::vector<std::wstring> columnLabels() const {
        std::vector<std::wstring> labels;
        for (const DataViewColInfo& column : gKvTestPtr->dataViewColInfos())
            labels.push_back(column.label);
        return labels;
    }

    // Each object is declared ahead of the seam that points to it. Members are destroyed in
    // reverse, so a seam goes before its object does; swapping a pair would leave the seam
    // pointing at something already gone.
    OSMainAccess::Scoped m_useOSMain{SmartCountedPtr<NimbralOSMain>(new CountingGuidOSMain)};
    RecordingHost m_host;
    ZendalInstanceSeam<LayoutHost>::Scoped m_useHost{&m_host};
    CountingStepListHost m_stepList;
    ZendalInstanceSeam<StepListHost>::Scoped m_useStepList{&m_stepList};
    ToleranceRows m_views;
    ZendalInstanceSeam<RunViewsAccess>::Scoped m_useViews{&m_views};
    SmartCountedPtr<FocusWindow> m_top;
    std::vector<BuilderStepPtr> m_steps;
};

// ---- Indents ----

struct IndentCase {
    const char* name;
    std::vector<StepRow> program;
    bool indent;
    // The position counted from 0 of the step to move; expected is its level afterwards, and a
    // level equal to the one in the program means the move was refused.
    std::int32_t index;
    std::int32_t expected;
};

class IndentTest : public KvTestBuilderTest, public ::testing::WithParamInterface<IndentCase> {};

TEST_P(IndentTest, MovesByTheBlockRules) {
    // The whole program is rebuilt for each case, because whether a step may move depends on its
    // neighbours as well as on its own kind.
    const IndentCase& c = GetParam();
    build(c.program);
    if (c.indent)
        test().indentStep(c.index);
    else
        test().outdentStep(c.index);
    EXPECT_EQ(m_steps.at(static_cast<std::size_t>(c.index))->indentLevel(), c.expected);
}

// A step may go in under an If, an Else or a comment, or to join a deeper step above it. Below a
// comment the level is set and not added to: a step at 3 ends at 1, just as one at 0 does. Going
// out is refused where it would cut a body in two, so the first of two steps in an If stays at 1
// while a lone one drops to 0.
INSTANTIATE_TEST_SUITE_P(
    KvTestBuilder, IndentTest,
    ::testing::Values(
        IndentCase{"first never moves", {{L"PreTest"}, {L"If"}, {L"Data"}, {L"PostTest"}}, true, 0, 0},
        IndentCase{"last never moves", {{L"PreTest"}, {L"If"}, {L"Data"}, {L"If"}}, true, 3, 0},
        IndentCase{"data step never indents", {{L"PreTest"}, {L"If"}, {L"Data"}, {L"PostTest"}}, true, 2, 0},
        IndentCase{"data step never outdents", {{L"PreTest"}, {L"If"}, {L"Data", 1}, {L"PostTest"}}, false, 2, 1},
        IndentCase{"first step never outdents", {{L"If", 1}, {L"Tell"}, {L"Data"}, {L"PostTest"}}, false, 0, 1},
        IndentCase{"under an If", {{L"PreTest"}, {L"If"}, {L"Tell"}, {L"Data"}, {L"PostTest"}}, true, 2, 1},
        IndentCase{"an Else stays beside its If", {{L"PreTest"}, {L"If"}, {L"Else"}, {L"Data"}, {L"PostTest"}},
                   true, 2, 0},
        IndentCase{"back into the body above",
                   {{L"PreTest"}, {L"If"}, {L"Tell", 1}, {L"Tell"}, {L"Data"}, {L"PostTest"}}, true, 3, 1},
        IndentCase{"under an Else",
                   {{L"PreTest"}, {L"If"}, {L"Tell", 1}, {L"Else"}, {L"Tell"}, {L"Data"}, {L"PostTest"}}, true, 4, 1},
        IndentCase{"plain steps at one level stay", {{L"PreTest"}, {L"Tell"}, {L"Tell"}, {L"Data"}, {L"PostTest"}},
                   true, 2, 0},
        IndentCase{"below a comment from 0", {{L"PreTest"}, {L"Comment"}, {L"Tell"}, {L"Data"}, {L"PostTest"}},
                   true, 2, 1},
        IndentCase{"below a comment from 3", {{L"PreTest"}, {L"Comment"}, {L"Tell", 3}, {L"Data"}, {L"PostTest"}},
                   true, 2, 1},
        IndentCase{"an If outdents", {{L"PreTest"}, {L"If"}, {L"If", 1}, {L"Tell", 2}, {L"Data"}, {L"PostTest"}},
                   false, 2, 0},
        IndentCase{"the last step of a body outdents", {{L"PreTest"}, {L"If"}, {L"Tell", 1}, {L"Data"}, {L"PostTest"}},
                   false, 2, 0},
        IndentCase{"the middle of a body stays",
                   {{L"PreTest"}, {L"If"}, {L"Tell", 1}, {L"Tell", 1}, {L"Data"}, {L"PostTest"}}, false, 2, 1},
        IndentCase{"the step before its Else stays",
                   {{L"PreTest"}, {L"If"}, {L"Tell", 1}, {L"Else"}, {L"Tell", 1}, {L"Data"}, {L"PostTest"}}, false, 2,
                   1},
        IndentCase{"before an Else below a comment it outdents",
                   {{L"PreTest"}, {L"Comment"}, {L"Tell", 1}, {L"Else"}, {L"Data"}, {L"PostTest"}}, false, 2, 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        // The test framework accepts just letters, digits and underscores in a case name, so "an
        // If outdents" becomes "an_If_outdents". The names must still differ after this. The cast
        // is needed because isalnum is undefined for negative characters.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// ---- Presses on the steps list ----

struct PressCase {
    const char* name;
    bool pickMode;
    // Counted from 0, while the picked number below counts from 1: a pick on row 2 gives step 3.
    std::int32_t row;
    // The column edge lies at 500: a press there or further right picks or toggles, and one at 499
    // selects the row.
    int x;
    // The focused box's text after the press, the picked number, and the step's selection and expansion.
    const wchar_t* boxText;
    // 0 stands for no pick, and the test body derives from it what should have happened to the
    // step selected beforehand.
    std::int32_t picked;
    bool selected;
    bool expanded;
};

class PressTest : public KvTestBuilderTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, PicksSelectsOrToggles) {
    const PressCase& c = GetParam();
    // The data step is at position 4, so rows 1 to 3 lie between the first step and the data step,
    // and row 5 lies behind it.
    build({{L"PreTest"}, {L"Tell"}, {L"Tell"}, {L"Tell"}, {L"Data"}, {L"Tell"}, {L"PostTest"}});
    SmartCountedPtr<ZendalData> value(new ZendalDataUnicodeString(L"7"));
    SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(0, L"CoefStartingStep", 0, true);
    // The box starts with 7, a number none of the picks gives, so unchanged text proves that
    // nothing was picked.
    editor->setText(L"7");
    SmartCountedPtr<ZendalLayoutEditBox> box(
        new ZendalLayoutEditBox(L"CoefStartingStep", 0, 0, 100, 30, value, editor, L"", false));
    m_top->focused = box.get();
    // This step plays the one being edited while another is picked. It is none of the pressed
    // rows, so its state afterwards comes from the side effects of the press.
    m_steps[3]->setSelected(true);
    test().setStepPickMode(c.pickMode);

    // The 2 passed last is expected back unchanged, whichever way the press is taken.
    const int firstRow = test().rowClicked(0, c.row, 1, c.x, 0, 2);

    EXPECT_EQ(firstRow, 2);
    EXPECT_EQ(editor->text(), c.boxText);
    EXPECT_EQ(test().pickedStepNo(), c.picked);
    const BuilderStep& step = *m_steps[static_cast<std::size_t>(c.row)];
    EXPECT_EQ(step.isSelected(), c.selected);
    EXPECT_EQ(step.isExpanded(), c.expanded);
    const bool picked = c.picked != 0;
    EXPECT_EQ(m_steps[3]->isSelected(), picked) << "a pick keeps the selection, a press clears it";
    // A pick changes a value of the selected step, so that step is told to take its coefficient
    // over; an ordinary press must not trigger this.
    EXPECT_EQ(m_steps[3]->calls, picked ? std::vector<std::wstring>{L"coefficient"} : std::vector<std::wstring>{});
}

// A pick needs everything at once: pick mode on, x at 500 or more, and a row behind the first step
// and before the data step. The middle cases each break one of these, and the press then falls
// back to toggling the row's expansion, or to selecting it when x is too small.
INSTANTIATE_TEST_SUITE_P(
    KvTestBuilder, PressTest,
    ::testing::Values(PressCase{"pick_step_3", true, 2, 500, L"3", 3, false, false},
                      PressCase{"pick_far_right", true, 1, 900, L"2", 2, false, false},
                      PressCase{"no_pick_on_the_first_step", true, 0, 500, L"7", 0, false, true},
                      PressCase{"no_pick_on_the_data_step", true, 4, 500, L"7", 0, false, true},
                      PressCase{"no_pick_after_the_data_step", true, 5, 500, L"7", 0, false, true},
                      PressCase{"no_pick_outside_pick_mode", false, 2, 500, L"7", 0, false, true},
                      PressCase{"no_pick_left_of_the_column", true, 2, 499, L"7", 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KvTestBuilderTest, ASecondPressOnTheSelectedStepTogglesItsExpansion) {
    build({{L"PreTest"}, {L"Tell"}, {L"Data"}, {L"PostTest"}});
    BuilderStep& step = *m_steps[1];
    // At x 100 the first press selects. The next one, on a step already selected, takes the
    // selection away and opens the step.
    test().rowClicked(0, 1, 1, 100, 0, 0);
    EXPECT_TRUE(step.isSelected());
    EXPECT_FALSE(step.isExpanded());

    test().rowClicked(0, 1, 1, 100, 0, 0);
    EXPECT_FALSE(step.isSelected());
    EXPECT_TRUE(step.isExpanded()) << "collapsed before the press";
    // Two presses were made by now, but just one refresh is expected.
    EXPECT_EQ(m_stepList.refreshed, 1);

    EXPECT_EQ(test().cellCheckState(0, 1), 1);
    // Row 9 lies past the four steps. Asking for its state gives a plain 0, while a press on it
    // throws, as checked at the end.
    EXPECT_EQ(test().cellCheckState(0, 9), 0);
    // At x 600 the step toggles without being selected first. The third argument is 0 here and 1
    // above: the step ends collapsed for 0 and expanded for 1.
    test().rowClicked(0, 1, 0, 600, 0, 0);
    EXPECT_FALSE(step.isExpanded()) << "expanded before the press";
    EXPECT_EQ(test().cellCheckState(0, 1), 0);
    EXPECT_THROW(test().rowClicked(0, 9, 1, 100, 0, 0), BaseException);
}

TEST_F(KvTestBuilderTest, CommitsAnswersAndValidity) {
    build({{L"PreTest"}, {L"Tell"}, {L"Data"}, {L"PostTest"}});
    // The flag decides whether the top window is told to save its fields. With true one event goes
    // out even though no step is selected; the later call with false adds none, so the event count
    // stays at 1.
    test().commitStepEdits(true);
    EXPECT_EQ(m_top->events, std::vector<std::wstring>{L"SaveDataFields|300"});
    EXPECT_TRUE(m_steps[1]->calls.empty()) << "no step selected";

    m_steps[1]->setSelected(true);
    test().commitStepEdits(false);
    test().applySelectedStepCoefficient();
    // The answer goes to the step at the run position and not to the selected one; both are
    // position 1 here, so all three calls land in one list.
    test().setRunStepIndex(1);
    test().passAnswerToCurrentStep(L"42");
    EXPECT_EQ(m_steps[1]->calls, (std::vector<std::wstring>{L"apply", L"coefficient", L"answer 42"}));
    EXPECT_EQ(m_top->events.size(), 1u);

    // One name per check: the steps' own validity and their coefficients'.
    m_steps[2]->valid = false;
    // The two checks are independent: a step that is invalid itself leaves the coefficient check
    // true, and the reverse. The overall check fails on bad coefficients alone.
    EXPECT_FALSE(test().allStepsValid());
    EXPECT_TRUE(test().stepCoefficientsValid());
    m_steps[2]->valid = true;
    m_steps[1]->coefficientsOk = false;
    EXPECT_TRUE(test().allStepsValid());
    EXPECT_FALSE(test().stepCoefficientsValid());
    EXPECT_FALSE(test().validateOverall());

    // The program has four steps, so position 7 names none, and the answer is refused by an
    // exception instead of being dropped.
    test().setRunStepIndex(7);
    EXPECT_THROW(test().passAnswerToCurrentStep(L"1"), BaseException);
}

TEST_F(KvTestBuilderTest, DataStepCleanUpsOnSaveLoadAndResultsSwitch) {
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    test().prepareForSave();
    test().setShowAllResults(true);
    test().setShowAllResults(false);
    test().prepareAfterLoad();
    // The list covers all four calls above together, so a clean-up that ran twice or in another
    // order would fail here.
    EXPECT_EQ(data().calls, (std::vector<std::wstring>{L"pending", L"multi-run", L"pending", L"multi-run"}));
    EXPECT_FALSE(test().showAllResults());

    // With the global pointer empty the call throws even though it is made on a live object, so a
    // caller must set the current test before preparing it.
    gKvTestPtr.reset();
    KvTest orphan;
    EXPECT_THROW(orphan.prepareAfterLoad(), BaseException) << "no current test";
}

// A result computed over several runs.
class MultiRunResult : public FakeRecordCoefficient {
public:
    explicit MultiRunResult(const std::wstring& id) : FakeRecordCoefficient(L"KvFake", id, false, false) {}
    // This flag is what the data step's clean-up goes by when it erases results.
    bool isMultiRunAlgorithm() const override { return true; }
};

// A graph tool by name, over several runs or a temporary marker as the test sets it.
class SaveTool : public ICoefficientOrVisualTool, public GraphVisualTool {
public:
    SaveTool(std::wstring name, bool multiRun, bool temporary)
        : m_name(std::move(name)), m_multiRun(multiRun), m_temporary(temporary) {}
    // Both flags are fixed when the tool is made, so a case decides up front why a tool should go:
    // because it spans runs or because it is temporary.
    bool isMultiRunTool() const override { return m_multiRun; }
    // A tool made while its test was closed to changes is read-only: a temporary marker.
    bool isReadOnly() const override { return m_temporary; }
    void setUpPositions() override {}
    // The link between a result and its tool is this name, which the results carry as their group
    // id; no pointer joins them.
    std::wstring toolName() const override { return m_name; }
    void setToolName(const std::wstring& name) override { m_name = name; }
    void addCoefficient(const SmartCountedPtr<KvCoefficient>&) override {}

private:
    std::wstring m_name;
    bool m_multiRun;
    bool m_temporary;
};

TEST_F(KvTestBuilderTest, SaveDropsTemporaryResultsWithTheirToolsAndTheOpenTestKeepsTheRest) {
    struct ResultRow {
        const wchar_t* label;
        const wchar_t* tool;
        bool multiRun;
        // The expected outcome, not an input: it feeds the lists that the save is compared with.
        bool kept;
    };
    const std::vector<ResultRow> results{
        {L"Peak", L"Peak1", false, true},
        {L"Marked", L"Point1", false, false},     // of a temporary marker
        {L"Plain", L"", false, true},
        {L"Max over runs", L"MinMax1", true, false}, // its tool keeps no result and goes too
        {L"Marked 2", L"Point1", false, false},
        {L"Average", L"Avg1", false, false},      // of a tool over several runs
        {L"Envelope max", L"Env1", true, false},  // its tool keeps the other result and stays
        {L"Envelope low", L"Env1", false, true},
        {L"Runs max", L"", true, false},
    };
    struct ToolRow {
        const wchar_t* name;
        bool multiRun;
        bool temporary;
        bool kept;
    };
    // Point1 is the temporary tool and Avg1 the one over several runs. MinMax1 has neither flag
    // and goes because its one result was dropped. Peak1 and Env1 remain, in that order.
    const std::vector<ToolRow> tools{{L"Peak1", false, false, true}, {L"Point1", false, true, false},
                                     {L"MinMax1", false, false, false}, {L"Avg1", true, false, false},
                                     {L"Env1", false, false, true}};
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    std::vector<std::wstring> keptResults;
    for (const ResultRow& row : results) {
        // The two kinds come from different constructors, so label, toolbar id and tool name are
        // set again below for both alike.
        KvCoefficientPtr result = row.multiRun ? KvCoefficientPtr(new MultiRunResult(row.label)) : Result(row.label);
        result->setLabel(row.label);
        // A result without a tool gets an empty toolbar id too, which marks it as loose; "Plain"
        // stays and "Runs max" goes by its own kind.
        result->setGroupTypeId(*row.tool ? L"TbPoint" : L"");
        result->setGroupId(row.tool);
        data().results.push_back(result);
        // One column per result lets the columns after the save be compared with the very list of
        // kept results, order included.
        test().dataViewColInfos().push_back({.type = 1, .label = row.label});
        if (row.kept)
            keptResults.push_back(row.label);
    }
    std::vector<std::wstring> keptTools;
    for (const ToolRow& row : tools) {
        test().graphAnnotations().add(VisualToolPtr(new SaveTool(row.name, row.multiRun, row.temporary)));
        if (row.kept)
            keptTools.push_back(row.name);
    }
    // These two read the test at the moment of the call, so the same helpers serve after the first
    // save and after the second.
    const auto resultLabels = [this] {
        std::vector<std::wstring> labels;
        for (const KvCoefficientPtr& result : data().results)
            labels.push_back(result->label());
        return labels;
    };
    const auto toolNames = [this] {
        std::vector<std::wstring> names;
        for (const VisualToolPtr& tool : test().graphAnnotations().tools())
            names.push_back(dynamic_cast<GraphVisualTool&>(*tool).toolName());
        return names;
    };

    test().prepareForSave();
    // Three results out of nine remain: Peak, Plain and Envelope low.
    EXPECT_EQ(resultLabels(), keptResults);
    EXPECT_EQ(toolNames(), keptTools);
    EXPECT_EQ(columnLabels(), keptResults);
    // What stays is whole: its tools are found by name, and a second save drops nothing more.
    test().selectVisualTool(L"Env1");
    // Env1 was fifth of five tools and is now second, so its position is 1. A position worked out
    // before the save would point past the end.
    EXPECT_EQ(test().graphAnnotations().selectedIndex(), 1);
    // Saving again must change nothing, the selection included, since the user goes on working in
    // the open test after a save.
    test().prepareForSave();
    EXPECT_EQ(resultLabels(), keptResults);
    EXPECT_EQ(toolNames(), keptTools);
    EXPECT_EQ(test().graphAnnotations().selectedIndex(), 1);
}

// ---- Renames ----

TEST_F(KvTestBuilderTest, RenameReachesStepsResultsAndToleranceRows) {
    build({{L"PreTest"}, {L"Tell"}, {L"Data"}, {L"PostTest"}});
    KvCoefficientPtr peak = Result(L"Peak");
    KvCoefficientPtr anchoredOnVar = Result(L"AtVar");
    // The scope holds the variable's name as its anchor, so it has to follow the rename or it
    // would refer to a name that is gone.
    anchoredOnVar->addScope(Anchored(L"BeginAtFixedOfs", L"Var1", L"KbAdd"));
    data().results = {peak, anchoredOnVar};
    KvCoefficientPtr row = Result(L"Var1");
    KvCoefficientPtr otherRow = Result(L"Other");
    m_views.rows = {row, otherRow};

    test().renameVariable(L"Var1", L"Load2");

    EXPECT_EQ(m_steps[1]->calls, std::vector<std::wstring>{L"rename Var1>Load2"});
    // Steps are told without regard to their kind; the pre-test step gets the same call as the one
    // behind it.
    EXPECT_EQ(m_steps[0]->calls, std::vector<std::wstring>{L"rename Var1>Load2"});
    EXPECT_EQ(anchoredOnVar->getScope(0)->field().toWideString(), L"Load2");
    // A tolerance row is matched by its label: the row named Var1 changes and the one named Other
    // stays.
    EXPECT_EQ(row->label(), L"Load2");
    EXPECT_EQ(otherRow->label(), L"Other");
    EXPECT_EQ(peak->label(), L"Peak");
}

TEST_F(KvTestBuilderTest, CalcVariablesRenameOnlyOnExactMatch) {
    build({{L"PreTest"}, {L"Calc"}, {L"Calc"}, {L"Tell"}, {L"Data"}, {L"PostTest"}});
    m_steps[1]->inputCoefficients().push_back(ValueCoefficient(L"CoefVariableName", L"Var1"));
    // Var10 begins with Var1, so a match on the beginning, or a plain text replacement, would turn
    // it into Speed0.
    m_steps[2]->inputCoefficients().push_back(ValueCoefficient(L"CoefVariableName", L"Var10"));
    // The same coefficient with the same value, but on another kind of step, shows that the kind
    // is checked as well as the name.
    m_steps[3]->inputCoefficients().push_back(ValueCoefficient(L"CoefVariableName", L"Var1"));
    test().renameCalcVariable(L"Var1", L"Speed");
    const std::wstring names[] = {m_steps[1]->findCoefficient(L"CoefVariableName")->valueHolder()->toWideString(),
                                  m_steps[2]->findCoefficient(L"CoefVariableName")->valueHolder()->toWideString(),
                                  m_steps[3]->findCoefficient(L"CoefVariableName")->valueHolder()->toWideString()};
    EXPECT_EQ(names[0], L"Speed");
    EXPECT_EQ(names[1], L"Var10");
    EXPECT_EQ(names[2], L"Var1") << "not a calculation step";
}

// ---- Data-view columns ----

// A tool's coefficient holding the coefficients attached to it.
class ToolCoefficient : public KvCoefficient {
public:
    bool isToolCoefficient() const override { return true; }
    // Count and access both read the attached list, so positions below the count are valid, and at
    // throws for others.
    std::int32_t toolCoefficientCount() const override { return static_cast<std::int32_t>(attached.size()); }
    KvCoefficientPtr toolCoefficientAt(std::int32_t index) const override {
        return attached.at(static_cast<std::size_t>(index));
    }
    std::vector<KvCoefficientPtr> attached;
};

TEST_F(KvTestBuilderTest, DataViewColumnFollowsTheSwitch) {
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    KvCoefficientPtr peak = Result(L"Peak");
    // A load value: the column shows its units.
    peak->setValueHolder(MakeCounted<CoefficientField>(L"Peak", L"1", 1, ZendalDataNumber4(12), 1, 0));
    data().results = {peak};
    // The list starts with one column because an empty one would be filled with the default set
    // instead, as tested further down.
    test().dataViewColInfos() = {KvTest::runNumberColumn()};

    test().syncDataViewColumn(peak, L"Peak");
    ASSERT_EQ(columnLabels(), (std::vector<std::wstring>{L"CoefRunNo", L"Peak"}));
    const DataViewColInfo made = test().dataViewColInfos().back();
    // The whole column record is compared, so a change to a default such as the width of 100 fails
    // here too.
    EXPECT_EQ(made, DataViewColInfo::make(1, L"Peak", true, true, 100, true, 1, 0, -1));

    test().syncDataViewColumn(peak, L"Peak");
    EXPECT_EQ(columnLabels().size(), 2u) << "already there";

    // A second Peak column is added by hand. With the result's data-view mode off, one call takes
    // away the first of the two, so one Peak is left.
    test().dataViewColInfos().push_back(made);
    peak->setDisplayModes(L"Yes", L"No", L"No", L"Yes");
    test().syncDataViewColumn(peak, L"Peak");
    EXPECT_EQ(columnLabels(), (std::vector<std::wstring>{L"CoefRunNo", L"Peak"}))
        << "only the first column goes";

    peak->setDisplayModes(L"Yes", L"Yes", L"No", L"Yes");
    // The label passed differs from the result's own, which is still Peak. The existing column
    // takes the new label in place, and no second one appears.
    test().syncDataViewColumn(peak, L"Top");
    EXPECT_EQ(columnLabels(), (std::vector<std::wstring>{L"CoefRunNo", L"Top"})) << "relabelled";

    // A test without columns gets its default set, which holds the result's column, first.
    test().dataViewColInfos().clear();
    test().syncDataViewColumn(peak, L"Peak");
    // The default set already holds Peak, so the column is not added again; three labels and not
    // four.
    EXPECT_EQ(columnLabels(), (std::vector<std::wstring>{L"CoefRunNo", L"Peak", L"CoefComment"}));

    // Without a data step not even the default set is made, so the list stays empty.
    test().steps().erase(test().steps().begin() + 1);
    test().dataViewColInfos().clear();
    test().syncDataViewColumn(peak, L"Peak");
    EXPECT_TRUE(columnLabels().empty()) << "no data step";
}

TEST_F(KvTestBuilderTest, ToolCoefficientSyncsEachAttachedColumn) {
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    auto tool = MakeCounted<ToolCoefficient>();
    KvCoefficientPtr shown = Result(L"Max");
    KvCoefficientPtr hidden = Result(L"Min", L"", L"", false);
    KvCoefficientPtr present = Result(L"Avg");
    tool->attached = {shown, hidden, present};
    // The columns begin as Min, Avg, Min. Max is shown and missing, so it goes to the end; Min is
    // hidden, so its first column goes; Avg is there already. That leaves Avg, Min, Max. The tool
    // itself gets no column.
    test().dataViewColInfos() = {KvTest::valueColumnFor(*hidden), KvTest::valueColumnFor(*present),
                                 KvTest::valueColumnFor(*hidden)};

    test().syncDataViewColumn(tool, tool->label());

    EXPECT_EQ(columnLabels(), (std::vector<std::wstring>{L"Avg", L"Min", L"Max"}));
}

// ---- Tools ----

TEST_F(KvTestBuilderTest, ScopesOnAnotherToolTurnAtIntoAddAndAnswerFalse) {
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    KvCoefficientPtr peak = Result(L"Peak", L"TbPeak", L"Peak1");
    KvCoefficientPtr slope = Result(L"Slope", L"TbSlope", L"Slope1");
    KvCoefficientPtr onSlope = Result(L"Yield");
    onSlope->addScope(Anchored(L"BeginAtFixedOfs", L"Slope", L"KbAt"));
    // A scope that names a step number and no other result, placed beside the anchored one.
    onSlope->addScope(MakeCounted<KvScope>(L"ToStepNo", L"2", 1, 4, 8));
    data().results = {peak, slope, onSlope};

    // The question has a side effect. The scope rests on Slope, which is another tool than Peak's,
    // so its connection changes to KbAdd and its offset to 0 although the answer about Peak is
    // false.
    EXPECT_FALSE(test().toolReferencedByScopes(peak));
    const KvScopePtr scope = onSlope->getScope(0);
    EXPECT_EQ(scope->connectCode(), L"KbAdd");
    EXPECT_EQ(scope->fromOffset()->toDouble(), 0.0);

    // Asked about the tool the scope does rest on, the answer is true, even after the change made
    // by the first call.
    EXPECT_TRUE(test().toolReferencedByScopes(slope));
    test().steps().erase(test().steps().begin() + 1);
    EXPECT_FALSE(test().toolReferencedByScopes(slope)) << "no data step";
}

TEST_F(KvTestBuilderTest, ToolsThatShowNothingShowInTheResults) {
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    KvCoefficientPtr hiddenA = Result(L"A", L"TbMinMax", L"M1");
    KvCoefficientPtr hiddenB = Result(L"B", L"TbMinMax", L"M1");
    KvCoefficientPtr shownC = Result(L"C", L"TbPeak", L"P1");
    KvCoefficientPtr hiddenD = Result(L"D", L"TbPeak", L"P1");
    KvCoefficientPtr loose = Result(L"E");
    // C is left out and keeps the modes set by Result, so its tool P1 already shows something.
    for (const KvCoefficientPtr& hidden : {hiddenA, hiddenB, hiddenD, loose})
        hidden->setDisplayModes(L"No", L"No", L"No", L"Yes");
    data().results = {hiddenA, hiddenB, shownC, hiddenD, loose};

    test().showToolsWithoutDisplay();

    // Both results of M1 are switched on, not just the first, since neither of them showed
    // anywhere.
    EXPECT_TRUE(hiddenA->isModeResults());
    EXPECT_TRUE(hiddenB->isModeResults());
    EXPECT_FALSE(hiddenD->isModeResults()) << "its tool shows through C";
    EXPECT_FALSE(loose->isModeResults()) << "no tool";
}

// ---- Runs ----

struct UnhideCase {
    const char* name;
    // Per run: 'F' first mark, 'S' second mark, 'H' hidden, 'C' a hidden collapsed batch row, '.' shown.
    const char* runs;
    // Written with two signs only: a collapsed row that stays hidden reads 'H' here, and a shown
    // mark reads '.'.
    const char* visibleAfter;
    std::int32_t shown;
};

class UnhideTest : public KvTestBuilderTest, public ::testing::WithParamInterface<UnhideCase> {};

TEST_P(UnhideTest, ShowsTheHiddenRunsBetweenTheMarks) {
    const UnhideCase& c = GetParam();
    for (const char* mark = c.runs; *mark; ++mark) {
        KvRunPtr run = makeRun();
        // The flag runs against its name: 1 hides a run and 0 shows it. The reading loop below
        // follows the same sense.
        run->setVisible(*mark == 'H' || *mark == 'C' ? 1 : 0);
        run->setCollapsed(*mark == 'C' ? 1 : 0);
        if (*mark == 'F')
            run->setSelected(1);
        if (*mark == 'S')
            run->setMultiSelected(1);
        test().runs().push_back(run);
    }

    test().unhideRunsBetweenSelections();

    std::string visible;
    for (const KvRunPtr& run : test().runs())
        visible += run->visible() == 0 ? '.' : 'H';
    EXPECT_EQ(visible, c.visibleAfter);
    // The wording is looked up when the test runs, so the expected notice follows whatever text is
    // loaded for the key.
    const auto phrase = [](const wchar_t* key) { return ZendiTextManager::instance().phraseText(ZendalDataGuid(key)); };
    const std::wstring notice = c.shown > 0 ? std::to_wstring(c.shown) + L" " + phrase(L"NumRowsMadeVisible")
                                            : phrase(L"NoRowsWereHidden");
    // The whole list is compared, so exactly one notice must come, also when there was nothing to
    // show.
    EXPECT_EQ(m_desktop.notices, std::vector<std::wstring>{notice + L"@3"});
}

// In "HFHH.SH" the marks stand at positions 1 and 5. The hidden runs at 2 and 3 appear, which
// gives the count of 2, and those at 0 and 6 lie outside and stay hidden. Without marks there is
// no stretch to open, so three hidden runs stay as they are and the notice is the one for nothing
// hidden.
INSTANTIATE_TEST_SUITE_P(KvTestBuilder, UnhideTest,
                         ::testing::Values(UnhideCase{"two_between", "HFHH.SH", "H.....H", 2},
                                           UnhideCase{"collapsed_stay", "FHCS", "..H.", 1},
                                           UnhideCase{"none_hidden", "HF..SH", "H....H", 0},
                                           UnhideCase{"no_marks", "HHH", "HHH", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Material batch ----

TEST_F(KvTestBuilderTest, BatchTextGoesIntoThePreTestStepOnlyWithABatch) {
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    // The empty text means that no batch is defined, and setting one is then ignored; the same
    // call works once the coefficient holds B-6.
    KvCoefficientPtr batch = ValueCoefficient(L"CoefMaterialBatch", L"");
    m_steps[0]->inputCoefficients().push_back(batch);
    test().setMaterialBatchText(L"B-7");
    EXPECT_EQ(batch->valueHolder()->toWideString(), L"") << "no batch defined";

    batch->valueHolder()->fromWideString(L"B-6");
    test().setMaterialBatchText(L"B-7");
    EXPECT_EQ(batch->valueHolder()->toWideString(), L"B-7");

    gKvTestPtr.reset();
    KvTest orphan;
    // As with loading, the call needs a current test and throws without one.
    EXPECT_THROW(orphan.setMaterialBatchText(L"B-8"), BaseException);
}

// ---- Tools rebuilt by toolbar id ----

// A made tool recording its class, what it was made with and what the test asked of it.
class RebuiltTool : public ICoefficientOrVisualTool, public GraphVisualTool {
public:
    // Parameters share their names with the members: in each initialiser the outer name is the
    // member and the inner one the parameter, which is empty after the move.
    RebuiltTool(std::wstring className, VisualToolSettings settings)
        : className(std::move(className)), settings(std::move(settings)) {}
    // Counted because a made tool must have its positions set up exactly once; tools() checks this
    // for every tool it lists.
    void setUpPositions() override { ++setUps; }
    std::wstring toolName() const override { return name; }
    void setToolName(const std::wstring& toolName) override { name = toolName; }
    // Just the label is kept, in the order of adding, which is enough to tell which results were
    // gathered under one tool.
    void addCoefficient(const KvCoefficientPtr& coefficient) override { labels.push_back(coefficient->label()); }

    std::wstring className;
    VisualToolSettings settings;
    int setUps = 0;
    std::wstring name;
    std::vector<std::wstring> labels;
};

// One list serves installing and removing, so a class added here is covered by both. A class
// without a maker yields no tool, so a kind used in these tests has to be named here.
const wchar_t* const kRebuiltClasses[] = {L"MarkupTextVisualTool", L"FormulaVisualTool",  L"PointVisualTool",
                                          L"MinMaxVisualTool",     L"MinMaxMultiRunTool", L"AverageVisualTool",
                                          L"EnvelopeVisualTool",   L"PeakVisualTool",     L"ValleyVisualTool",
                                          L"DeltaVisualTool",      L"WorkVisualTool",     L"SlopeVisualTool",
                                          L"BreakVisualTool"};

class ToolRebuildTest : public KvTestBuilderTest {
protected:
    void SetUp() override {
        KvTestBuilderTest::SetUp();
        // Makers are registered outside the fixture and would stay behind for later tests, so
        // TearDown replaces each with null. Capturing the name as a bare pointer works because it
        // points to a string literal, which lives as long as the program.
        for (const wchar_t* name : kRebuiltClasses)
            InstallVisualToolMaker(name, [name](const VisualToolSettings& settings) {
                return VisualToolPtr(new RebuiltTool(name, settings));
            });
        build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    }
    void TearDown() override {
        for (const wchar_t* name : kRebuiltClasses)
            InstallVisualToolMaker(name, nullptr);
        KvTestBuilderTest::TearDown();
    }
    // Each tool as "class tool-id/algorithm name: labels".
    std::vector<std::wstring> tools() {
        std::vector<std::wstring> made;
        for (const VisualToolPtr& entry : test().graphAnnotations().tools()) {
            // The cast to a reference throws if some other kind of tool got into the list, so a
            // wrong maker cannot pass unnoticed.
            const auto& tool = dynamic_cast<const RebuiltTool&>(*entry);
            // Either id may be empty: "PeakVisualTool /NumberedAlgorithm Peak1: Peak" has no tool
            // id before the slash, and "WorkVisualTool / W1: Work" has neither.
            std::wstring line = tool.className + L" " + tool.settings.toolId + L"/" + tool.settings.algorithmId + L" " +
                                tool.name + L":";
            for (const std::wstring& label : tool.labels)
                line += L" " + label;
            EXPECT_EQ(tool.setUps, 1);
            made.push_back(line);
        }
        return made;
    }
};

TEST_F(ToolRebuildTest, OneToolPerToolNameOfTheKindItsToolbarIdNames) {
    // Nine results make six tools. Max and Min share the name MinMax1 and join in one tool
    // although Peak lies between them; Plain has no toolbar id and the id of Odd is unknown, so
    // neither makes one. Tools stand in the order in which their names first occur.
    data().results = {Result(L"Max", L"TbMinMax", L"MinMax1"), Result(L"Plain"),
                      Result(L"Peak", L"TbPeak", L"Peak1"),    Result(L"Min", L"TbMinMax", L"MinMax1"),
                      Result(L"Peak2", L"TbPeak", L"Peak2"),   Result(L"Odd", L"TbUnknown", L"Odd1"),
                      Result(L"Avg", L"TbAverage", L"Avg1"),   Result(L"Yield", L"TbPointOffsetYield", L"Y1"),
                      Result(L"Work", L"TbWork", L"W1")};
    test().createVisualToolForToolId();
    EXPECT_EQ(tools(), (std::vector<std::wstring>{
                           L"MinMaxVisualTool TbMinMax/ MinMax1: Max Min",
                           L"PeakVisualTool /NumberedAlgorithm Peak1: Peak",
                           L"PeakVisualTool /NumberedAlgorithm Peak2: Peak2",
                           L"AverageVisualTool TbMinMaxAvg/ Avg1: Avg",
                           L"PointVisualTool /OffsetYieldAlgorithm Y1: Yield",
                           L"WorkVisualTool / W1: Work",
                       }));
    // Position 1 is Peak1, behind the tool made for Max and Min.
    const auto& peak = dynamic_cast<const RebuiltTool&>(*test().graphAnnotations().tools()[1]);
    EXPECT_EQ(peak.settings.peakNumber, 1) << "the kind's own construction values";
    EXPECT_EQ(peak.settings.positions.size(), 1u);

    test().selectVisualTool(L"Peak2");
    EXPECT_EQ(test().graphAnnotations().selectedIndex(), 2);
    // A name that no tool has clears the selection to -1 and does not leave the earlier choice
    // standing.
    test().selectVisualTool(L"Nobody");
    EXPECT_EQ(test().graphAnnotations().selectedIndex(), -1);
}

TEST_F(ToolRebuildTest, WithoutToolbarIdsOrADataStepTheGraphHasNoTools) {
    data().results = {Result(L"Peak", L"TbPeak", L"Peak1")};
    test().createVisualToolForToolId();
    ASSERT_EQ(tools().size(), 1u);

    // "Other" names a tool but has no toolbar id, so there is no telling which kind to make. The
    // Peak1 tool from the first call must go as well, since a rebuild replaces what was there.
    data().results = {Result(L"Plain"), Result(L"Other", L"", L"Tool")};
    test().createVisualToolForToolId();
    EXPECT_TRUE(tools().empty());

    test().createVisualToolForToolId();
    data().results = {Result(L"Peak", L"TbPeak", L"Peak1")};
    // A tool is made again first, so that the empty list after the data step is erased proves a
    // removal.
    test().createVisualToolForToolId();
    test().steps().erase(test().steps().begin() + 1);
    test().createVisualToolForToolId();
    EXPECT_TRUE(tools().empty()) << "the annotations still go";

    InstallVisualToolMaker(L"PeakVisualTool", nullptr);
    // Building anew brings back the erased data step and lines m_steps up with the test again,
    // which data() relies on.
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}});
    data().results = {Result(L"Peak", L"TbPeak", L"Peak1")};
    test().createVisualToolForToolId();
    EXPECT_TRUE(tools().empty()) << "no maker installed for the class";
}

} // namespace

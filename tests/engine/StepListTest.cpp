/*
 * Checks how a KvTest keeps its list of steps in order while steps are inserted, removed, selected
 * and looked up. The fixture registers fake makers, so createStep yields FakeStep objects whose
 * answers follow from their type name. A test writes its program as StepRow rows, build turns them
 * into numbered steps, KvTest calls change the list, and shape renders kinds, levels and numbering
 * as one string to compare. Messages to the application land in a recording poster.
 */
#include "EngineTestSupport.h"
#include "ApplicationMessagePoster.h"
#include "KvScope.h"
#include "KvTest.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The step kinds the step list tells apart, each answering as the real class does.
constexpr const wchar_t* kFakeTypes[] = {L"KvPreTestStep", L"KvPostTestStep", L"KvDataStep", L"KvTellStep",
                                         L"KvLoopTestStep", L"KvIfStep",      L"KvElseStep", L"KvCommentStep"};

class FakeStep : public KvTestStep {
public:
    explicit FakeStep(std::wstring type) : m_type(std::move(type)) {}
    std::wstring className() const override { return m_type; }
    bool isRemovable() const override {
        return m_type != L"KvPreTestStep" && m_type != L"KvPostTestStep" && m_type != L"KvDataStep";
    }
    bool isOncePerTest() const override { return m_type == L"KvLoopTestStep"; }
    // The two kinds of head differ because removal treats their bodies differently: the body of an
    // If or Else goes with it, while the body of a comment stays and moves out one level.
    std::int32_t indentsNextStep() const override {
        if (m_type == L"KvIfStep" || m_type == L"KvElseStep")
            return kBlockHead;
        return m_type == L"KvCommentStep" ? kCommentHeader : kPlainStep;
    }
    std::vector<KvCoefficientPtr>* dataCoefficients() override {
        return m_type == L"KvDataStep" ? &m_dataCoefficients : nullptr;
    }

private:
    std::wstring m_type;
    std::vector<KvCoefficientPtr> m_dataCoefficients;
};

// The row is a template argument because a maker is called without arguments and could not
// otherwise know which name to give its step.
template <std::size_t Row> KvTestStepPtr MakeFake() {
    return KvTestStepPtr(new FakeStep(kFakeTypes[Row]));
}

// The fold makes one registration for each row. With install false it passes null instead of a
// maker, so that no fake outlives its test.
template <std::size_t... Rows> void RegisterFakes(bool install, std::index_sequence<Rows...>) {
    (RegisterStepMaker(kFakeTypes[Rows], install ? &MakeFake<Rows> : nullptr), ...);
}

// Joins the id and the first four texts with bars and drops the number and the fifth text. A
// message without texts therefore reads as its id and four bars.
class RecordingPoster : public ApplicationMessagePoster {
public:
    void postMessage(const ZendalDataGuid& id, int, const std::wstring& text1, const std::wstring& text2,
                     const std::wstring& text3, const std::wstring& text4, const std::wstring&) override {
        posted.push_back(id.text() + L"|" + text1 + L"|" + text2 + L"|" + text3 + L"|" + text4);
    }
    std::vector<std::wstring> posted;
};

// One step of a program in a table: its kind without "Kv" and "Step", its level, and 'S' selected or
// 'M' marked.
struct StepRow {
    const wchar_t* kind;
    std::int32_t indent = 0;
    char flag = ' ';
};

class StepListTest : public RunFileTest {
protected:
    void SetUp() override {
        RunFileTest::SetUp();
        RegisterFakes(true, std::make_index_sequence<std::size(kFakeTypes)>());
    }
    void TearDown() override {
        RegisterFakes(false, std::make_index_sequence<std::size(kFakeTypes)>());
        RunFileTest::TearDown();
    }

    // Appends without emptying the list, so a caller that builds twice clears the steps first. An
    // assertion that fails here ends only this function; the calling test goes on with a shorter
    // program.
    void build(const std::vector<StepRow>& program) {
        for (const StepRow& row : program) {
            const KvTestStepPtr step = m_test.createStep(std::wstring(L"Kv") + row.kind + L"Step");
            ASSERT_TRUE(step) << "no fake for " << row.kind;
            step->setIndentLevel(row.indent);
            step->setSelected(row.flag == 'S');
            step->setMarked(row.flag == 'M');
            m_test.steps().push_back(step);
            step->setStepNo(static_cast<std::int32_t>(m_test.steps().size()));
        }
    }

    // "Kind:level" of each step; a step whose number is not its place shows "#".
    std::wstring shape() const {
        std::wstring text;
        for (std::size_t index = 0; index < m_test.steps().size(); ++index) {
            const KvTestStep& step = *m_test.steps()[index];
            const std::wstring type = step.className();
            // Cuts off the two letters of Kv and the four of Step: KvTellStep has 10 characters,
            // so 4 are taken from position 2, giving Tell. At level 1 with a stale number it reads
            // Tell:1#.
            text += (text.empty() ? L"" : L" ") + type.substr(2, type.size() - 6) + L":" +
                    std::to_wstring(step.indentLevel()) +
                    (step.stepNumber() == static_cast<std::int32_t>(index) + 1 ? L"" : L"#");
        }
        return text;
    }

    // A data-step coefficient scoped from step `from` (to step `to` when not 0).
    KvCoefficientPtr addScopedResult(std::int32_t from, std::int32_t to = 0) {
        auto coefficient = MakeCounted<FakeRecordCoefficient>(L"KvFake", L"Peak", false, true);
        // Cleared so that ForStepNo becomes scope 0 and ToStepNo, when there is one, scope 1,
        // which is where the test reads them.
        coefficient->clearScopes();
        coefficient->addScope(MakeCounted<KvScope>(L"ForStepNo", std::to_wstring(from), 1, 4, 8));
        if (to != 0)
            coefficient->addScope(MakeCounted<KvScope>(L"ToStepNo", std::to_wstring(to), 1, 4, 8));
        m_test.findDataStep()->dataCoefficients()->push_back(coefficient);
        return coefficient;
    }

    KvCoefficientPtr addLastBatchStep(const wchar_t* value) {
        auto lastBatchStep = MakeCounted<FakeRecordCoefficient>(L"KvFake", L"LastBatchStep", false, true);
        lastBatchStep->setValueText(value);
        m_test.steps().front()->inputCoefficients().push_back(lastBatchStep);
        return lastBatchStep;
    }

    KvTest m_test;
    RecordingPoster m_poster;
    ZendalInstanceSeam<ApplicationMessagePoster>::Scoped m_usePoster{&m_poster};
};

const std::vector<StepRow> kNewTest{{L"PreTest"}, {L"Data"}, {L"PostTest"}};

TEST_F(StepListTest, InsertionFindsItsPlaceAndIndent) {
    struct Case {
        const char* name;
        std::vector<StepRow> program;
        const wchar_t* kind;
        bool onlyOnce;
        bool atStart;
        std::int32_t index;
        const wchar_t* shape;
    };
    // With nothing selected, an ordinary step goes in before the tail that starts at Data: index 3
    // - 2 = 1 in a new test, 5 - 3 = 2 when a loop step ends the list. After a selected step at
    // index 4 it takes index 5, but a selection in the tail does not let it in there. Its level
    // follows from what precedes it: 1 inside an open If, but 0 for the Else that ends that body.
    const Case cases[] = {
        {"new test, nothing selected", kNewTest, L"Tell", false, false, 1, L"PreTest:0 Tell:0 Data:0 PostTest:0"},
        {"after the selected step",
         {{L"PreTest"}, {L"Tell"}, {L"Tell"}, {L"Tell"}, {L"Tell", 0, 'S'}, {L"Tell"}, {L"Data"}, {L"PostTest"}},
         L"Comment", false, false, 5,
         L"PreTest:0 Tell:0 Tell:0 Tell:0 Tell:0 Comment:0 Tell:0 Data:0 PostTest:0"},
        {"a selected tail step keeps the tail", {{L"PreTest"}, {L"Tell"}, {L"Data"}, {L"PostTest", 0, 'S'}},
         L"Tell", false, false, 2, L"PreTest:0 Tell:0 Tell:0 Data:0 PostTest:0"},
        {"once per test without one goes before the last step", kNewTest, L"LoopTest", true, false, 2,
         L"PreTest:0 Data:0 LoopTest:0 PostTest:0"},
        {"the loop lengthens the tail", {{L"PreTest"}, {L"Tell"}, {L"Data"}, {L"PostTest"}, {L"LoopTest"}},
         L"Tell", false, false, 2, L"PreTest:0 Tell:0 Tell:0 Data:0 PostTest:0 LoopTest:0"},
        {"into the body of a selected if", {{L"PreTest"}, {L"If", 0, 'S'}, {L"Data"}, {L"PostTest"}}, L"Tell",
         false, false, 2, L"PreTest:0 If:0 Tell:1 Data:0 PostTest:0"},
        {"an else beside a selected if", {{L"PreTest"}, {L"If", 0, 'S'}, {L"Data"}, {L"PostTest"}}, L"Else",
         false, false, 2, L"PreTest:0 If:0 Else:0 Data:0 PostTest:0"},
        {"an else after a selected body step", {{L"PreTest"}, {L"If"}, {L"Tell", 1, 'S'}, {L"Data"}, {L"PostTest"}},
         L"Else", false, false, 3, L"PreTest:0 If:0 Tell:1 Else:0 Data:0 PostTest:0"},
        {"nothing selected after an open if", {{L"PreTest"}, {L"If"}, {L"Data"}, {L"PostTest"}}, L"Tell", false,
         false, 2, L"PreTest:0 If:0 Tell:1 Data:0 PostTest:0"},
        {"at the start", {{L"PreTest"}, {L"Tell"}, {L"Tell", 0, 'S'}, {L"Data"}, {L"PostTest"}}, L"Comment", false,
         true, 1, L"PreTest:0 Comment:0 Tell:0 Tell:0 Data:0 PostTest:0"},
        {"fewer than three steps are appended", {{L"PreTest"}}, L"Data", false, false, 1, L"PreTest:0 Data:0"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        m_test.steps().clear();
        build(entry.program);
        const KvTestStepPtr step = m_test.createStep(std::wstring(L"Kv") + entry.kind + L"Step");
        // The result is the index taken, not the step number. The shape then proves the
        // renumbering too, as one stale number would add a # to it.
        EXPECT_EQ(m_test.insertStep(step, KvTest::kLastListHeight, entry.onlyOnce, false, entry.atStart), entry.index);
        EXPECT_EQ(shape(), entry.shape);
        EXPECT_FALSE(m_test.getSelectedStep()) << "the list is deselected";
    }
}

TEST_F(StepListTest, SecondOncePerTestStepIsRefusedWithItsError) {
    build({{L"PreTest"}, {L"Data"}, {L"PostTest"}, {L"LoopTest"}});
    EXPECT_EQ(m_test.insertStep(m_test.createStep(L"KvLoopTestStep"), 600, true, false, false), -1);
    EXPECT_EQ(shape(), L"PreTest:0 Data:0 PostTest:0 LoopTest:0");
    ASSERT_EQ(m_poster.posted.size(), 1u);
    EXPECT_EQ(m_poster.posted[0].substr(0, 15), L"PermanentError|");
    EXPECT_NE(m_poster.posted[0], L"PermanentError||||");
}

TEST_F(StepListTest, RemovalTakesBlockBodiesAndOutdentsCommentBodies) {
    struct Case {
        const char* name;
        std::vector<StepRow> program;
        const wchar_t* shape;
    };
    // A body is the run of deeper steps below its head. Removing the first If takes levels 1, 1
    // and 2, then its Else with the Tell at 1, and stops at the Tell at 0. A removed comment
    // lowers its body instead: levels 1, 1, 2 become 0, 0, 1, so the nested If still holds its
    // Tell.
    const Case cases[] = {
        {"an if with its body and its else",
         {{L"PreTest"}, {L"If", 0, 'M'}, {L"Tell", 1}, {L"If", 1}, {L"Tell", 2}, {L"Else", 0}, {L"Tell", 1},
          {L"Tell", 0}, {L"Data"}, {L"PostTest"}},
         L"PreTest:0 Tell:0 Data:0 PostTest:0"},
        {"an else ends at the next step of its level",
         {{L"PreTest"}, {L"If"}, {L"Tell", 1}, {L"Else", 0, 'M'}, {L"Tell", 1}, {L"Tell", 0}, {L"Data"}, {L"PostTest"}},
         L"PreTest:0 If:0 Tell:1 Tell:0 Data:0 PostTest:0"},
        {"a comment gives its body one level back",
         {{L"PreTest"}, {L"Comment", 0, 'M'}, {L"Tell", 1}, {L"If", 1}, {L"Tell", 2}, {L"Tell", 0}, {L"Data"},
          {L"PostTest"}},
         L"PreTest:0 Tell:0 If:0 Tell:1 Tell:0 Data:0 PostTest:0"},
        {"fixed steps stay", {{L"PreTest", 0, 'M'}, {L"Tell", 0, 'M'}, {L"Data", 0, 'M'}, {L"Tell", 0, 'M'}, {L"PostTest"}},
         L"PreTest:0 Data:0 PostTest:0"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        m_test.steps().clear();
        build(entry.program);
        m_test.removeMarkedSteps();
        EXPECT_EQ(shape(), entry.shape);
    }
}

TEST_F(StepListTest, StepNumbersInScopesAndLastBatchStepFollowTheSteps) {
    // PreTest is step 1, the Tell steps are 2 to 6, Data is 7 and PostTest 8. A new step 5 pushes
    // the scope on 5 to 6 and the range from 2 to 6 out to 7; its start lies ahead of the new step
    // and stays.
    build({{L"PreTest"}, {L"Tell"}, {L"Tell"}, {L"Tell"}, {L"Tell"}, {L"Tell"}, {L"Data"}, {L"PostTest"}});
    const KvCoefficientPtr fifth = addScopedResult(5);
    const KvCoefficientPtr range = addScopedResult(2, 6);
    const KvCoefficientPtr lastBatchStep = addLastBatchStep(L"3");

    m_test.steps()[3]->setSelected(true); // the new step goes to index 4, step number 5
    EXPECT_EQ(m_test.insertStep(m_test.createStep(L"KvTellStep"), 600, false, false, false), 4);
    EXPECT_EQ(fifth->getScope(0)->field().toInt(), 6);
    EXPECT_EQ(range->getScope(0)->field().toInt(), 2);
    EXPECT_EQ(range->getScope(1)->field().toInt(), 7);
    EXPECT_EQ(lastBatchStep->valueHolder()->toInt(), 3) << "index 4 lies after the batch part";

    // The last insertion cleared the selection, so this step is the only one selected. With a
    // value of 3, index 3 still counts as batch and index 4 did not, so the value now grows to 4.
    m_test.steps()[2]->setSelected(true); // index 3 lies inside it
    EXPECT_EQ(m_test.insertStep(m_test.createStep(L"KvTellStep"), 600, false, false, false), 3);
    EXPECT_EQ(lastBatchStep->valueHolder()->toInt(), 4);
    EXPECT_EQ(fifth->getScope(0)->field().toInt(), 7);

    m_test.steps()[6]->setMarked(true); // step 7 is the one `fifth` is taken on
    m_test.removeMarkedSteps();
    // This reference is used again after the next removal. It stays good because the data step is
    // not removable and keeps its vector.
    std::vector<KvCoefficientPtr>& results = *m_test.findDataStep()->dataCoefficients();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], range);
    // The second insertion had moved the end to 8. Step 7 lay inside the range, so the range
    // shrinks by one; losing its first step, below, drops the coefficient altogether.
    EXPECT_EQ(range->getScope(1)->field().toInt(), 7);

    m_test.steps()[1]->setMarked(true); // step 2, where `range` begins
    m_test.removeMarkedSteps();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(lastBatchStep->valueHolder()->toInt(), 3);
    EXPECT_EQ(shape(), L"PreTest:0 Tell:0 Tell:0 Tell:0 Tell:0 Tell:0 Data:0 PostTest:0");
}

TEST_F(StepListTest, ElseIsOfferedOnlyInsideAnOpenIf) {
    build({{L"PreTest"}, {L"If"}, {L"Tell", 1}, {L"Else"}, {L"Tell", 1}, {L"Tell"}, {L"If"}, {L"If", 1},
           {L"Tell", 2}, {L"Data"}, {L"PostTest"}});
    // Each index is the place where an Else would go. Places 2 and 3 follow the If at 1 and its
    // body, while 4 and 5 come after the Else that already ended it. From 7 on the If at 6 is
    // open. Places outside the list, 12 and -1, answer false.
    const std::pair<std::int32_t, bool> cases[] = {
        {0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {5, false}, {6, false},
        {7, true},  {8, true},  {9, true}, {12, false}, {-1, false},
    };
    for (const auto& [index, offered] : cases)
        EXPECT_EQ(m_test.elseAllowedAt(index), offered) << "at " << index;

    bool isComment = false;
    bool adjacent = false;
    m_test.precedingBlockHead(9, isComment, adjacent);
    EXPECT_FALSE(isComment);
    EXPECT_FALSE(adjacent);
    m_test.precedingBlockHead(8, isComment, adjacent);
    EXPECT_TRUE(adjacent);
}

TEST_F(StepListTest, FactoryAndLookups) {
    EXPECT_EQ(StepTypeNames().size(), 48u);
    EXPECT_FALSE(m_test.createStep(L"kvtellstep"));
    EXPECT_FALSE(m_test.createStep(L"KvNoSuchStep"));
    EXPECT_FALSE(m_test.createStep(L"KvPauseStep")) << "a known type whose class is not installed";
    EXPECT_FALSE(RegisterStepMaker(L"KvNoSuchStep", &MakeFake<0>));

    EXPECT_EQ(m_test.dataStepIndex(), KvTest::kNoDataStep);
    EXPECT_EQ(m_test.findDataStep(), nullptr);
    build(kNewTest);
    EXPECT_EQ(m_test.dataStepIndex(), 1);
    EXPECT_FALSE(m_test.getSelectedStep());
    m_test.selectStep(2);
    // Index 7 is past the three steps, so this call leaves the selection on index 2.
    m_test.selectStep(7);
    EXPECT_EQ(m_test.getSelectedStep(), m_test.steps()[2]);
    EXPECT_TRUE(m_test.stepExpanded());
    m_test.collapseSteps(true);
    EXPECT_FALSE(m_test.stepExpanded());
    EXPECT_EQ(m_test.getSelectedStep(), m_test.steps()[2]);
    EXPECT_EQ(m_poster.posted.back(), L"CollapseStep||||");
}

} // namespace

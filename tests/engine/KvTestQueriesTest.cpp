/*
 * Checks the questions KvTest answers from its step list and its runs, such as load direction,
 * flags, batch completion, enclosing cycles and range validity, and then a few run and controller
 * actions. Most tests are tables: each case loads a program of fake steps, asks one question and
 * prints the case name on failure. Direct questions go to the fixture's own m_test, while those
 * that depend on the current test use the global gKvTestPtr. Notices and controller commands are
 * read back from recording members of the base fixture.
 */
#include "CurrentTestQueries.h"
#include "FakeQuerySteps.h"
#include "LoadsSettings.h"
#include "LocalDaySupport.h"
#include "PasswordHash.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StepPtr = SmartCountedPtr<FakeQueryStep>;

class KvTestQueriesTest : public EngineSeamTest {
protected:
    // Replaces the whole program and numbers the steps from 1. Runs are left alone, so a test that
    // needs none has to clear them itself.
    void program(const std::vector<StepPtr>& steps) {
        m_test.steps().clear();
        for (const StepPtr& step : steps) {
            m_test.steps().push_back(step);
            step->setStepNo(static_cast<std::int32_t>(m_test.steps().size()));
        }
    }
    KvRunPtr addRun(std::int32_t runNo, const wchar_t* batch) {
        const KvRunPtr run = makeRun();
        run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
        run->setRunNo(runNo);
        // A null batch leaves the run without a batch coefficient, which differs from an empty
        // batch name. Passing true creates the coefficient when it is missing.
        if (batch)
            run->getMaterialBatchCoefficient(true)->valueHolder()->fromWideString(batch);
        m_test.runs().push_back(run);
        return run;
    }

    KvTest m_test;
};

const std::pair<const wchar_t*, const wchar_t*> kCollect{L"CoefCollectData", L"Yes"};
const std::pair<const wchar_t*, const wchar_t*> kNoCollect{L"CoefCollectData", L"No"};

// Pull answers +1 and push -1. Pass 1 takes the first deciding motion step that collects data;
// pass 2 takes a collecting hold and looks back for the nearest motion. When neither finds
// anything the answer is +1.
TEST_F(KvTestQueriesTest, LoadDirectionInItsTwoPasses) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, bool>> steps; // kind, collects data
        std::int32_t direction;
    };
    // The first row collects on a push and still gives +1, because three steps are too few to be
    // examined. In the row with the earlier hold, pass 2 alone would find the push and give -1,
    // but the collecting PullToBreak settles it in pass 1.
    const std::vector<Case> cases{
        {"three steps whatever they are", {{L"PreTest", false}, {L"PushToLoad", true}, {L"PostTest", false}}, +1},
        {"pull to IO does not decide, then push",
         {{L"PreTest", false}, {L"PullToIO", true}, {L"PushToLoad", true}, {L"PostTest", false}}, -1},
        {"push to IO decides", {{L"PreTest", false}, {L"PushToIO", true}, {L"Data", false}, {L"PostTest", false}}, -1},
        {"pass 1 wins over the earlier hold",
         {{L"PreTest", false}, {L"PushToLoad", false}, {L"HoldLoad", true}, {L"PullToBreak", true}, {L"PostTest", false}},
         +1},
        {"the hold takes the nearest motion before it",
         {{L"PullToLoad", false}, {L"PushToDistance", false}, {L"HoldDistance", true}, {L"PostTest", false}}, -1},
        {"the nearest motion is a pull",
         {{L"PushToLoad", false}, {L"PullToDistance", false}, {L"HoldLoad", true}, {L"PostTest", false}}, +1},
        {"a hold first answers pull", {{L"HoldLoad", true}, {L"PushToLoad", false}, {L"Data", false}, {L"PostTest", false}}, +1},
        {"a hold without motion before it",
         {{L"PreTest", false}, {L"Tell", false}, {L"HoldLoad", true}, {L"PushToLoad", false}}, +1},
        {"nothing collects", {{L"PreTest", false}, {L"PushToLoad", false}, {L"Data", false}, {L"PostTest", false}}, +1},
    };
    for (const Case& c : cases) {
        std::vector<StepPtr> steps;
        for (const auto& [kind, collects] : c.steps)
            steps.push_back(MakeStep(kind, {collects ? kCollect : kNoCollect}));
        program(steps);
        EXPECT_EQ(m_test.loadDirection(), c.direction) << c.name;
    }

    // Only "Yes" collects here; a template asks its tension-or-compression choice.
    const auto withPass1 = [this](const StepPtr& deciding) {
        // Puts the step in question second of four, so the program is long enough for the passes
        // to look at it.
        program({MakeStep(L"PreTest"), deciding, MakeStep(L"Data"), MakeStep(L"PostTest")});
        return m_test.loadDirection();
    };
    // A collecting push would give -1 here; +1 shows that CollectNoGraph does not count as
    // collecting and the default is used.
    EXPECT_EQ(withPass1(MakeStep(L"PushToLoad", {{L"CoefCollectData", L"CollectNoGraph"}})), +1);
    EXPECT_EQ(withPass1(MakeStep(L"GenericTestLoadTemplate", {kCollect, {L"CoefTensionOrCompression", L"Compression"}})),
              -1);
    EXPECT_EQ(withPass1(MakeStep(L"GenericTestCycleTemplate", {kCollect, {L"CoefTensionOrCompression", L"Tension"}})),
              +1);
}

// Without a current test the direction is 0, a third answer beside +1 and -1. With one, the
// queries follow gKvTestPtr and not the fixture's m_test.
TEST_F(KvTestQueriesTest, TheCoefficientsAndTheSeamsAnswerTheCurrentTestsDirection) {
    CurrentTestQueries queries;
    EXPECT_EQ(queries.loadDirection(), 0) << "no test";
    EXPECT_FALSE(queries.isCurrentTestInHeightMode());
    gKvTestPtr = KvTestPtr(new KvTest);
    for (const StepPtr& step : {MakeStep(L"PreTest", {{L"CoefHeightMode", L"Yes"}}), MakeStep(L"PushToLoad", {kCollect}),
                                MakeStep(L"Data"), MakeStep(L"PostTest")})
        gKvTestPtr->steps().push_back(step);
    EXPECT_EQ(queries.loadDirection(), -1);
    EXPECT_TRUE(queries.isCurrentTestInHeightMode());
}

// Height mode needs a PreTest or PreTestSpring as the first step. Returning home has two sources:
// the post-test's auto-return choice, or a PushToHome step even when that choice is No.
TEST_F(KvTestQueriesTest, FlagsOfTheFirstAndLastSteps) {
    struct Case {
        const char* name;
        std::vector<StepPtr> steps;
        // nonFatal is the inverse of its coefficient: the text No makes it true, while Yes or a
        // missing coefficient leaves it false.
        bool heightMode, locked, nonFatal, returnsHome;
    };
    const std::vector<Case> cases{
        {"no steps", {}, false, false, false, false},
        {"pre-test with every flag",
         {MakeStep(L"PreTest", {{L"CoefHeightMode", L"Yes"}, {L"CoefLockTest", L"Yes"}, {L"CoefExceptionsAreFatal", L"No"}}),
          MakeStep(L"PostTest", {{L"CoefAutoReturn", L"Yes"}})},
         true, true, true, true},
        {"texts compare exactly",
         {MakeStep(L"PreTest", {{L"CoefHeightMode", L"yes"}, {L"CoefLockTest", L"Yes "}, {L"CoefExceptionsAreFatal", L"Yes"}}),
          MakeStep(L"PostTest", {{L"CoefAutoReturn", L"No"}})},
         false, false, false, false},
        {"spring pre-test in height mode", {MakeStep(L"PreTestSpring", {{L"CoefHeightMode", L"Yes"}})}, true, false, false,
         false},
        {"another first step is never in height mode", {MakeStep(L"Tell", {{L"CoefHeightMode", L"Yes"}})}, false, false,
         false, false},
        {"a push-to-home step returns home",
         {MakeStep(L"PreTest"), MakeStep(L"PushToHome"), MakeStep(L"PostTest", {{L"CoefAutoReturn", L"No"}})}, false,
         false, false, true},
    };
    for (const Case& c : cases) {
        program(c.steps);
        EXPECT_EQ(m_test.isHeightMode(), c.heightMode) << c.name;
        EXPECT_EQ(m_test.isLocked(), c.locked) << c.name;
        EXPECT_EQ(m_test.areExceptionsNonFatal(), c.nonFatal) << c.name;
        EXPECT_EQ(m_test.returnsHome(), c.returnsHome) << c.name;
    }
}

// Completion depends on run numbers and not on how many runs exist: one run of the pre-test's
// batch numbered at or above the batch size is enough.
TEST_F(KvTestQueriesTest, BatchCompletesWithARunNumberedAtLeastItsSize) {
    struct Case {
        const char* name;
        const wchar_t* batchSize;
        std::vector<std::pair<std::int32_t, const wchar_t*>> runs;
        bool complete;
    };
    // Each failing row fails for one reason. Run 6 of b1 is past size 5 and misses only by the
    // case of its name; in the other-batch row, run 5 belongs to B2 and B1 only reaches 2.
    const std::vector<Case> cases{
        {"size 0 never completes", L"0", {{1, L"B1"}, {7, L"B1"}}, false},
        {"run 5 of 5 although runs 1 to 4 were deleted", L"5", {{5, L"B1"}}, true},
        {"run 4 of 5", L"5", {{1, L"B1"}, {4, L"B1"}}, false},
        {"run 5 of another batch", L"5", {{5, L"B2"}, {2, L"B1"}}, false},
        {"batch names compare exactly", L"5", {{6, L"b1"}}, false},
    };
    for (const Case& c : cases) {
        m_test.runs().clear();
        program({MakeStep(L"PreTest", {{L"CoefMaterialBatch", L"B1"}, {L"CoefMaterialBatchSize", c.batchSize}})});
        for (const auto& [runNo, batch] : c.runs)
            addRun(runNo, batch);
        EXPECT_TRUE(m_test.hasMaterialBatch()) << c.name;
        EXPECT_EQ(m_test.isBatchComplete(), c.complete) << c.name;
    }

    // Asking gives every run a batch coefficient, also after the answer was found.
    m_test.runs().clear();
    program({MakeStep(L"PreTest", {{L"CoefMaterialBatch", L"B1"}, {L"CoefMaterialBatchSize", L"1"}})});
    // This run alone completes the batch of size 1, so the next one shows whether the loop goes on
    // after the answer is known.
    addRun(1, L"B1");
    const KvRunPtr bare = addRun(2, nullptr);
    // Passing false looks without creating, so the check itself does not add the coefficient it is
    // testing for.
    ASSERT_FALSE(bare->getMaterialBatchCoefficient(false));
    EXPECT_TRUE(m_test.isBatchComplete());
    ASSERT_TRUE(bare->getMaterialBatchCoefficient(false));
    EXPECT_EQ(bare->getMaterialBatchName(), L"");

    // The runs are kept. The second now has an empty batch name and number 2, which would match an
    // empty batch of size 1, so the false answer comes from the batch being undefined.
    program({MakeStep(L"PreTest", {{L"CoefMaterialBatch", L""}, {L"CoefMaterialBatchSize", L"1"}})});
    EXPECT_FALSE(m_test.hasMaterialBatch()) << "an empty batch is undefined";
    EXPECT_FALSE(m_test.isBatchComplete());
    program({MakeStep(L"Tell")});
    EXPECT_FALSE(m_test.hasMaterialBatch()) << "no pre-test step";
}

// The index counts from 0 and gives an empty pointer on both sides of the range. Run numbers need
// not be unique, and both runs carry 3 here.
TEST_F(KvTestQueriesTest, RunsByIndexAndByNumber) {
    const KvRunPtr first = addRun(3, nullptr);
    const KvRunPtr second = addRun(3, nullptr);
    EXPECT_EQ(m_test.getRun(1), second);
    EXPECT_FALSE(m_test.getRun(-1));
    EXPECT_FALSE(m_test.getRun(2));
    EXPECT_EQ(m_test.findRunByNumber(3), first) << "the first with the number";
    EXPECT_FALSE(m_test.findRunByNumber(4));
}

TEST_F(KvTestQueriesTest, EnclosingCycles) {
    // Steps 1..7: pre-test, pull, pull, count cycle from step 3 (5 cycles), tell, while-true from step 5,
    // post-test.
    program({MakeStep(L"PreTest"), MakeStep(L"PullToLoad"), MakeStep(L"PullToLoad"),
             MakeStep(L"CycleForNumber", {{L"CoefStartingStep", L"3"}, {L"CoefNumberOfCycles", L"5"}}), MakeStep(L"Tell"),
             MakeStep(L"CycleWhileTrue", {{L"CoefStartingStep", L"5"}}), MakeStep(L"PostTest")});
    struct Case {
        std::int32_t index;
        bool inside;
        std::int32_t cycles;
    };
    // Indexes count from 0 while starting steps count from 1. The count cycle from step 3 sits at
    // step 4 and covers indexes 2 and 3, its own step included. The while-true cycle covers 4 and
    // 5 and reports 10000, since it has no count of its own.
    for (const Case c : {Case{1, false, -1}, Case{2, true, 5}, Case{3, true, 5}, Case{4, true, 10000}, Case{5, true, 10000},
                         Case{6, false, -1}, Case{7, false, -1}, Case{-1, false, -1}}) {
        // Starts from a value no case expects, so a call that leaves the output unwritten shows
        // up, also when the step is outside every cycle.
        std::int32_t cycles = 99;
        EXPECT_EQ(m_test.findEnclosingCycle(c.index, cycles), c.inside) << "index " << c.index;
        EXPECT_EQ(cycles, c.cycles) << "index " << c.index;
    }

    // A duration cycle has no count; an unset start encloses everything before it; an unset count stays -1.
    program({MakeStep(L"PreTest"), MakeStep(L"CycleForDuration", {{L"CoefStartingStep", L"2"}}),
             MakeStep(L"CycleForNumber", {{L"CoefStartingStep", L""}, {L"CoefNumberOfCycles", L""}})});
    std::int32_t cycles = 0;
    // Index 1 is the duration cycle's own step, which its start of 2 includes. Index 0 lies before
    // that start.
    EXPECT_TRUE(m_test.findEnclosingCycle(1, cycles));
    EXPECT_EQ(cycles, -1);
    EXPECT_TRUE(m_test.findEnclosingCycle(0, cycles)) << "the unset start of the later cycle";
    EXPECT_EQ(cycles, -1);
}

// The search does not look for the lowest free name. The results fit a start at the number of
// calculation steps: with Var2 and Var3 taken by two steps it tries 2, then 3, and returns Var4.
TEST_F(KvTestQueriesTest, NextVariableNameSkipsTakenNames) {
    const auto calc = [](const wchar_t* name) { return MakeStep(L"Calc", {{L"CoefVariableName", name}}); };
    gKvTestPtr = KvTestPtr(new KvTest);
    EXPECT_EQ(gKvTestPtr->nextVariableName(), L"") << "no data step";
    struct Case {
        std::vector<StepPtr> calcs;
        const wchar_t* name;
    };
    // The last row shows that names compare by case: var2 does not block Var2.
    const std::vector<Case> cases{
        {{}, L"Var0"},
        {{calc(L"Var2"), calc(L"Var3")}, L"Var4"},
        {{calc(L"Var1"), calc(L"Var0")}, L"Var2"},
        {{calc(L"var2"), calc(L"X")}, L"Var2"},
    };
    for (const Case& c : cases) {
        // The data step is required, because without one the name comes back empty, as checked
        // above.
        gKvTestPtr->steps() = {MakeStep(L"PreTest"), MakeStep(L"Data")};
        for (const StepPtr& step : c.calcs)
            gKvTestPtr->steps().push_back(step);
        EXPECT_EQ(gKvTestPtr->nextVariableName(), c.name);
    }
    // Keeps the object alive after the global pointer is reset, so the exception comes from the
    // missing current test and not from a destroyed object.
    const KvTestPtr current = gKvTestPtr;
    gKvTestPtr.reset();
    EXPECT_THROW(current->nextVariableName(), BaseException) << "asks the current test";
}

// A range must end after it starts, and two ranges must be apart or have the earlier step's range
// enclose the later one's. Sharing one step, as 2 to 4 and 4 to 6 do, is already an overlap.
TEST_F(KvTestQueriesTest, OverallValidationOfStepRanges) {
    using Range = KvTestStep::StepRange;
    const auto spanning = [](const std::wstring& kind, std::int32_t from, std::int32_t to) {
        StepPtr step = MakeStep(kind);
        // The range is set directly, independent of the step's position, so a program of two steps
        // can carry ranges up to 8.
        step->range = Range{from, to, 1, 0, 0, 255};
        return step;
    };
    struct Case {
        const char* name;
        std::vector<StepPtr> steps;
        bool valid;
    };
    // A loop step follows another rule: a cycle must not start before the loop does, though the
    // loop's range may enclose an earlier cycle. In the last row the cycle starts at 5, too early
    // for the loop from 6 but fine for the later one from 4, and that one counts.
    const std::vector<Case> cases{
        {"no ranges", {MakeStep(L"PreTest"), MakeStep(L"PostTest")}, true},
        {"a cycle inside the batch range", {spanning(L"PreTest", 1, 6), spanning(L"CycleForNumber", 2, 4)}, true},
        {"two cycles sharing a step", {spanning(L"CycleForNumber", 2, 4), spanning(L"CycleWhileTrue", 4, 6)}, false},
        {"apart", {spanning(L"CycleForNumber", 2, 3), spanning(L"CycleWhileTrue", 4, 6)}, true},
        {"a later range enclosing an earlier one", {spanning(L"CycleForNumber", 3, 4), spanning(L"CycleWhileTrue", 2, 6)},
         false},
        {"an empty range", {spanning(L"CycleForNumber", 3, 3)}, false},
        {"a cycle before the loop's start", {spanning(L"CycleForNumber", 2, 3), spanning(L"LoopTest", 4, 8)}, false},
        {"a cycle after the loop's start", {spanning(L"CycleForNumber", 5, 6), spanning(L"LoopTest", 4, 8)}, true},
        {"the last loop step's start holds",
         {spanning(L"LoopTest", 6, 8), spanning(L"CycleForNumber", 5, 6), spanning(L"LoopTest", 4, 8)}, true},
    };
    for (const Case& c : cases) {
        program(c.steps);
        EXPECT_EQ(m_test.validateOverall(), c.valid) << c.name;
    }
    // Ranges aside, a single step that reports itself invalid fails the whole program.
    StepPtr invalid = MakeStep(L"Tell");
    invalid->valid = false;
    program({MakeStep(L"PreTest"), invalid});
    EXPECT_FALSE(m_test.validateOverall()) << "an invalid step";
}

// A visible() value of 1 marks a hidden row here, despite the name. The first three runs are
// ordinary selected ones, the next two are collapsed batch summaries, and the last is hidden from
// the start.
TEST_F(KvTestQueriesTest, HidingSelectedRunsSparesBatchSummaries) {
    std::vector<KvRunPtr> runs;
    for (std::int32_t n = 1; n <= 6; ++n)
        runs.push_back(addRun(n, nullptr));
    runs[0]->setSelected(1);
    runs[1]->setMultiSelected(1);
    runs[2]->setSelected(1);
    runs[3]->setCollapsed(1);
    runs[3]->setSelected(1);
    runs[4]->setCollapsed(1);
    runs[4]->setMultiSelected(1);
    runs[5]->setVisible(1);
    runs[5]->setSelected(1);
    m_test.hideSelectedRuns();

    const std::wstring summary = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"CannotHideBatchSummary"));
    const std::wstring hidden = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"NumRowsHidden"));
    // Two summaries are selected but the refusal appears once. The count is 3, so the run that was
    // already hidden is not included.
    EXPECT_EQ(m_desktop.notices, (std::vector<std::wstring>{summary + L"@3", L"3 " + hidden + L"@3"}));
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(runs[index]->visible(), 1) << index;
        EXPECT_FALSE(runs[index]->isAnySelected()) << index;
    }
    EXPECT_EQ(runs[3]->visible(), 0);
    EXPECT_TRUE(runs[5]->isSelected()) << "already hidden: unchanged";

    m_desktop.notices.clear();
    // Hidden runs lost their selection and the summaries kept theirs, so a second call repeats the
    // refusal and has no count to report.
    m_test.hideSelectedRuns();
    EXPECT_EQ(m_desktop.notices, std::vector<std::wstring>{summary + L"@3"}) << "nothing more to hide";
}

TEST_F(KvTestQueriesTest, DeletionNoteAndFailedRunMark) {
    // The strength is a static setting shared by the process, which is why it is put back once the
    // user part is done.
    PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
    ZendalSecurityManager users;
    // Declared after the manager it points to, so it is destroyed first and the seam does not
    // outlive its object.
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped useUsers(&users);
    const ZendalSecurityManager::UserPtr user = users.findUser(ZendalDataGuid(L"User1"));
    ASSERT_TRUE(user);
    user->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Ann Operator");
    users.setCurrentUser(user);
    EXPECT_EQ(CurrentUserName(), L"Ann Operator");

    const KvRunPtr plain = addRun(1, nullptr);
    const KvRunPtr commented = addRun(2, nullptr);
    commented->coefficients().push_back(ValueCoefficient(L"CoefComment", L"fine"));
    const std::size_t held = plain->coefficients().size();
    // A fixed clock makes the note predictable. Day 16 cannot be a month, so the two date orders
    // cannot be confused.
    MomentClock december16(LocalNoon(2026, 12, 16));
    const ZendalInstanceSeam<StoredTimeClock>::Scoped useClock(&december16);
    DateModeSource dates;
    const ZendalInstanceSeam<DisplayFormatSource>::Scoped useDates(&dates);
    const std::pair<const wchar_t*, const wchar_t*> modes[] = {
        {L"DateEnglish", L"Deleted by Ann Operator on 12/16/2026"},
        {L"DateEuropean", L"Deleted by Ann Operator on 16/12/2026"},
    };
    // Both rounds use the same two runs. A run without a comment gets no new coefficient and the
    // text only comes back in note; a run with one has its comment overwritten, first fine and
    // then the note of the round before.
    for (const auto& [mode, expected] : modes) {
        dates.mode = mode;
        std::wstring note;
        m_test.markRunDeleted(0, note);
        EXPECT_EQ(note, expected);
        EXPECT_EQ(plain->coefficients().size(), held);
        m_test.markRunDeleted(1, note);
        EXPECT_EQ(commented->findCoefficientById(L"CoefComment")->valueHolder()->toWideString(), expected);
    }
    PasswordHash::setStrength(PasswordHash::Strength::kInteractive);

    const KvRunPtr run = addRun(3, nullptr);
    const KvCoefficientPtr older = ValueCoefficient(L"CoefPassFailCoefficient", L"Pass");
    const KvCoefficientPtr newest = ValueCoefficient(L"CoefPassFailCoefficient", L"Pass");
    run->coefficients().push_back(older);
    run->coefficients().push_back(newest);
    // A mark of 0 changes nothing, while 2 writes the fail phrase. With two pass-fail coefficients
    // the one added last is written and the older keeps its text.
    run->markPassFail(0);
    EXPECT_EQ(newest->valueHolder()->toWideString(), L"Pass");
    run->markPassFail(2);
    EXPECT_EQ(newest->valueHolder()->toWideString(),
              ZendiTextManager::instance().phraseText(ZendalDataGuid(L"ToleranceFail")));
    EXPECT_EQ(older->valueHolder()->toWideString(), L"Pass");
}

TEST_F(KvTestQueriesTest, GripLoadHeartbeatAndJoystickOff) {
    LoadsSettings settings;
    // A missing GripLoad field is an error and not a load of zero.
    EXPECT_THROW(GripLoadOf(settings), BaseException);
    settings.addField(L"GripLoad", L"12.5", 1);
    EXPECT_DOUBLE_EQ(GripLoadOf(settings), 12.5);

    SendHeartbeat();
    SendJoystickDisable();
    using Sent = ControllerCommandSink::SentCommand;
    // Compares the complete list, so the order of the two commands matters and an extra one would
    // fail the test.
    EXPECT_EQ(m_commands.sent(), (std::vector<Sent>{{1032, 0, 0, 0}, {1052, 0, 0, 0}}));
}

} // namespace

/*
 * Exercises the behaviour a test step has before any concrete step adds its own: section layout,
 * error and exception state, the timed default action, resets, and how coefficients are looked up
 * and changed. Most tests build a step, call one method and compare the step's public flags with a
 * table of cases. Errors are also checked through the log lines they leave, and ending a motion
 * through the controller codes it sends. Only the test of raised exceptions needs a current test
 * in the global gKvTestPtr, because that decision depends on the first step of the whole test.
 */
#include "RunEngineSupport.h"

#include "ZendalDataUnicodeString.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A step whose editor layout the test sets: rows per section, which sections have a header, and one
// coefficient per cell.
class SectionStep : public KvTestStep {
public:
    // The section count is simply the size of rows, so a test changes the layout by assigning that
    // one vector.
    std::int32_t sectionCount() const override { return static_cast<std::int32_t>(rows.size()); }
    std::int32_t rowCount(std::int32_t section) const override { return rows[static_cast<std::size_t>(section)]; }
    // headers may be shorter than rows, or left empty; a section without an entry has no header.
    bool hasSectionHeader(std::int32_t section) const override {
        return section < static_cast<std::int32_t>(headers.size()) && headers[static_cast<std::size_t>(section)];
    }
    // Cells map onto the flat input list section by section. With rows {2, 1, 1}, section 2 row 0
    // skips 2 + 1 cells and lands on index 3. The last argument is ignored, since a row here holds
    // one coefficient.
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t) const override {
        std::size_t index = 0;
        for (std::int32_t s = 0; s < section; ++s)
            index += static_cast<std::size_t>(rows[static_cast<std::size_t>(s)]);
        index += static_cast<std::size_t>(row);
        // The section is tested before rowCount() indexes rows with it. The size test covers
        // layouts with more cells than coefficients added, such as the height cases, which add
        // none; those cells answer an empty pointer.
        if (section >= sectionCount() || row >= rowCount(section) || index >= inputCoefficients().size())
            return {};
        return inputCoefficients()[index];
    }

    // Row count of each section; its length is also the number of sections.
    std::vector<std::int32_t> rows;
    std::vector<bool> headers;
};

class StepBaseTest : public RunEngineTest {};

// In the second and third cases the layout is the same and only the flag differs, so 215 - 102 =
// 113 is what the three rows of the collapsed second section add. The last case gives no bits at
// all, and its 70 comes without any row being expanded.
TEST_F(StepBaseTest, ContentHeightCountsHeadersAndExpandedRows) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> rows;
        std::vector<bool> headers;
        std::vector<bool> expanded;
        bool allExpanded;
        std::int32_t height;
    } cases[] = {
        {"no sections", {}, {}, {}, false, 0},
        {"first expanded, second headed and collapsed", {2, 3}, {false, true}, {true, false}, false, 102},
        {"all expanded overrides the bits", {2, 3}, {false, true}, {true, false}, true, 215},
        {"bits missing read as collapsed", {1, 1, 1}, {true, true, true}, {}, false, 70},
    };
    for (const Case& c : cases) {
        SectionStep step;
        step.rows = c.rows;
        step.headers = c.headers;
        // The stored bits stay as given even when everything is shown expanded; the flag passed to
        // contentHeight() overrides them for that call only.
        step.setSectionExpandedBits(c.expanded);
        EXPECT_EQ(step.contentHeight(c.allExpanded), c.height) << c.name;
    }
}

// A section number past the end does not pad the list up to that number. The new bit is appended
// at the next free place, so its index can differ from the number that was passed.
TEST_F(StepBaseTest, SectionBitsAppendBeyondTheStoredCount) {
    KvTestStep step;
    step.setSectionExpanded(0, true);
    step.setSectionExpanded(1, false);
    // Two bits are stored at this point, so section 5 lands at index 2, and asking for section 5
    // afterwards still answers false.
    step.setSectionExpanded(5, true);
    EXPECT_EQ(step.sectionExpandedBits(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(step.isSectionExpanded(5));
    EXPECT_TRUE(step.isSectionExpanded(2));
    step.toggleSectionExpanded(0);
    // Toggling a section that has no bit appends a collapsed one, not an expanded one: three bits
    // become four and the last is false.
    step.toggleSectionExpanded(7);
    EXPECT_EQ(step.sectionExpandedBits(), (std::vector<bool>{false, false, true, false}));
    // A negative section reads as collapsed, like one past the end.
    EXPECT_FALSE(step.isSectionExpanded(-1));
}

TEST_F(StepBaseTest, SetErrorLogsRealErrorsAndAlwaysRewritesTheText) {
    struct Case {
        std::int32_t stepNo;
        bool isError;
        const wchar_t* text;
        const wchar_t* errorText;
        const wchar_t* logLine;
    } cases[] = {
        {3, true, L"Load limit", L"At step #3 Load limit",
         L"TEST STEP ERROR #3: Load limit; 1; in \"Motion.cpp\" at line 42\n"},
        {-1, true, L"x", L"At step #-1 x", L"TEST STEP ERROR #-1: x; 1; in \"Motion.cpp\" at line 42\n"},
        {4, false, L"all clear", L"At step #4 all clear", nullptr},
    };
    for (const Case& c : cases) {
        m_log.lines.clear();
        KvTestStep step;
        step.setStepNo(c.stepNo);
        // Both flags are seeded so that a call which left them alone would be noticed: m_failed
        // starts as the opposite of the expected answer.
        step.m_failed = !c.isError;
        step.m_nonFatalException = true;
        step.setError(c.isError, c.text, "Motion.cpp", 42);
        EXPECT_EQ(step.m_failed, c.isError) << c.errorText;
        EXPECT_EQ(step.m_errorText, c.errorText);
        // Only a real error takes the non-fatal exception back.
        EXPECT_EQ(step.m_nonFatalException, !c.isError);
        // A null logLine means that nothing may be logged. The error text is set in that case too,
        // so text and log have to be checked separately.
        EXPECT_EQ(m_log.lines, c.logLine ? std::vector<std::wstring>{c.logLine} : std::vector<std::wstring>{});
    }
}

// An exception is non-fatal only if a current test exists and its first step holds
// CoefExceptionsAreFatal with the value No. A missing setting or a missing test both fall back to
// fatal, which logs the same form of line as setError().
TEST_F(StepBaseTest, RaiseExceptionIsNonFatalOnlyWhenTheFirstStepSaysSo) {
    struct Case {
        const char* name;
        bool hasTest;
        const wchar_t* fatal;
        bool failed;
        bool nonFatal;
    } cases[] = {
        {"exceptions not fatal", true, L"No", false, true},
        {"exceptions fatal", true, L"Yes", true, false},
        {"no setting", true, nullptr, true, false},
        {"no current test", false, L"No", true, false},
    };
    for (const Case& c : cases) {
        m_log.lines.clear();
        // The current test is global and would otherwise carry over from the previous case, which
        // matters for the case that expects none.
        gKvTestPtr.reset();
        const auto preTest = MakeStep(L"PreTest");
        // In the case without a current test the setting is still put on preTest, but that step
        // belongs to no test, so its No has no effect.
        if (c.fatal)
            preTest->inputCoefficients().push_back(ValueCoefficient(L"CoefExceptionsAreFatal", c.fatal));
        const auto motion = MakeStep(L"PullToLoad");
        motion->setStepNo(2);
        if (c.hasTest) {
            gKvTestPtr = MakeCounted<KvTest>();
            gKvTestPtr->steps() = {preTest, motion};
        }
        // Seeded as failed, so the non-fatal case proves that raiseException() clears the flag and
        // does not merely leave it unset.
        motion->m_failed = true;
        motion->raiseException(true, L"Target not reached", "Load.cpp", 7);
        EXPECT_EQ(motion->m_failed, c.failed) << c.name;
        EXPECT_EQ(motion->m_nonFatalException, c.nonFatal) << c.name;
        // An ASSERT, because the next check reads element 0 and must not run on an empty log.
        ASSERT_EQ(m_log.lines.size(), 1u) << c.name;
        EXPECT_EQ(m_log.lines[0], c.nonFatal ? L"TEST STEP NON FATAL EXCEPTION: KvPullToLoadStep: Target not reached; in "
                                               L"\"Load.cpp\" at line 7\n"
                                             : L"TEST STEP ERROR #2: Target not reached; 1; in \"Load.cpp\" at line 7\n")
            << c.name;
    }
}

// The order of the codes is part of the check: 1004 appears only when asked for, and just before
// the closing 1022. takeCodes() also empties the record, so the second expectation sees the second
// group alone.
TEST_F(StepBaseTest, EndMotionSendsOneGroupWithStopNowOnlyWhenAsked) {
    KvTestStep::endMotion(false);
    EXPECT_EQ(takeCodes(), (std::vector<std::int32_t>{1021, 1001, 1024, 1022}));
    KvTestStep::endMotion(true);
    EXPECT_EQ(takeCodes(), (std::vector<std::int32_t>{1021, 1001, 1024, 1004, 1022}));
    // Sent once more and not taken, so that the full commands can be examined: each carries zeros
    // beside its code.
    KvTestStep::endMotion(true);
    for (const ControllerCommandSink::SentCommand& sent : m_commands.sent())
        EXPECT_EQ(sent, (ControllerCommandSink::SentCommand{sent.m_code, 0, 0, 0}));
}

// The action answers true while it is still running. The first call starts the clock, 999 ms later
// it is still running, and at 1000 ms it ends and swaps m_started for m_done.
TEST_F(StepBaseTest, BaseRunActionTakesOneSecondOnTheClock) {
    KvTestStep step;
    KvRunStatus status;
    EXPECT_TRUE(step.doRunAction(status));
    EXPECT_TRUE(step.m_started);
    advanceClock(999);
    EXPECT_TRUE(step.doRunAction(status));
    advanceClock(1);
    EXPECT_FALSE(step.doRunAction(status));
    EXPECT_TRUE(step.m_done);
    EXPECT_FALSE(step.m_started);
    advanceClock(5000);
    // A finished step stays finished however much time passes; only a reset lets the action start
    // again.
    EXPECT_FALSE(step.doRunAction(status));
    EXPECT_EQ(status, KvRunStatus());
    step.reset();
    EXPECT_TRUE(step.doRunAction(status));
}

// The three resets clear the same run flags and differ only in the replay index, which a jump
// keeps. Holding them as member pointers lets one loop check them all.
TEST_F(StepBaseTest, ResetsBringTheStepBackToIdle) {
    struct Case {
        const char* name;
        void (KvTestStep::*reset)();
        std::int32_t replayIndex;
    } cases[] = {
        {"reset", &KvTestStep::reset, 0},
        {"jump keeps the replay index", &KvTestStep::resetForJump, 17},
        {"loop", &KvTestStep::resetForLoop, 0},
    };
    for (const Case& c : cases) {
        KvTestStep step;
        step.setWaitsForSamplesDefault(true);
        step.m_done = step.m_started = step.m_failed = step.m_nonFatalException = true;
        // Any non-zero value will do; it shows whether the reset cleared the index or kept it.
        step.m_replayIndex = 17;
        (step.*c.reset)();
        EXPECT_FALSE(step.m_done || step.m_started || step.m_failed || step.m_nonFatalException) << c.name;
        EXPECT_TRUE(step.waitsForSamples()) << c.name;
        EXPECT_EQ(step.m_replayIndex, c.replayIndex) << c.name;
    }
    // A step whose jump reset is the full reset.
    class FullReset : public KvTestStep {
    public:
        // A derived step can widen the jump reset. The replay index of 5 then goes to 0, where the
        // base version would have kept it.
        void resetForJump() override { reset(); }
    } full;
    full.m_replayIndex = 5;
    full.m_done = true;
    full.resetForJump();
    EXPECT_EQ(full.m_replayIndex, 0);
    EXPECT_FALSE(full.m_done);

    KvTestStep step;
    step.m_started = true;
    // The batch action completes at once, with no clock involved, and also ends a run that had
    // already started.
    EXPECT_TRUE(step.batchAction());
    EXPECT_TRUE(step.m_done);
    EXPECT_FALSE(step.m_started);
}

// Collecting and drawing the graph are separate answers drawn from one coefficient: CollectNoGraph
// gives the first without the second, and a step without the coefficient does neither.
TEST_F(StepBaseTest, CollectDataChoosesCollectingAndTheGraph) {
    struct Case {
        const wchar_t* value;
        bool collects;
        bool withGraph;
    } cases[] = {{L"Yes", true, true}, {L"CollectNoGraph", true, false}, {L"No", false, false}, {nullptr, false, false}};
    for (const Case& c : cases) {
        const auto step = MakeStep(L"PullToLoad");
        if (c.value)
            step->inputCoefficients().push_back(ValueCoefficient(L"CoefCollectData", c.value));
        EXPECT_EQ(step->collectsData(), c.collects) << (c.value ? c.value : L"none");
        EXPECT_EQ(step->collectsWithGraph(), c.withGraph) << (c.value ? c.value : L"none");
    }
}

// Slots are numbered over the cells of expanded sections only. With section 1 collapsed, A, B and
// D take slots 0, 1 and 2, while C has no slot.
TEST_F(StepBaseTest, EditorValuesGoIntoTheExpandedSectionsInSlotOrder) {
    SectionStep step;
    step.rows = {2, 1, 1};
    for (const wchar_t* id : {L"A", L"B", L"C", L"D"})
        step.addCoefficient(ValueCoefficient(id, L"old"), 0);
    step.setSectionExpandedBits({true, false, true});
    const auto slot = [](const wchar_t* text) { return SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(text)); };
    // Slot 1 is empty: the second cell keeps its value and the next slot goes to the next cell.
    step.valueSlots()[0] = slot(L"a");
    // The text waits in slot 2 during the first pass: D still reads old afterwards and receives d
    // only once slot 1 has been filled and the values are applied again.
    step.valueSlots()[2] = slot(L"d");
    step.applyEditorValues();
    const auto value = [&step](std::size_t i) { return step.inputCoefficients()[i]->valueHolder()->toWideString(); };
    EXPECT_EQ(value(0), L"a");
    EXPECT_EQ(value(1), L"old");
    EXPECT_EQ(value(2), L"old");
    EXPECT_EQ(value(3), L"old");
    step.valueSlots()[1] = slot(L"b");
    step.applyEditorValues();
    EXPECT_EQ(value(1), L"b");
    EXPECT_EQ(value(3), L"d");
    // A null coefficient is accepted and answered with empty text.
    EXPECT_EQ(step.applyValueText(KvCoefficientPtr(), L"x"), L"");
}

TEST_F(StepBaseTest, DirectionGoesToLoadAndDistanceCoefficients) {
    KvTestStep step;
    const std::array<std::int32_t, 3> kinds{1, 2, 3};
    for (const std::int32_t kind : kinds) {
        const KvCoefficientPtr coefficient = ValueCoefficient(L"K" + std::to_wstring(kind), L"1");
        // The text type decides which coefficients a direction reaches: setDirectionOnLoads()
        // changes type 1 only, setDirection() changes types 1 and 2, and type 3 keeps its 0 in
        // both calls.
        coefficient->valueHolder()->setTextType(kind);
        step.addCoefficient(coefficient, 0);
    }
    const auto loadTypes = [&step] {
        std::vector<std::int32_t> types;
        for (const KvCoefficientPtr& coefficient : step.inputCoefficients())
            types.push_back(coefficient->getLoadType());
        return types;
    };
    step.setDirectionOnLoads(2);
    EXPECT_EQ(loadTypes(), (std::vector<std::int32_t>{2, 0, 0}));
    step.setDirection(1);
    EXPECT_EQ(loadTypes(), (std::vector<std::int32_t>{1, 1, 0}));
}

TEST_F(StepBaseTest, StepNumberAndLookupsCoverInputsAndOutputs) {
    KvTestStep step;
    step.addCoefficient(ValueCoefficient(L"In", L"1"), 0);
    step.addOutputCoefficient(ValueCoefficient(L"Out", L"2"), 0);
    // The same id is put in both lists on purpose: the lookup searches the inputs first, so In
    // yields 1 and not 3.
    step.addOutputCoefficient(ValueCoefficient(L"In", L"3"), 0);
    step.setStepNo(6);
    EXPECT_EQ(step.stepNumber(), 6);
    // Numbering a step also numbers the coefficients it already holds.
    EXPECT_EQ(step.outputCoefficients()[0]->getStepNo(), 6);
    EXPECT_EQ(step.findCoefficient(L"In")->valueHolder()->toWideString(), L"1");
    EXPECT_EQ(step.findCoefficient(L"Out")->valueHolder()->toWideString(), L"2");
    EXPECT_FALSE(step.findCoefficient(L"None"));
    // A step that was never numbered answers -1.
    EXPECT_EQ(KvTestStep().stepNumber(), -1);
}

// The parts are compared in order of weight, major first. So 2.1.0 passes although its build is
// below 3, and 1.255.255 fails although its minor and build are the largest a byte can hold.
TEST(FirmwareLoadRateTest, OnlyFirmwareNewerThan203) {
    struct Case {
        std::uint8_t major, minor, build;
        bool supports;
    } cases[] = {{2, 0, 3, false}, {2, 0, 4, true}, {2, 1, 0, true}, {1, 255, 255, false}, {3, 0, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareSupportsLoadRate(c.major, c.minor, c.build), c.supports)
            << int(c.major) << "." << int(c.minor) << "." << int(c.build);
}

} // namespace

/*
 * Drives KvTest tick by tick with steps that follow a script, and checks the order in which the
 * steps were asked to act, the log, the samples handed to them and the commands sent to the
 * controller. build() turns Script records into a numbered test, startTest() begins a run, and
 * performRunAction() or runToEnd() moves it on. The steps write into the fixture's m_trace by
 * reference, while commands, messages, desktop calls and log lines gather in recorders of the base
 * fixture. These go on filling, so a test clears one before the action it wants to see alone.
 */
#include "RunEngineSupport.h"

#include "BaseException.h"
#include "Hardware.h"
#include "HardwareManager.h"
#include "IniSettings.h"
#include "LastTargetLoad.h"
#include "SampleMaker.h"
#include "StepRoles.h"
#include "TestArchiveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<std::int32_t>;

// What a scripted step does: busy for some calls, then finished with a flow-control request (given
// that many times), an error, a thrown exception, or a raised exception that is not fatal.
struct Script {
    // className() answers with this text, so one C++ class can play an If, an Else or a data step.
    const wchar_t* type = L"KvTellStep";
    std::int32_t indent = 0;
    // The default asks for nothing, and a finished step then lets the test go on to the next one.
    KvRunStatus request{};
    // With 1, a step that asks for a jump back asks only the first time it finishes. When the
    // range comes round again it asks for nothing, otherwise the test would circle until
    // runToEnd() gives up.
    std::int32_t requests = 1;
    std::int32_t busyCalls = 0;
    bool fails = false;
    bool throwsInRun = false;
    bool throwsInNotify = false;
    bool failsInNotify = false;
    bool raisesException = false;
    bool refusesBatch = false;
    bool ifResult = false;
};

// A step that does what its script says and writes each run action ("2") and batch action ("B2") it
// is asked for into the shared trace.
class ScriptedStep : public KvTestStep, public IfStepCondition {
public:
    // The trace is held by reference and must outlive the step. The steps of one build() share it,
    // which is what puts their calls into one common order.
    ScriptedStep(const Script& script, std::vector<std::wstring>& trace) : m_script(script), m_trace(trace) {}
    std::wstring className() const override { return m_script.type; }
    bool conditionResult() const override { return m_script.ifResult; }
    // The pair is recorded before the script can throw or fail, so the list also holds the sample
    // that set off the failure.
    void handleNotify(std::int32_t status, std::int32_t io) override {
        notified.push_back({status, io});
        if (m_script.throwsInNotify)
            throw BaseException("replay failed", __FILE__, __LINE__);
        // Looks at m_failed first, so a tick that replays several samples does not set the error
        // again for each of them.
        if (m_script.failsInNotify && !m_failed)
            setError(true, L"limit hit", __FILE__, __LINE__);
    }
    // The checks run in the order done, throw, raise, busy, finish. A throw or a raised exception
    // therefore comes without finish() and before busyCalls is looked at, while fails and the
    // request take effect only on the call that finishes.
    bool doRunAction(KvRunStatus& status) override {
        // Written ahead of every return and throw, so a call that ends in an exception counts too:
        // a throwing step 2 still leaves 1, 2.
        m_trace.push_back(std::to_wstring(stepNumber()));
        if (m_done)
            return false;
        if (m_script.throwsInRun)
            throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
        if (m_script.raisesException) {
            raiseException(true, L"no target", __FILE__, __LINE__);
            return true;
        }
        // With busyCalls at 2 the counter is compared as 0, 1 and 2: two calls return true and the
        // third goes on to finish, which gives three entries in the trace.
        if (m_busy++ < m_script.busyCalls)
            return true;
        finish();
        if (m_script.fails)
            setError(true, L"boom", __FILE__, __LINE__);
        if (m_requests++ < m_script.requests)
            status = m_script.request;
        return false;
    }
    // The B tells a batch call from a run action of the same step. It is written before the
    // refusal, so a refusing step 3 still leaves B3.
    bool batchAction() override {
        m_trace.push_back(L"B" + std::to_wstring(stepNumber()));
        if (m_script.refusesBatch)
            return false;
        return KvTestStep::batchAction();
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> notified;

private:
    Script m_script;
    std::vector<std::wstring>& m_trace;
    std::int32_t m_busy = 0;
    std::int32_t m_requests = 0;
};

// A request of one flag, with its target step when it has one.
KvRunStatus Request(bool KvRunStatus::*flag, std::int32_t KvRunStatus::*target = nullptr, std::int32_t to = 0) {
    KvRunStatus status;
    status.*flag = true;
    if (target)
        status.*target = to;
    return status;
}

// The target is a step number counted from 1, not an index into steps(); the same goes for Loop
// and Batch.
KvRunStatus Jump(std::int32_t to) {
    return Request(&KvRunStatus::jumpSteps_, &KvRunStatus::jumpToStep_, to);
}

KvRunStatus Loop(std::int32_t to) {
    return Request(&KvRunStatus::loopSteps_, &KvRunStatus::loopToStep_, to);
}

KvRunStatus Batch(std::int32_t to) {
    return Request(&KvRunStatus::executeBatchSteps_, &KvRunStatus::batchToStep_, to);
}

class EngineTickTest : public RunEngineTest {
protected:
    // Makes a new test but does not start it, and leaves the command, message and log recorders as
    // they are. With exceptionsNonFatal there must be at least one script, because the setting
    // goes into the first step's coefficients.
    void build(const std::vector<Script>& scripts, bool exceptionsNonFatal = false) {
        m_trace.clear();
        m_test = MakeCounted<KvTest>();
        m_test->setTestFilePath(L"Tests\\T.vnttestdef");
        for (const Script& script : scripts) {
            const auto step = MakeCounted<ScriptedStep>(script, m_trace);
            // The size is read before the step is added, so the first step gets 0 + 1 = 1. Index
            // and number thus differ by one: step(1) is the step that appears as 2 in the trace.
            step->setStepNo(static_cast<std::int32_t>(m_test->steps().size()) + 1);
            step->setIndentLevel(script.indent);
            m_test->steps().push_back(step);
        }
        if (exceptionsNonFatal)
            m_test->steps().front()->inputCoefficients().push_back(ValueCoefficient(L"CoefExceptionsAreFatal", L"No"));
        // The global pointer moves along with each build, so it does not go on naming the test of
        // the case before.
        gKvTestPtr = m_test;
    }
    // The cast is unchecked. It holds for steps made by build() and for replacements that are a
    // ScriptedStep or derive from it.
    ScriptedStep& step(std::size_t index) { return static_cast<ScriptedStep&>(*m_test->steps()[index]); }
    // Ticks until the test stops; false when it still runs after 100 ticks.
    bool runToEnd() {
        // The limit turns a test that never stops, for instance one that jumps back without end,
        // into a failed assertion instead of a hang.
        for (int tick = 0; tick < 100 && m_test->isRunning(); ++tick)
            m_test->performRunAction();
        return !m_test->isRunning();
    }
    // Lines that begin with the texts appear in this order.
    bool logHolds(const std::vector<std::wstring>& expected) const {
        // Each search starts behind the line found last. Other lines may lie between, but the
        // order counts and one logged line cannot serve two expectations: the first case names the
        // advancing text twice and needs two such lines. An empty list of expectations holds at
        // once.
        auto at = m_log.lines.begin();
        for (const std::wstring& line : expected) {
            // rfind() from position 0 can match only at the start of the line, so an expectation
            // may break off at the opening quote and leave open what follows it.
            at = std::find_if(at, m_log.lines.end(),
                              [&line](const std::wstring& logged) { return logged.rfind(line, 0) == 0; });
            if (at == m_log.lines.end())
                return false;
            ++at;
        }
        return true;
    }

    KvTestPtr m_test;
    std::vector<std::wstring> m_trace;
};

TEST_F(EngineTickTest, ScriptedStepsFollowTheirFlowControl) {
    const Script pre{L"KvPreTestStep"};
    const Script data{L"KvDataStep"};
    const Script post{L"KvPostTestStep"};
    const Script plain{};
    // An indent of 1 puts a step into the body of the If or Else above it. Two such steps behind
    // the false If are the 2 steps its log line counts.
    const auto indented = [](std::int32_t indent) {
        Script script;
        script.indent = indent;
        return script;
    };
    const auto asking = [](KvRunStatus request, const wchar_t* type = L"KvTellStep") {
        Script script;
        script.type = type;
        script.request = request;
        return script;
    };
    // The true If asks for nothing, so the test walks into its body; the false one asks for the
    // skip itself. The Else step makes the same request in each case, and the If before it
    // decides: behind the true one step 5 is passed over, behind the false one it runs.
    Script trueIf = asking({}, L"KvIfStep");
    trueIf.ifResult = true;
    const Script falseIf = asking(Request(&KvRunStatus::skipIfPart_), L"KvIfStep");
    Script elseStep = asking(Request(&KvRunStatus::checkElsePart_), L"KvElseStep");
    Script failing;
    failing.fails = true;
    Script refusing;
    refusing.refusesBatch = true;
    Script throwing;
    throwing.throwsInRun = true;
    Script throwingReplay;
    // Both cases that fail in the replay leave only 1 in the trace. Step 2 gets its replay call
    // before its run action, so it is stopped before it is asked to run.
    throwingReplay.throwsInNotify = true;
    Script busy;
    busy.busyCalls = 2;
    Script failingInReplay;
    failingInReplay.failsInNotify = true;

    // Targets out of range do not all end alike. In a test of four steps, jumps to 1, 4 and 9 and
    // a loop to 5 stop the test without marking the run as failed, whereas a batch to 5 counts as
    // an error.
    struct Case {
        const char* name;
        std::vector<Script> steps;
        // Must match m_trace exactly. In the batch case step 1 asks for a batch up to step 3, so
        // steps 2 and 3 get batch actions, B2 and B3, and normal running goes on with step 4.
        std::vector<std::wstring> order;
        bool errorStop;
        std::vector<std::wstring> log;
        // When set, the failing step 2 neither stops the test nor marks its run: all five steps
        // run and errorStop is false.
        bool continueOnException = false;
    } cases[] = {
        {"plain steps one after the other", {pre, busy, plain, data, post}, {L"1", L"2", L"2", L"2", L"3", L"4", L"5"}, false,
         {L"TRACE TEST advancing runStepIndex_", L"TRACE TEST advancing runStepIndex_"}},
        {"skip to end", {pre, asking(Request(&KvRunStatus::skipToEnd_)), plain, data, post}, {L"1", L"2", L"4", L"5"}, false,
         {L"TRACE TEST runStatus.skipToEnd_", L"#2 TEST: T skipping to End"}},
        {"skip to end without a data step ends the test",
         {pre, asking(Request(&KvRunStatus::skipToEnd_)), plain}, {L"1", L"2"}, false, {L"#2 TEST: T skipping to End"}},
        {"false If skips its body", {pre, falseIf, indented(1), indented(1), plain, data, post},
         {L"1", L"2", L"5", L"6", L"7"}, false, {L"#2 TEST: T skipping 2 steps associated with If Step"}},
        {"true If runs its body and skips the Else body",
         {pre, trueIf, indented(1), elseStep, indented(1), data, post}, {L"1", L"2", L"3", L"4", L"6", L"7"}, false,
         {L"TRACE TEST runStatus.checkElsePart_", L"#4 TEST: T skipping 1 steps associated with Else Step"}},
        {"false If runs the Else body", {pre, falseIf, indented(1), elseStep, indented(1), data, post},
         {L"1", L"2", L"4", L"5", L"6", L"7"}, false, {L"#4 TEST: T Steps associated with Else Step will be executed"}},
        {"Else without If stays, then enters its body", {pre, plain, elseStep, indented(1), data, post},
         {L"1", L"2", L"3", L"3", L"4", L"5", L"6"}, false,
         {L"#3 TEST: T Steps associated with Else Step will be executed"}},
        {"jump back runs the range again", {pre, plain, plain, asking(Jump(2)), data, post},
         {L"1", L"2", L"3", L"4", L"2", L"3", L"4", L"5", L"6"}, false,
         {L"TRACE TEST runStatus.jumpSteps_", L"#4 TEST: T jumping to step no 2"}},
        {"jump to step 1 ends the test", {pre, asking(Jump(1)), data, post}, {L"1", L"2"}, false,
         {L"#2 TEST: T jumping to step no 1", L"JUMP OUT OF RANGE"}},
        {"jump to the last step ends the test", {pre, asking(Jump(4)), data, post}, {L"1", L"2"}, false,
         {L"JUMP OUT OF RANGE"}},
        {"jump beyond ends the test", {pre, asking(Jump(9)), data, post}, {L"1", L"2"}, false, {L"JUMP OUT OF RANGE"}},
        {"loop back into a new run", {pre, plain, asking(Loop(2)), data, post},
         {L"1", L"2", L"3", L"2", L"3", L"4", L"5"}, false,
         {L"TRACE TEST runStatus.loopSteps_", L"#3 TEST: T looping to step no 2"}},
        {"loop out of range", {pre, asking(Loop(5)), data, post}, {L"1", L"2"}, false, {L"LOOP OUT OF RANGE"}},
        {"batch steps are passed", {asking(Batch(3), L"KvPreTestStep"), plain, plain, plain, data, post},
         {L"1", L"B2", L"B3", L"4", L"5", L"6"}, false,
         {L"TRACE TEST runStatus.executeBatchSteps_", L"#1 TEST: T executing batch to step no 3"}},
        {"a refused batch action stops with an error", {asking(Batch(3), L"KvPreTestStep"), plain, refusing, data, post},
         {L"1", L"B2", L"B3"}, true, {L"DO BATCH ACTION FAILED"}},
        {"batch out of range", {asking(Batch(5), L"KvPreTestStep"), plain, data, post}, {L"1"}, true,
         {L"BATCH OUT OF RANGE"}},
        {"a step error stops the test", {pre, failing, plain, data, post}, {L"1", L"2"}, true,
         {L"TEST STEP ERROR #2: boom; 1; in \"", L"TRACE TEST error",
          L"TEST ERROR: T: Step error (doRunAction) caused Test to stop; in \""}},
        {"an error flag raised in the replay stops the test", {pre, failingInReplay, plain, data, post}, {L"1"}, true,
         {L"TRACE TEST error", L"TEST ERROR: T: At step #2 limit hit; in \""}},
        {"ContinueOnException passes the failing step", {pre, failing, plain, data, post},
         {L"1", L"2", L"3", L"4", L"5"}, false, {}, true},
        {"an exception out of the run action stops the test", {pre, throwing, plain, data, post}, {L"1", L"2"}, true, {}},
        {"an exception out of the replay stops the test", {pre, throwingReplay, plain, data, post}, {L"1"}, true, {}},
    };
    for (const Case& c : cases) {
        // Written for each case, also as 0, because the value of the case before would otherwise
        // remain in the file.
        WriteIniString(IniFileName, L"Options", L"ContinueOnException", c.continueOnException ? L"1" : L"0");
        m_log.lines.clear();
        build(c.steps);
        m_test->startTest();
        ASSERT_TRUE(runToEnd()) << c.name;
        EXPECT_EQ(m_trace, c.order) << c.name;
        // Guards the back() below, which is undefined on an empty list.
        ASSERT_FALSE(m_test->runs().empty()) << c.name;
        EXPECT_EQ(m_test->runs().back()->error(), c.errorStop) << c.name;
        EXPECT_TRUE(logHolds(c.log)) << c.name;
    }
}

TEST_F(EngineTickTest, NonFatalExceptionStopsTheMotionAndGoesToTheDataStep) {
    Script raising;
    raising.raisesException = true;
    // The last argument puts the setting on the first step although the second one raises, so the
    // first step's coefficient applies to the test as a whole.
    build({{L"KvPreTestStep"}, raising, {}, {L"KvDataStep"}, {L"KvPostTestStep"}}, true);
    m_test->startTest();
    m_commands.clearSent();
    m_test->performRunAction();
    m_test->performRunAction();
    EXPECT_EQ(m_trace, (std::vector<std::wstring>{L"1", L"2"}));
    // The exception is raised in the second tick but acted on in the third. Clearing here leaves
    // just the codes of that third tick, which moves to index 3, the data step with number 4,
    // without a further run action; step 3 is passed over.
    m_commands.clearSent();
    m_test->performRunAction();
    EXPECT_EQ(takeCodes(), (Codes{1021, 1003, 1022}));
    EXPECT_EQ(m_test->runStepIndex(), 3);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(m_trace, (std::vector<std::wstring>{L"1", L"2", L"4", L"5"}));
    EXPECT_FALSE(m_test->runs().back()->error());
    EXPECT_TRUE(logHolds({L"TEST STEP NON FATAL EXCEPTION: KvTellStep: no target; in \"",
                          L"TRACE TEST nonFatalException", L"#2 TEST: T skipping to End"}));
}

TEST_F(EngineTickTest, ErrorStopsSendTheStreamingRateAndTellTheOperator) {
    Script failing;
    failing.fails = true;
    build({{L"KvPreTestStep"}, failing, {L"KvDataStep"}, {L"KvPostTestStep"}});
    m_test->startTest();
    ASSERT_TRUE(runToEnd());
    const std::vector<ControllerCommandSink::SentCommand>& sent = m_commands.sent();
    // Looked up rather than compared as a whole list, since the start and the stop put commands of
    // their own into it.
    EXPECT_NE(std::find(sent.begin(), sent.end(), ControllerCommandSink::SentCommand{1010, 20.0f, 0, 0}), sent.end());
    ASSERT_FALSE(m_messages.posted.empty());
    // Compares the 15 characters up to and including the bar, which leaves the wording of the
    // message open.
    EXPECT_EQ(m_messages.posted.back().substr(0, 15), L"PermanentError|");
    EXPECT_TRUE(logHolds({L"TRACE TEST error", L"TEST ERROR: T: Step error (doRunAction) caused Test to stop; in \""}));
    EXPECT_TRUE(m_test->error());
}

class ReplayTest : public EngineTickTest {
protected:
    void SetUp() override {
        EngineTickTest::SetUp();
        WriteIniString(IniFileName, L"Options", L"ContinueOnException", L"0");
    }
    // The third value is derived from the status, so a recorded pair shows which sample it came
    // from: status 4 arrives as (4, 104). The call without a sample, (0, -1), cannot be mistaken
    // for one of these.
    StreamMessagePtr sample(std::int32_t stepNo, std::int32_t status) {
        const StreamMessagePtr made = MakeSample();
        made->m_sn = stepNo;
        made->m_s = status;
        made->m_i = status + 100;
        return made;
    }
};

TEST_F(ReplayTest, SamplesOfTheStepAreReplayedOnceAndTheLastOneAgain) {
    Script busy;
    // Ten busy calls keep step 1 the current step through all three ticks. If it finished, the
    // later replays would go to step 2.
    busy.busyCalls = 10;
    build({{L"KvPreTestStep"}, {}, {L"KvDataStep"}, {L"KvPostTestStep"}});
    m_test->steps()[0] = MakeCounted<ScriptedStep>(busy, m_trace);
    // This step was not made by build(), so it needs its number set here; samples are matched to a
    // step by that number.
    m_test->steps()[0]->setStepNo(1);
    m_test->startTest();
    m_test->performRunAction();
    // No sample of its own: the one call with (0, -1).
    EXPECT_EQ(step(0).notified, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, -1}}));
    std::vector<StreamMessagePtr>& samples = m_test->currentRun()->samples();
    for (const StreamMessagePtr& made : {sample(1, 4), sample(2, 8), sample(1, 16)})
        samples.push_back(made);
    step(0).notified.clear();
    m_test->performRunAction();
    EXPECT_EQ(step(0).notified, (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 104}, {16, 116}}));
    // Index 2 is the place of the sample with status 16, the last one handed over. The next tick
    // begins at that place and not behind it, so 16 comes again ahead of the new 32.
    EXPECT_EQ(step(0).m_replayIndex, 2);
    samples.push_back(sample(1, 32));
    step(0).notified.clear();
    m_test->performRunAction();
    EXPECT_EQ(step(0).notified, (std::vector<std::pair<std::int32_t, std::int32_t>>{{16, 116}, {32, 132}}));
}

// A tick that only reads the samples leaves the list as unchanged (the run's graphs and series keep
// what they made of it); one that marks a sample for the graph counts it as changed.
TEST_F(ReplayTest, OnlyATickThatMarksASampleCountsTheListAsChanged) {
    // Switches on collecting together with the graph, so a tick sets m_cc to 1 on samples of this
    // step that lack it.
    class Collecting : public ScriptedStep {
    public:
        using ScriptedStep::ScriptedStep;
        bool collectsData() const override { return true; }
        bool collectsWithGraph() const override { return true; }
    };
    Script busy;
    busy.busyCalls = 10;
    build({{L"KvPreTestStep"}, {}, {L"KvDataStep"}, {L"KvPostTestStep"}});
    m_test->steps()[0] = MakeCounted<Collecting>(busy, m_trace);
    m_test->steps()[0]->setStepNo(1);
    m_test->startTest();
    const KvRunPtr run = m_test->currentRun();
    // Both samples carry the mark from the start, which leaves the ticks that follow nothing to
    // mark.
    for (const std::int32_t status : {4, 16}) {
        const StreamMessagePtr marked = sample(1, status);
        marked->m_cc = 1;
        run->addSample(marked);
    }
    m_test->performRunAction();
    // Taken after a first tick, so the comparison below sees only what the second tick does to the
    // list.
    const std::uint64_t before = run->listStamp();
    m_test->performRunAction();
    EXPECT_EQ(run->listStamp(), before);
    const StreamMessagePtr unmarked = sample(1, 8);
    run->addSample(unmarked);
    m_test->performRunAction();
    EXPECT_EQ(unmarked->m_cc, 1);
    EXPECT_NE(run->listStamp(), before);
}

TEST_F(ReplayTest, PendingSamplesAreOfferedOrDropped) {
    // An accepting step gets both pending samples, even the one numbered 7 in a test of three
    // steps, and then still the (0, -1) call, because the run holds no sample of its own for it. A
    // refusing step gets that call alone. The pending list is empty afterwards either way.
    struct Case {
        bool accepts;
        std::vector<std::pair<std::int32_t, std::int32_t>> notified;
    } cases[] = {{true, {{64, 164}, {128, 228}, {0, -1}}}, {false, {{0, -1}}}};
    for (const Case& c : cases) {
        class Picky : public ScriptedStep {
        public:
            using ScriptedStep::ScriptedStep;
            bool acceptsPendingSamples() const override { return accepts; }
            bool accepts = true;
        };
        Script busy;
        busy.busyCalls = 10;
        build({{L"KvPreTestStep"}, {L"KvDataStep"}, {L"KvPostTestStep"}});
        const auto picky = MakeCounted<Picky>(busy, m_trace);
        picky->accepts = c.accepts;
        picky->setStepNo(1);
        m_test->steps()[0] = picky;
        m_test->startTest();
        // Pending samples of any step number.
        m_test->currentRun()->pendingSamples() = {sample(7, 64), sample(1, 128)};
        m_test->performRunAction();
        EXPECT_EQ(picky->notified, c.notified) << c.accepts;
        EXPECT_TRUE(m_test->currentRun()->pendingSamples().empty());
    }
}

TEST_F(ReplayTest, CollectedSamplesAreMarkedForTheGraph) {
    struct Case {
        const wchar_t* collect;
        // Collecting and marking are separate: CollectNoGraph switches collecting on but leaves
        // m_cc at 0, while Yes does both.
        std::int32_t cc;
        bool collecting;
    } cases[] = {{L"Yes", 1, true}, {L"CollectNoGraph", 0, true}, {L"No", 0, false}};
    for (const Case& c : cases) {
        Script busy;
        busy.busyCalls = 10;
        build({{L"KvPreTestStep"}, busy, {L"KvDataStep"}, {L"KvPostTestStep"}});
        step(1).inputCoefficients().push_back(ValueCoefficient(L"CoefCollectData", c.collect));
        m_test->startTest();
        // This tick finishes step 1, so the two ticks further down belong to step 2, the one with
        // the setting and the number that the first sample carries.
        m_test->performRunAction();
        const StreamMessagePtr own = sample(2, 0);
        const StreamMessagePtr other = sample(1, 0);
        m_test->currentRun()->samples() = {other, own};
        m_test->performRunAction();
        m_test->performRunAction();
        EXPECT_EQ(own->m_cc, c.cc) << c.collect;
        EXPECT_EQ(other->m_cc, 0) << c.collect;
        EXPECT_EQ(m_test->collect(), c.collecting) << c.collect;
    }
}

TEST_F(ReplayTest, AStepWaitingForSamplesWaitsUntilTheRunHasOne) {
    Script busy;
    busy.busyCalls = 10;
    build({{L"KvPreTestStep"}, {L"KvDataStep"}, {L"KvPostTestStep"}});
    step(0).setWaitsForSamplesDefault(true);
    // Replaced by a busy step that waits.
    m_test->steps()[0] = MakeCounted<ScriptedStep>(busy, m_trace);
    m_test->steps()[0]->setStepNo(1);
    m_test->steps()[0]->setWaitsForSamplesDefault(true);
    m_test->startTest();
    // The run has no samples yet, so this tick leaves the step waiting. A single sample in the
    // list is enough for the next tick to end the wait.
    m_test->performRunAction();
    EXPECT_TRUE(m_test->steps()[0]->waitsForSamples());
    m_test->currentRun()->samples().push_back(sample(1, 0));
    m_test->performRunAction();
    EXPECT_FALSE(m_test->steps()[0]->waitsForSamples());
}

TEST_F(ReplayTest, PauseServicesTellTheControllerOnlyWhenAsked) {
    // The argument says whether the controller is told. Of the four calls the first and the last
    // pass true, so two commands go out, 1054 with 1 and then with 0, while the desktop is called
    // all four times.
    PauseExtensometers(true);
    EXPECT_TRUE(AreExtensometersPaused());
    ResumeExtensometers(false);
    PauseExtensometers(false);
    ResumeExtensometers(true);
    EXPECT_FALSE(AreExtensometersPaused());
    EXPECT_EQ(m_desktop.calls, (std::vector<std::wstring>{L"pause", L"resume", L"pause", L"resume"}));
    EXPECT_EQ(m_commands.sent(), (std::vector<ControllerCommandSink::SentCommand>{{1054, 1, 0, 0}, {1054, 0, 0, 0}}));
    EXPECT_EQ(m_log.lines, (std::vector<std::wstring>{L"pauseExtensometers\n", L"resumeExtensometers\n",
                                                      L"pauseExtensometers\n", L"resumeExtensometers\n"}))
        << "logged whether or not the controller is told";
}

// ---- Start, stop and home ----

class RecordingArchive : public TestArchiveWriter {
public:
    // Keeps repeated names, so a test can tell how often an archive was written and not just
    // whether.
    void writeTestArchive(const std::wstring& name) override { written.push_back(name); }
    std::vector<std::wstring> written;
};

class StartStopTest : public EngineTickTest {
protected:
    void SetUp() override {
        EngineTickTest::SetUp();
        // The number belongs to the class, not to one test object, so it would carry over from
        // earlier tests. The start sequence expects exactly 1 and then 2.
        KvTest::controllerTestNo() = 1;
        WriteIniString(IniFileName, L"Options", L"ContinueOnException", L"0");
    }
    RecordingArchive m_archive;
    // Declared after m_archive because it holds its address. Members are destroyed in reverse
    // order, so the seam goes first.
    ZendalInstanceSeam<TestArchiveWriter>::Scoped m_useArchive{&m_archive};
};

using Sent = ControllerCommandSink::SentCommand;

TEST_F(StartStopTest, StartsSetUpTheControllerWithConsecutiveTestNumbers) {
    build({{L"KvPreTestStep"}, {L"KvDataStep"}, {L"KvPostTestStep"}});
    // Set before the start to show that it does not survive: afterwards it must be unset with a
    // load of 0.
    LastTargetLoad() = {true, 12.0f};
    for (const float testNo : {1.0f, 2.0f}) {
        // Drops what the stop at the end of the pass before has sent. Between the two passes only
        // the argument of 1023 may differ.
        m_commands.clearSent();
        m_test->startTest();
        EXPECT_EQ(m_commands.sent(), (std::vector<Sent>{{1021, 0, 0, 0}, {1000, 0, 0, 0}, {1023, testNo, 0, 0},
                                                        {1024, 0, 0, 0}, {1027, 0, 0, 0}, {1030, 0, 0, 0},
                                                        {1055, 1, 0, 0}, {1031, 1, 2, 0}, {1022, 0, 0, 0}}));
        EXPECT_TRUE(m_test->isRunning());
        EXPECT_FALSE(m_test->stopped());
        m_test->stopTest(false, L"", __FILE__, __LINE__);
    }
    EXPECT_FALSE(LastTargetLoad().isSet);
    EXPECT_EQ(LastTargetLoad().load, 0.0f);
}

TEST_F(StartStopTest, SmartDataStreamDecidesWhereTheFirstSamplesGo) {
    for (const auto& [setting, collect] : {std::pair{L"1", false}, std::pair{L"0", true}}) {
        WriteIniString(IniFileName, L"Options", L"SmartDataStream", setting);
        build({{L"KvPreTestStep"}, {L"KvDataStep"}, {L"KvPostTestStep"}});
        m_test->startTest();
        // Read with no tick in between, so the value comes from the start itself: option on, no
        // collecting; option off, collecting at once.
        EXPECT_EQ(m_test->collect(), collect) << setting;
    }
}

TEST_F(StartStopTest, StopsBringTheControllerBackToIdle) {
    struct Case {
        bool error;
        // Order and length must both match. A normal stop sends eight commands and an error stop
        // ten: 1003 and 1000 come in right behind 1021, and the rest is the same.
        std::vector<Sent> sent;
    } cases[] = {
        {false, {{1031, 2, 0, 3}, {1021, 0, 0, 0}, {1023, 0, 0, 0}, {1024, 0, 0, 0}, {1027, 0, 0, 0}, {1055, 0, 0, 0},
                 {1022, 0, 0, 0}, {1031, 1, 0, 0}}},
        {true, {{1031, 2, 0, 3}, {1021, 0, 0, 0}, {1003, 0, 0, 0}, {1000, 0, 0, 0}, {1023, 0, 0, 0}, {1024, 0, 0, 0},
                {1027, 0, 0, 0}, {1055, 0, 0, 0}, {1022, 0, 0, 0}, {1031, 1, 0, 0}}},
    };
    for (const Case& c : cases) {
        build({{L"KvPreTestStep"}, {L"KvDataStep"}, {L"KvPostTestStep"}});
        m_test->setArchiveName(L"Archive1");
        m_test->startTest();
        m_commands.clearSent();
        m_test->stopTest(c.error, L"Operator stop", __FILE__, __LINE__);
        EXPECT_EQ(m_commands.sent(), c.sent) << c.error;
        EXPECT_TRUE(m_test->stopped());
        EXPECT_FALSE(m_test->isRunning());
        EXPECT_EQ(m_test->error(), c.error);
        ASSERT_EQ(m_test->runs().size(), 1u);
        EXPECT_EQ(m_test->runs()[0]->error(), c.error);
        EXPECT_TRUE(m_test->graphsDirty());
        // A second stop does nothing.
        m_commands.clearSent();
        m_test->stopTest(true, L"again", __FILE__, __LINE__);
        EXPECT_TRUE(m_commands.sent().empty());
        EXPECT_EQ(m_test->runs().size(), 1u);
    }
    // Two names for four stops: one archive for the normal stop, one for the error stop, and none
    // from the repeated calls.
    EXPECT_EQ(m_archive.written, (std::vector<std::wstring>{L"Archive1", L"Archive1"}));
}

TEST_F(StartStopTest, AnErrorAtOrBeforeTheStepAfterTheBatchRunsTheBatchAgain) {
    struct Case {
        const char* name;
        const wchar_t* lastBatchStep;
        // Counts from 0, whereas lastBatchStep is a step number. With a batch up to step 2, index
        // 1 is step 2 itself and index 2 is step 3, right behind the batch; an error at either
        // leaves the batch undone. Index 3 lies beyond, so there the batch stays done.
        std::int32_t stoppedAt;
        bool error;
        bool batchDone;
    } cases[] = {
        {"normal stop", L"2", 1, false, true},
        {"error inside the batch", L"2", 1, true, false},
        {"error in the step after the batch", L"2", 2, true, false},
        {"error later", L"2", 3, true, true},
        {"no batch", L"1000000000000.0", 0, true, true},
    };
    for (const Case& c : cases) {
        build({{L"KvPreTestStep"}, {}, {}, {}, {L"KvDataStep"}, {L"KvPostTestStep"}});
        m_test->steps()[0]->inputCoefficients().push_back(ValueCoefficient(L"LastBatchStep", c.lastBatchStep));
        m_test->startTest();
        // Sets the position directly instead of ticking there, so no step acts and the result
        // depends on the stop alone.
        m_test->setRunStepIndex(c.stoppedAt);
        m_test->stopTest(c.error, L"x", __FILE__, __LINE__);
        EXPECT_EQ(m_test->batchStepsDone(), c.batchDone) << c.name;
        EXPECT_EQ(m_test->runStepIndex(), 0) << c.name;
    }
}

TEST_F(StartStopTest, APauseStepsHaltIsTakenBackAtTheStop) {
    build({{L"KvPreTestStep"}, {L"KvDataStep"}, {L"KvPostTestStep"}});
    m_test->startTest();
    m_test->saveRunAtPause();
    // This test has no pause step, so its halt is imitated by the call above, which saves the
    // unfinished run, and by this flag.
    m_desktop.pausedByStep = true;
    m_test->stopTest(false, L"", __FILE__, __LINE__);
    // The partial copy left; the finished run took its place and its number.
    EXPECT_EQ(m_test->runs().size(), 1u);
    EXPECT_EQ(m_test->nextRunNo(), 2);
}

TEST_F(StartStopTest, AStopWithoutARunStillBringsTheControllerBack) {
    build({{L"KvPreTestStep"}, {L"KvDataStep"}, {L"KvPostTestStep"}});
    m_test->setArchiveName(L"Archive1");
    m_test->startTest();
    m_test->setCurrentRun(KvRunPtr());
    m_commands.clearSent();
    m_test->stopTest(true, L"gone", __FILE__, __LINE__);
    EXPECT_FALSE(m_test->isRunning());
    // Ten is the full length of an error stop, as in the stop cases above. Without a run only the
    // entry in runs() and the archive fall away, although an archive name is set.
    EXPECT_EQ(m_commands.sent().size(), 10u);
    EXPECT_TRUE(m_test->runs().empty());
    EXPECT_TRUE(m_archive.written.empty());
}

class HomeHardware : public Hardware {
public:
    double rawPosition() override { return 12.5; }
};

TEST_F(StartStopTest, ReturnHomeDrivesHomeOrTellsThereIsNone) {
    build({{L"KvPreTestStep"}, {L"KvDataStep"}, {L"KvPostTestStep"}});
    // No home has been set yet, so the operator gets a message and the controller gets no command.
    m_test->returnHome();
    EXPECT_TRUE(m_commands.sent().empty());
    ASSERT_EQ(m_messages.posted.size(), 1u);
    EXPECT_EQ(m_messages.posted[0].substr(0, 15), L"PermanentError|");
    // Compares the last 7 characters, the length of the expected ending; the text between it and
    // the start stays open.
    EXPECT_EQ(m_messages.posted[0].substr(m_messages.posted[0].size() - 7), L"|Pause5");

    HardwareManager hardware{SmartCountedPtr<Hardware>(new HomeHardware)};
    ZendalInstanceSeam<HardwareManager>::Scoped useHardware{&hardware};
    // The hardware has to be installed before this call, which takes the position 12.5 from it.
    // The same value comes back as the target in command 1011.
    m_test->setHome();
    m_test->returnHome();
    const float speed = static_cast<float>(CurrentMaxVelocity());
    EXPECT_EQ(m_commands.sent(), (std::vector<Sent>{{1021, 0, 0, 0}, {1001, 0, 0, 0}, {1002, 0, 0, 0}, {1027, 0, 0, 0},
                                                    {1011, 12.5f, speed, 0}, {1022, 0, 0, 0}}));
}

} // namespace

// The tick of a running test: the advance to the next step, the replay of the step's samples, its error
// flags, its run action and the flow control that it asks for.
#include "KvTest.h"

#include "ApplicationMessagePoster.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "IniSettings.h"
#include "MainLog.h"
#include "NamedMutex.h"
#include "StepRoles.h"
#include "ZendalOSServices.h"
#include "ZendiTextConversion.h"

#include <memory>
#include <utility>

namespace {

constexpr std::uint32_t kSampleWaitMs = 1000;
// The rate sent to the controller after each error stop in this file, so that a failed test does
// not leave the step's own rate in force.
constexpr float kIdleStreamingRate = 20.0f;

// Only the value 1 turns this on. It covers steps that set m_failed; an exception thrown by a run
// action stops the test whatever the option says.
bool ContinueOnException() {
    return ReadIniInt(IniFileName, L"Options", L"ContinueOnException", L"0") == 1;
}

// The handle on the hardware layer's sample-queue mutex, opened on first use and closed after each
// successful wait.
std::unique_ptr<Vantrel::Platform::NamedMutex>& StreamMessagesLock() {
    // One handle for all tests in the process. It can be null here, so the caller creates the
    // mutex object before it locks.
    static std::unique_ptr<Vantrel::Platform::NamedMutex> handle;
    return handle;
}

const wchar_t* const kStepErrorExceptionText = L"Step error (doRunAction-exc) caused Test to stop";

} // namespace

// The text is logged only for an error, but the flag is stored either way, so a call with false
// clears m_error and lets performRunAction work again.
void KvTest::reportError(bool error, const std::wstring& text, const char* sourceFile, int line) {
    if (error)
        LogDebugText(L"TEST ERROR: " + testName() + L": " + text + L"; in \"" +
                     Vantrel::Text::FromUtf8(sourceFile ? sourceFile : "") + L"\" at line " +
                     std::to_wstring(line) + L"\n");
    m_error = error;
}

void KvTest::logTrace(const std::wstring& text) const {
    LogDebugText(text + L"\n");
}

// The text follows the test name directly, so callers begin it with a space. The step number is
// one-based.
void KvTest::logProgress(std::int32_t stepNo, const std::wstring& text) const {
    LogDebugText(L"#" + std::to_wstring(stepNo) + L" TEST: " + testName() + text + L"\n");
}

// The stop comes first, then the idle rate, then the message under the step's own phrase key.
// handleStepError has its own sequence because it also notifies the steps.
void KvTest::stopOnStepError(const std::wstring& text, const ZendalDataGuid& phraseKey) {
    stopTest(true, text, __FILE__, __LINE__);
    ControllerCommandSink::current().send(cControllerCommand_setStreamingRate, kIdleStreamingRate, 0, 0);
    PostPermanentError(phraseKey);
}

// One tick: at most one step is run, and flow control only chooses the step for a later tick.
// Nothing happens once the test has stopped running or has an error.
void KvTest::performRunAction() {
    if (!m_running || m_error)
        return;
    try {
        if (!advanceToNextStep())
            return;
        // Held for the whole tick: a step may leave the list while it runs.
        const KvTestStepPtr step = m_steps.at(static_cast<std::size_t>(m_runStepIndex));
        if (m_currentRun)
            replaySamples(*step);
        // Only the motion is stopped here. The same flag later makes runStepAction ask for a skip
        // to the next data step instead of running the action.
        if (step->m_nonFatalException) {
            logTrace(L"TRACE TEST nonFatalException");
            SendToController(cControllerCommand_beginCommandGroup);
            SendToController(cControllerCommand_stopMotion);
            SendToController(cControllerCommand_endCommandGroup);
        }
        // A true result means the failure is tolerated: the step is marked done and the tick goes
        // on with m_failed still set.
        if (step->m_failed && !handleStepError(*step))
            return;
        if (step->waitsForSamples())
            waitForFirstSamples(*step);
        // Each step is told the running step's number and its own, both one-based: with
        // m_runStepIndex 2, the first step gets 3 and 1.
        for (std::size_t index = 0; index < m_steps.size(); ++index)
            m_steps[index]->stepChanged(m_runStepIndex + 1, static_cast<std::int32_t>(index) + 1);
        KvRunStatus status;
        status.clear();
        // A false result means that the step needs another tick or that the test was stopped; in
        // both cases the index must stay where it is.
        if (runStepAction(*step, status))
            followFlowControl(status);
    } catch (...) {
        // A tick that throws would throw again every frame with the test running on: it stops the test
        // as an exception out of the run action does.
        WriteMainLog(L"EXCEPTION: performRunAction");
        // The exception may have come while the index was outside the list, so it is checked
        // before the step is asked for its phrase key.
        const bool inRange = m_runStepIndex >= 0 && m_runStepIndex < static_cast<std::int32_t>(m_steps.size()) &&
                             m_steps[static_cast<std::size_t>(m_runStepIndex)];
        const ZendalDataGuid phraseKey = inRange ? m_steps[static_cast<std::size_t>(m_runStepIndex)]->errorPhraseKey()
                                                 : ZendalDataGuid(L"TestExceptionOccured");
        // Stopping can throw as well. The flags are then set directly, so that the next tick does
        // not enter the failing step again.
        try {
            stopOnStepError(kStepErrorExceptionText, phraseKey);
        } catch (...) {
            WriteMainLog(L"EXCEPTION: performRunAction stop");
            setRunning(false);
            m_stopped = true;
        }
    }
}

// Returns true when the step at m_runStepIndex may run in this tick. Without a pending advance
// that is the same step as before, which is how a step lasts over many ticks.
bool KvTest::advanceToNextStep() {
    if (!m_advance)
        return true;
    // m_advance stays set here, so the move is tried again at the next tick.
    if (!m_interStepTimer.isExpired())
        return false;
    // The trace of every step's start, made once.
    static const std::wstring kAdvancing = L"TRACE TEST advancing runStepIndex_\n";
    LogDebugText(kAdvancing);
    m_advance = false;
    ++m_runStepIndex;
    // Running past the last step is the normal end: with 6 steps, the index going from 5 to 6
    // stops the test without an error.
    if (m_runStepIndex >= static_cast<std::int32_t>(m_steps.size())) {
        stopTest(false, L"", "", 0);
        return false;
    }
    return true;
}

void KvTest::replaySamples(KvTestStep& step) {
    // Read without counting the list as changed: a tick that marks nothing leaves the run's kept
    // graphs and series as they are.
    const KvRunPtr run = m_currentRun;
    // The reference points into the run held by the local pointer, so it stays valid even if a
    // notification replaces m_currentRun.
    const std::vector<StreamMessagePtr>& samples = std::as_const(*run).samples();
    const bool markForGraph = step.collectsData() && step.collectsWithGraph();
    bool found = false;
    bool marked = false;
    // If a tick ends with 10 samples, m_replayIndex is 9; with 12 at the next tick, 9, 10 and 11
    // are examined, so a matching sample 9 is notified twice. A step that fails or finishes ends
    // the scan at once.
    for (std::size_t i = static_cast<std::size_t>(std::max(step.m_replayIndex, 0));
         i < samples.size() && !step.m_failed && !step.m_done; ++i) {
        StreamMessage& sample = *samples[i];
        if (sample.m_sn == step.stepNumber()) {
            // The raw data export leaves out samples whose m_cc is 0, so this mark also decides
            // what is written. Values already set are kept, and do not count as a change.
            if (markForGraph && sample.m_cc == 0) {
                sample.m_cc = 1;
                marked = true;
            }
            step.handleNotify(sample.m_s, sample.m_i);
            found = true;
        }
        // The last sample examined is examined again at the next tick.
        step.m_replayIndex = static_cast<std::int32_t>(i);
    }
    if (marked)
        run->marksChanged();
    // The list is taken over before any notification, so samples added meanwhile land in the run's
    // own list. A step that does not accept pending samples still has them removed.
    std::vector<StreamMessagePtr> pending;
    pending.swap(m_currentRun->pendingSamples());
    if (step.acceptsPendingSamples())
        for (const StreamMessagePtr& sample : pending)
            step.handleNotify(sample->m_s, sample->m_i);
    // Only recorded samples count as found, so a step that was just given pending ones can still
    // get this call, which lets it act on a tick without data.
    if (!found)
        step.handleNotify(0, -1);
    // The emptied list goes back with its room, so the next tick's samples are not reallocated for.
    pending.clear();
    // Swapping is allowed only while the run's list is still empty; otherwise samples that arrived
    // during the notifications would be thrown away.
    if (m_currentRun && m_currentRun->pendingSamples().empty())
        pending.swap(m_currentRun->pendingSamples());
}

// Returns true to go on with the tick, false when the test has been stopped and performRunAction
// must return.
bool KvTest::handleStepError(KvTestStep& step) {
    if (ContinueOnException()) {
        step.m_done = true;
        return true;
    }
    logTrace(L"TRACE TEST error");
    const std::wstring text = step.m_errorText.empty() ? L"Step error caused Test to stop" : step.m_errorText;
    reportError(true, text, __FILE__, __LINE__);
    stopTest(true, text, __FILE__, __LINE__);
    ControllerCommandSink::current().send(cControllerCommand_setStreamingRate, kIdleStreamingRate, 0, 0);
    notifyStepsTestEvent(false, false, false, true);
    PostPermanentError(L"TestExceptionOccured");
    return false;
}

// Can block the tick for up to kSampleWaitMs. The step's flag is cleared only once the current run
// has a sample, so until then each tick waits again; the step's action runs regardless.
void KvTest::waitForFirstSamples(KvTestStep& step) {
    std::unique_ptr<Vantrel::Platform::NamedMutex>& lock = StreamMessagesLock();
    if (!lock)
        lock = std::make_unique<Vantrel::Platform::NamedMutex>("StreamMessagesLock");
    // A time-out keeps the handle for the next tick.
    if (!lock->lock(kSampleWaitMs))
        return;
    if (m_currentRun && !std::as_const(*m_currentRun).samples().empty())
        step.setWaitsForSamples(false);
    // The mutex must be released before its handle is destroyed.
    lock->unlock();
    lock.reset();
}

// Returns true when the step is finished and its status may be followed.
bool KvTest::runStepAction(KvTestStep& step, KvRunStatus& status) {
    if (step.m_nonFatalException) {
        status.skipToEnd_ = true;
        return true;
    }
    try {
        if (step.collectsData())
            m_collect = true;
        // True from the step means that it is not finished: no advance is requested, and the
        // action is called again at the next tick.
        if (step.doRunAction(status))
            return false;
        if (!step.m_failed)
            return true;
        // A tolerated failure counts as finished, so requests the action had already put into the
        // status are still followed.
        if (ContinueOnException()) {
            step.m_done = true;
            return true;
        }
        logTrace(L"TRACE TEST error");
        stopOnStepError(L"Step error (doRunAction) caused Test to stop", step.errorPhraseKey());
        return false;
    } catch (...) {
        WriteMainLog(L"EXCEPTION: performRunAction");
        stopOnStepError(kStepErrorExceptionText, step.errorPhraseKey());
        return false;
    }
}

// The requests are handled in a fixed order and each one works from the index the previous one
// left. Status targets are one-based, m_runStepIndex is zero-based. A branch that picks the next
// step itself clears `advance`, since the increment in advanceToNextStep would otherwise pass over
// that step.
void KvTest::followFlowControl(const KvRunStatus& status) {
    const auto count = static_cast<std::int32_t>(m_steps.size());
    const auto stepAt = [this](std::int32_t index) -> KvTestStep& { return *m_steps.at(static_cast<std::size_t>(index)); };
    // The steps after the current one indented deeper than `level`, passed over.
    const auto skipDeeper = [this, count, &stepAt](std::int32_t level) {
        std::int32_t skipped = 0;
        while (m_runStepIndex < count && stepAt(m_runStepIndex).indentLevel() >= level + 1) {
            ++skipped;
            ++m_runStepIndex;
        }
        return skipped;
    };
    // A scan that runs past the last step ends the test as its last step would.
    const auto ranOffTheEnd = [this, count] {
        if (m_runStepIndex < count)
            return false;
        stopTest(false, L"", "", 0);
        return true;
    };
    // A jump, loop or batch target out of range ends the test there.
    const auto targetOutOfRange = [this, count](std::int32_t target, const wchar_t* trace, bool error) {
        // With 10 steps, targets 2 to 9 are accepted, while 1 and 10 end the test.
        if (target >= 2 && target < count)
            return false;
        logTrace(trace);
        stopTest(error, L"", __FILE__, __LINE__);
        return true;
    };
    // The steps from the target up to the one before the asking step run again.
    const auto resetFrom = [this, &stepAt](std::int32_t target, void (KvTestStep::*reset)()) {
        // Step 6 going back to step 3 resets indexes 2 to 4, which are steps 3, 4 and 5. For a
        // target after the asking step the range is empty and nothing is reset.
        for (std::int32_t index = target - 1; index <= m_runStepIndex - 1; ++index)
            (stepAt(index).*reset)();
    };
    bool advance = true;
    // Kept before the skips move the index, so the log names the step that asked.
    const std::int32_t asking = m_runStepIndex + 1;

    if (status.skipToEnd_) {
        logTrace(L"TRACE TEST runStatus.skipToEnd_");
        do
            ++m_runStepIndex;
        while (m_runStepIndex < count && !IsStepOf(stepAt(m_runStepIndex), L"KvDataStep"));
        logProgress(asking, L" skipping to End");
        advance = false;
        if (ranOffTheEnd())
            return;
    }
    // An asking step at index 3 and level 0, followed by two steps at level 1, leaves the index at
    // 6 with 2 skipped.
    if (status.skipIfPart_) {
        logTrace(L"TRACE TEST runStatus.skipIfPart_");
        const std::int32_t level = stepAt(m_runStepIndex).indentLevel();
        ++m_runStepIndex;
        const std::int32_t skipped = skipDeeper(level);
        logProgress(asking, L" skipping " + std::to_wstring(skipped) + L" steps associated with If Step");
        advance = false;
        if (ranOffTheEnd())
            return;
    }
    if (status.checkElsePart_) {
        logTrace(L"TRACE TEST runStatus.checkElsePart_");
        const std::int32_t level = stepAt(m_runStepIndex).indentLevel();
        std::int32_t position = m_runStepIndex - 1;
        // The nearest earlier step at the same indent is taken as the partner; deeper steps in
        // between belong to the branch.
        while (position >= 1 && stepAt(position).indentLevel() != level)
            --position;
        position = std::max(position, 0);
        std::int32_t skipped = 0;
        const KvTestStepPtr& found = m_steps.at(static_cast<std::size_t>(position));
        if (IsStepOf(*found, L"KvIfStep")) {
            ++m_runStepIndex;
            const auto* condition = dynamic_cast<const IfStepCondition*>(found.get());
            // A true condition means the If branch was taken, so the Else branch is passed over.
            // When it is false, the index rests on the first step after the Else.
            if (condition && condition->conditionResult())
                skipped = skipDeeper(level);
        }
        logProgress(asking, skipped == 0 ? std::wstring(L" Steps associated with Else Step will be executed")
                                         : L" skipping " + std::to_wstring(skipped) + L" steps associated with Else Step");
        advance = false;
        if (ranOffTheEnd())
            return;
    }
    if (status.jumpSteps_) {
        logTrace(L"TRACE TEST runStatus.jumpSteps_");
        logProgress(m_runStepIndex + 1, L" jumping to step no " + std::to_wstring(status.jumpToStep_));
        if (targetOutOfRange(status.jumpToStep_, L"JUMP OUT OF RANGE", false))
            return;
        // The reset must come before the index moves, because resetFrom uses the asking step's
        // index as its upper end.
        resetFrom(status.jumpToStep_, &KvTestStep::resetForJump);
        m_runStepIndex = status.jumpToStep_ - 1;
        m_flowState.cycleNumber = status.cycleNo_;
        m_flowState.durationCycleStart = static_cast<std::uint32_t>(status.cycleStartTick_);
        m_flowState.durationSeconds = status.cycleDuration_;
        advance = false;
    }
    if (status.endCycle_) {
        logTrace(L"TRACE TEST runStatus.endCycle_");
        m_flowState.cycleNumber = status.cycleNo_;
    }
    if (status.loopSteps_) {
        logTrace(L"TRACE TEST runStatus.loopSteps_");
        logProgress(m_runStepIndex + 1, L" looping to step no " + std::to_wstring(status.loopToStep_));
        if (targetOutOfRange(status.loopToStep_, L"LOOP OUT OF RANGE", false))
            return;
        // The target is checked first, so a bad one does not start another run. The new run begins
        // its cycles at 0 and takes its loop number from the status.
        finishRunAndStartNext(false, L"", __FILE__, __LINE__);
        resetFrom(status.loopToStep_, &KvTestStep::resetForLoop);
        m_flowState.cycleNumber = 0;
        m_runStepIndex = status.loopToStep_ - 1;
        m_flowState.loopNumber = status.loopNo_;
        advance = false;
    }
    if (status.executeBatchSteps_) {
        logTrace(L"TRACE TEST runStatus.executeBatchSteps_");
        logProgress(m_runStepIndex + 1, L" executing batch to step no " + std::to_wstring(status.batchToStep_));
        if (targetOutOfRange(status.batchToStep_, L"BATCH OUT OF RANGE", true))
            return;
        // For target 7 asked at index 3, the batch actions of indexes 4 to 6 run within this tick.
        // The index becomes 6 and `advance` is left as it was, so normally index 7 is next.
        for (std::int32_t index = m_runStepIndex + 1; index <= status.batchToStep_ - 1; ++index) {
            if (!stepAt(index).batchAction()) {
                logTrace(L"DO BATCH ACTION FAILED");
                stopTest(true, L"", __FILE__, __LINE__);
                return;
            }
        }
        m_runStepIndex = status.batchToStep_ - 1;
    }
    if (advance) {
        // The increment is left to advanceToNextStep at a later tick, which also ends the test if
        // this was the last step.
        m_advance = true;
        m_interStepTimer.start(0.0);
    }
}

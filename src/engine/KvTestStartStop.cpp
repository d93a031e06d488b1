// Starting and stopping a test, and its home position.
#include "KvTest.h"

#include "ApplicationMessagePoster.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "HardwareManager.h"
#include "IniSettings.h"
#include "LastTargetLoad.h"
#include "LayoutHost.h"
#include "OperatorSounds.h"
#include "RunViewsAccess.h"
#include "StepListHost.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "TestArchiveWriter.h"
#include "TestDesktopServices.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextManager.h"

#include <utility>

namespace {

} // namespace

// Steps, flags and the new run are set up before the first command goes to the controller. The
// flow thus begins at step index 0 with no pending advance, and what earlier steps left behind is
// cleared by their reset.
void KvTest::startTest() {
    LastTargetLoad().clear();
    if (const LayoutHost::Window top = LayoutHost::current().topWindow())
        top->handleEvent(ZendalDataGuid(L"ResetScrollOfs"), ApplicationMessagePoster::kApplicationMessage, {}, {}, {},
                         {}, {});
    RunViewsAccess::current().refreshRunList();
    for (const KvTestStepPtr& step : m_steps)
        step->reset();
    // Each start gets a fresh KvRun. It is the object that stopTest later fills in and saves,
    // reading it from m_currentRun.
    setCurrentRun(MakeCounted<KvRun>());
    // The graph pane shows the run now being recorded in place of the runs it showed.
    m_graphsDirty = true;
    setRunning(true);
    m_stopped = false;
    m_error = false;
    // The option defaults to 1, and with 1 collecting starts switched off. Any other value
    // switches it on from the start.
    m_collect = ReadIniInt(IniFileName, L"Options", L"SmartDataStream", L"1") != 1;
    m_runStepIndex = 0;
    m_advance = false;
    m_interStepTimer.start(0.0);
    m_flowState = FlowState();

    SendToController(cControllerCommand_beginCommandGroup);
    SendToController(cControllerCommand_reset);
    // The increment is a postfix one: the controller gets the number from before it. If the
    // counter holds 7, then 7 is sent and 8 is kept for the next start.
    SendToController(cControllerCommand_setTestNo, static_cast<float>(controllerTestNo()++));
    SendToController(cControllerCommand_setStepNo);
    SendToController(cControllerCommand_switchToDatumNo);
    SendToController(cControllerCommand_clearSecondDatum);
    SendToController(cControllerCommand_setPauseButtonArmed, 1.0f);
    SendToController(cControllerCommand_setElevatorButton, 1.0f, 2.0f);
    SendToController(cControllerCommand_endCommandGroup);
    StepListHost::current().refreshDesktopParts();
}

// A call while no test is running returns at once, so a second stop does not save the run again.
// The running flag is cleared before the run is saved and reported on.
void KvTest::stopTest(bool error, const std::wstring& text, const char* sourceFile, int line) {
    if (!m_running)
        return;
    m_collect = false;
    if (IsTestPausedByStep()) {
        ClearTestPausedByStep();
        discardLastRun();
    }
    SendToController(cControllerCommand_setElevatorButton, 2.0f, 0, 3.0f);
    m_stopped = true;
    setRunning(false);

    // An error at or before the step after the last batch step runs the batch steps again next time.
    m_batchStepsDone = true;
    if (error && !m_steps.empty()) {
        // The step index is compared with the value of LastBatchStep. With a value of 2, an error
        // at index 0, 1 or 2 makes the batch steps run again, and one at index 3 does not. An
        // undefined or absent coefficient leaves them marked as done.
        const KvCoefficientPtr lastBatchStep = m_steps.front()->findCoefficient(L"LastBatchStep");
        if (lastBatchStep && !lastBatchStep->isUndefined() && m_runStepIndex <= lastBatchStep->valueHolder()->toInt())
            m_batchStepsDone = false;
    }
    // The index is cleared after the comparison above, which needs the step at which the test
    // stopped.
    m_runStepIndex = 0;
    m_advance = false;

    SendToController(cControllerCommand_beginCommandGroup);
    // The stop and reset commands go into the open group ahead of the commands that put the test
    // and step numbers back.
    if (error) {
        reportError(true, text, sourceFile, line);
        SendToController(cControllerCommand_stopMotion);
        SendToController(cControllerCommand_reset);
    }
    SendToController(cControllerCommand_setTestNo);
    SendToController(cControllerCommand_setStepNo);
    SendToController(cControllerCommand_switchToDatumNo);
    SendToController(cControllerCommand_setPauseButtonArmed);
    SendToController(cControllerCommand_endCommandGroup);

    // Without a run (never the case for the callers) there is nothing to record, save or report on.
    const KvRunPtr run = m_currentRun;
    if (run) {
        // The error state and the comment are set before saveRun, so that the saved run carries
        // them. A stop without an error empties the comment.
        run->setError(m_error, FormatStoredTime(StoredTimeClock::current().now()), CurrentUserName(), text,
                      sourceFile ? sourceFile : "", line);
        if (error)
            computeRunResults(run, true);
        if (const KvCoefficientPtr comment = run->findCoefficientById(L"CoefComment"))
            comment->setValueText(error ? text : std::wstring());
        saveRun(takeNextRunNo());
        flagAllRunsChanged();
        computeDataStepOnRun(run->runId(), std::as_const(*run).samples());
        // The revision number of each ordered data coefficient rises by one after every recorded
        // stop, with or without an error.
        if (KvTestStep* const dataStep = findDataStep())
            for (const KvCoefficientPtr& coefficient :
                 dataStep->orderedDataCoefficients(std::as_const(*run).samples()))
                coefficient->setRevisionNo(coefficient->getRevisionNo() + 1);
    }
    StepListHost::current().refreshDesktopParts();
    SendToController(cControllerCommand_setElevatorButton, 1.0f);
    m_graphsDirty = true;
    PlayTestStopSound(error);
    if (!run)
        return;

    const KvTestStepPtr lastStep = m_steps.empty() ? KvTestStepPtr() : m_steps.back();
    if (lastStep && lastStep->className() == L"KvPostTestStep") {
        // One updateRuns call computes at most one run and may first have to wait for a load,
        // hence the repeated passes. If three shown runs ahead of this one are stale and have
        // their samples, this run's turn comes on the fourth pass. After 20 passes the flag is
        // cleared in any case, so the loop cannot hold up the stop for ever.
        for (int pass = 0; pass < 20; ++pass)
            if (run->needsResults())
                updateRuns();
        run->setNeedsResults(false);
        if (lastStep->coefficientIs(L"CoefBatchPrint", L"Yes"))
            queueStopActions();
        else
            lastStep->printAfterRun();
    }
    // Export and archive come last, after the passes above have had their chance to complete the
    // results. An empty name skips the one it belongs to.
    if (!m_resultsExportName.empty())
        exportResults(false, false, true, false, false, run, m_resultsExportName);
    if (!m_archiveName.empty())
        TestArchiveWriter::current().writeTestArchive(m_archiveName);
}

// The separate flag tells a home at position 0 from no home at all, which the distance alone could
// not do.
void KvTest::setHome() {
    m_homeSet = true;
    m_homeDistance = HardwareManager::instance().position();
}

// Without a stored home the operator gets a message and no motion command is sent.
void KvTest::returnHome() {
    if (!m_homeSet) {
        ApplicationMessagePoster::instance().postMessage(
            ZendalDataGuid(L"PermanentError"), ApplicationMessagePoster::kApplicationMessage,
            ZendiTextManager::instance().phraseText(ZendalDataGuid(L"CannotReturnHome")), {}, {}, {}, L"Pause5");
        return;
    }
    SendToController(cControllerCommand_beginCommandGroup);
    // Watches and found limits are cleared ahead of the move and within the same group, so those
    // left from earlier motion are gone when the move is commanded. The move itself uses the
    // current maximum velocity.
    SendToController(cControllerCommand_resetWatches);
    SendToController(cControllerCommand_resetFoundLimits);
    SendToController(cControllerCommand_switchToDatumNo);
    SendToController(cControllerCommand_gotoWorldDistanceAtVelocity,
                     ControllerCommandSink::commandFloat(m_homeDistance),
                     ControllerCommandSink::commandFloat(CurrentMaxVelocity()));
    SendToController(cControllerCommand_endCommandGroup);
}

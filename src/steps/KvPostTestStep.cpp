/*
 * Ends a run by exporting its data and then either returning home or stopping the motion. The
 * first run action sets up the controller and the run limit, and each notify after that advances a
 * phase counter that spreads the work over several samples. The last phase finishes the step.
 * Printing is not part of that sequence: printAfterRun is a separate call that reads the same
 * step's settings.
 */
#include "KvPostTestStep.h"

#include "ControllerCommandCodes.h"
#include "IniSettings.h"
#include "KvAutoReturnCoefficient.h"
#include "KvBatchPrintCoefficient.h"
#include "KvExportRawCoefficient.h"
#include "KvExportResultsCoefficient.h"
#include "KvPrintResultsCoefficient.h"
#include "KvRunsLimitCoefficient.h"
#include "KvTest.h"
#include "RunReportPrinter.h"
#include "StepServices.h"

#include <array>

namespace {

// The editor's rows, in order.
constexpr std::array<const wchar_t*, 6> kPostTestRows = {L"CoefAutoReturn",    L"CoefExportRaw",
                                                         L"CoefExportResults", L"CoefPrintResults",
                                                         L"CoefBatchPrint",    L"CoefRunsLimit"};

constexpr float kFinishingRate = 20.0f;
// The sequence runs from phase 2 to phase 7, one phase per notify. The raw export falls on the 1st
// notify, the results export on the 2nd, nothing on the 3rd to 5th, and the finish on the 6th.
constexpr std::int32_t kFirstPhase = 2;
constexpr std::int32_t kLastPhase = 7;

} // namespace

KvPostTestStep::KvPostTestStep() {
    addCoefficient(MakeCounted<KvAutoReturnCoefficient>(), 0);
    addCoefficient(MakeCounted<KvExportRawCoefficient>(), 0);
    addCoefficient(MakeCounted<KvExportResultsCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPrintResultsCoefficient>(), 0);
    addCoefficient(MakeCounted<KvRunsLimitCoefficient>(), 0);
    addCoefficient(MakeCounted<KvBatchPrintCoefficient>(), 0);
    setSectionExpanded(0, true);
}

std::wstring KvPostTestStep::stepName() const {
    return StepPhrase(L"PostTestStepName");
}

std::wstring KvPostTestStep::tabName() const {
    return StepPhrase(L"PostTestStepTabName");
}

std::int32_t KvPostTestStep::rowCount(std::int32_t section) const {
    return section == 0 ? static_cast<std::int32_t>(kPostTestRows.size()) : 0;
}

KvCoefficientPtr KvPostTestStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    if (section != 0 || row < 0 || row >= rowCount(0))
        return {};
    // The editor's order comes from the table and not from the order in which the constructor adds
    // the coefficients.
    return findCoefficient(ZendalDataGuid(kPostTestRows[static_cast<std::size_t>(row)]));
}

bool KvPostTestStep::readExtraXml(XMLElement* /*element*/) {
    // A step read without this coefficient gets a default one, since printAfterRun requires it.
    // The check prevents adding a second.
    if (!findCoefficient(ZendalDataGuid(L"CoefPrintResults")))
        addCoefficient(MakeCounted<KvPrintResultsCoefficient>(), 0);
    return true;
}

void KvPostTestStep::addMissingCoefficients() {
    if (!findCoefficient(ZendalDataGuid(L"CoefBatchPrint")))
        addCoefficient(MakeCounted<KvBatchPrintCoefficient>(), 0);
}

void KvPostTestStep::reset() {
    KvTestStep::reset();
    // Phase 0 lies outside the range that handleNotify advances, so nothing is exported until a
    // run action sets the first phase.
    m_finishPhase = 0;
}

std::wstring KvPostTestStep::targetDistanceText() const {
    // The target is position 0 when the crosshead returns by itself, and blank when it stays where
    // it is.
    return coefficientIs(L"CoefAutoReturn", L"Yes") ? L"0" : L"";
}

bool KvPostTestStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    // Sent before the started check, so the rate is repeated at every run action until the step is
    // done.
    SendStepCommand(cControllerCommand_setStreamingRate, kFinishingRate);
    if (m_started)
        return true;
    beginCommands();
    SendStepCommand(cControllerCommand_resetWatches);
    SendStepCommand(cControllerCommand_resetFoundLimits);
    // The limit is cut to a whole number, so 5.8 allows 5 runs.
    gKvTestPtr->setMaxRuns(static_cast<std::int32_t>(findCoefficient(ZendalDataGuid(L"CoefRunsLimit"))->numericValue()));
    SendStepCommand(cControllerCommand_setStepNo, static_cast<float>(stepNumber()));
    m_started = true;
    endCommands();
    // Set last, after the command group has closed, and from here the notifies carry the step
    // forward.
    m_finishPhase = kFirstPhase;
    return true;
}

void KvPostTestStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    LogStepNotify(*this, status, io);
    switch (m_finishPhase) {
    case 2:
        exportRawDataIfSet();
        break;
    case 3:
        exportResultsIfSet();
        break;
    case kLastPhase:
        // The motion is settled only in the last phase, after both exports have had their turn.
        if (coefficientIs(L"CoefAutoReturn", L"Yes")) {
            gKvTestPtr->returnHome();
        } else {
            beginCommands();
            SendStepCommand(cControllerCommand_stopMotion);
            endCommands();
        }
        finish();
        return;
    default:
        break;
    }
    // One step per notify; the upper bound keeps the counter from passing the last phase.
    if (m_finishPhase >= kFirstPhase && m_finishPhase < kLastPhase)
        ++m_finishPhase;
}

void KvPostTestStep::exportRawDataIfSet() {
    const std::wstring mode = RequiredValueText(*this, L"CoefExportRaw");
    const bool overwrite = mode == L"ExportOverwrite";
    // The two flags are opposites, so a raw export either overwrites or takes a number. Any other
    // mode exports nothing.
    if (overwrite || mode == L"ExportAutoNumber")
        gKvTestPtr->exportRawData(overwrite, !overwrite, gKvTestPtr->currentRun(), gKvTestPtr->nextRunNo());
}

void KvPostTestStep::exportResultsIfSet() {
    const std::wstring mode = RequiredValueText(*this, L"CoefExportResults");
    const bool overwrite = mode == L"ExportOverwrite";
    const bool numbered = mode == L"ExportAutoNumber";
    const bool append = mode == L"ExportAppend";
    // At most one of the three flags is set, because each compares the same text. With none set,
    // no file is written.
    if (overwrite || numbered || append)
        gKvTestPtr->exportResults(overwrite, numbered, append, false, false, gKvTestPtr->currentRun(), L"");
}

void KvPostTestStep::printAfterRun() {
    const std::int32_t condition = ReadIniInt(IniFileName, L"Test", L"PostPrintCondition", L"0");
    if (condition == 1 || condition == 2) {
        const KvRunPtr run = gKvTestPtr->currentRun();
        // Condition 1 prints only runs within tolerance and 2 only those outside. With 2, a
        // passing run compares true with false and returns unprinted. Other values print either
        // kind.
        if (run->passesTolerances() != (condition == 1))
            return;
    }
    const std::wstring content = RequiredValueText(*this, L"CoefPrintResults");
    const bool graph = content == L"PrintGraph" || content == L"PrintBoth";
    const bool data = content == L"PrintData" || content == L"PrintBoth";
    if (!graph && !data)
        return;
    if (coefficientIs(L"CoefBatchPrint", L"Yes")) {
        // Batch printing waits for the whole batch, so the earlier runs print nothing. The empty
        // check must come first because the last run is read below for the batch name.
        if (gKvTestPtr->runs().empty() || !gKvTestPtr->isBatchComplete())
            return;
        PrintRunReport(graph, data, false, gKvTestPtr->runs().back()->getMaterialBatchName());
        return;
    }
    PrintRunReport(graph, data, false, L"");
}

/*
 * Prepares the display and the controller for a test in a single pass, without waiting for
 * samples. doRunAction first checks the load cell, then sends the resets, step number and
 * streaming rate as one command group while it writes units and decimals to the current notation,
 * and finishes at once. The kind's standChecks flag switches on the load cell, height mode, auto
 * home and batch parts. An edit applies the units by the same route as a run, each with its own
 * extent.
 */
#include "PreTestStepBase.h"

#include "CoefficientText.h"
#include "ControllerCommandCodes.h"
#include "DisplayFormatManager.h"
#include "KvTest.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "NumberText.h"
#include "RecordSamplingRate.h"
#include "StepServices.h"
#include "TedsChips.h"

#include <utility>

namespace {

constexpr wchar_t kAnyLoadCell[] = L"LoadCellAny";

// Units and decimals by coefficient and display item, load and distance first, in the order applied.
constexpr std::pair<const wchar_t*, const wchar_t*> kUnits[] = {
    {L"CoefLoadUnits", L"LoadFlag"},     {L"CoefDistanceUnits", L"DistanceFlag"},
    {L"CoefStressUnits", L"StressFlag"}, {L"CoefStrainUnits", L"StrainFlag"},
    {L"CoefWorkUnits", L"WorkFlag"},     {L"CoefRateUnits", L"RateFlag"}};
// Shares its index with kUnits but not its meaning: entry 2 is stress there and area here. Both
// tables need the same length and must start with load and distance, because one count from
// KindsOf cuts both.
constexpr std::pair<const wchar_t*, const wchar_t*> kDecimals[] = {
    {L"CoefLoadDecimals", L"FormatLoad"},     {L"CoefDistanceDecimals", L"FormatDistance"},
    {L"CoefAreaDecimals", L"FormatArea"},     {L"CoefStressDecimals", L"FormatStress"},
    {L"CoefStrainDecimals", L"FormatStrain"}, {L"CoefWorkDecimals", L"FormatWork"}};

std::size_t KindsOf(PreTestStepBase::Units units) {
    switch (units) {
    case PreTestStepBase::Units::None:
        return 0;
    case PreTestStepBase::Units::LoadAndDistance:
        return 2;
    case PreTestStepBase::Units::All:
        break;
    }
    return std::size(kUnits);
}

} // namespace

bool DisplayInHeightMode() {
    return DisplayFormatManager::isHeightModeButton() || DisplayFormatManager::isHeightModeButtonActive();
}

std::wstring PreTestStepBase::stepName() const {
    return StepPhrase(L"PreTestStepName");
}

std::wstring PreTestStepBase::tabName() const {
    return StepPhrase(L"PreTestStepTabName");
}

void PreTestStepBase::applyEditorValues() {
    KvTestStep::applyEditorValues();
    applyDisplayUnits(m_kind.whenEdited);
}

ZendalDataGuid PreTestStepBase::errorPhraseKey() const {
    return m_kind.standChecks ? ZendalDataGuid(L"TestExceptionOccuredPreTest") : KvTestStep::errorPhraseKey();
}

// A missing coefficient, an empty text and an unset text all mean that there is no batch. stepNo
// is written only when the answer is true.
bool PreTestStepBase::lastBatchStep(std::int32_t& stepNo) const {
    const KvCoefficientPtr last = findCoefficient(ZendalDataGuid(L"LastBatchStep"));
    if (!last)
        return false;
    const std::wstring text = last->valueHolder()->toWideString();
    if (text.empty() || IsUnsetValueText(text))
        return false;
    stepNo = last->valueHolder()->toInt();
    return true;
}

bool PreTestStepBase::repeatRange(StepRange& range) const {
    std::int32_t last = 0;
    if (!m_kind.standChecks || !lastBatchStep(last))
        return false;
    // The second field is one past the last batch step: a last step of 4 gives 1 and 5.
    range = StepRange{1, last + 1, -1, 0, 255, 255};
    return true;
}

std::wstring PreTestStepBase::targetDistanceText() const {
    if (!m_kind.standChecks)
        return {};
    return coefficientIs(L"CoefAutoHome", L"Yes") ? L"0" : L"";
}

// Units are mandatory for the kinds asked for, while a step may lack a decimals coefficient and
// then leaves that format as it was.
void PreTestStepBase::applyDisplayUnits(Units units) {
    const std::size_t kinds = KindsOf(units);
    if (kinds == 0)
        return;
    const auto notation = DisplayFormatManager::instance().currentNotation();
    for (std::size_t i = 0; i < kinds; ++i)
        notation->setFieldText(kUnits[i].second, RequiredValueText(*this, kUnits[i].first));
    for (std::size_t i = 0; i < kinds; ++i)
        if (const KvCoefficientPtr decimals = findCoefficient(ZendalDataGuid(kDecimals[i].first)))
            notation->setFieldText(kDecimals[i].second, FormatWithDecimals(decimals->valueHolder()->toInt()));
}

// A step without CoefLoadCell, or one set to any cell, skips the comparison but still needs a
// cell: a TEDS model of 0 is refused in every case.
bool PreTestStepBase::loadCellFits() {
    const KvCoefficientPtr cell = findCoefficient(ZendalDataGuid(L"CoefLoadCell"));
    if (cell && cell->valueHolder()->toWideString() != kAnyLoadCell &&
        cell->valueHolder()->toWideString() != LoadsManager::instance().currentLoadCell().text()) {
        setError(true, L"Incorrect Load Cell for Test", __FILE__, __LINE__);
        return false;
    }
    if (LoadCellTedsModel() == 0) {
        setError(true, L"No Load Cell for Test", __FILE__, __LINE__);
        return false;
    }
    return true;
}

// True is returned only for a step already started. A refused load cell returns false before
// beginCommands, so no group is left open.
bool PreTestStepBase::doRunAction(KvRunStatus& status) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    if (m_kind.standChecks) {
        if (!loadCellFits())
            return false;
        // Works one way only: "No" takes the display out of height mode, but no other setting puts
        // it in.
        if (RequiredValueText(*this, L"CoefHeightMode") == L"No" && DisplayInHeightMode())
            DisplayFormatManager::setDistanceModeButton();
        // The result is dropped on purpose: the call throws when the coefficient is missing, which
        // loadCellFits tolerates, and does so before the group opens.
        if (m_kind.loadCellBeforeCommands)
            RequiredCoefficient(*this, L"CoefLoadCell");
    }

    beginCommands();
    SendStepCommand(cControllerCommand_resetFoundLimits);
    applyDisplayUnits(m_kind.whenRunning);
    if (m_kind.standChecks && RequiredValueText(*this, L"CoefAutoHome") == L"Yes")
        gKvTestPtr->setHome();
    SendStepCommand(cControllerCommand_setStepNo, static_cast<float>(stepNumber()));
    const CoefficientFieldPtr rateField = RequiredCoefficient(*this, L"CoefSamplingRate")->valueHolder();
    // Only a kind that records the rate keeps its fraction; the others read a whole number.
    const double rate = m_kind.recordsRate ? rateField->toDouble() : rateField->toInt();
    if (m_kind.recordsRate)
        RecordSamplingRate(rate);
    // The controller gets at least 1, while the record keeps the real rate: 0.5 is recorded as 0.5
    // and sent as 1.
    SendStepCommand(cControllerCommand_setStreamingRate, static_cast<float>(rate >= 1.0 ? rate : 1.0));
    endCommands();

    if (m_kind.standChecks) {
        LoadCellTableSelect(ZendalDataGuid(RequiredValueText(*this, L"CoefLoadCell")));
        std::int32_t last = 0;
        // lastBatchStep must come first, since it fills the step number that goes into the status.
        if (lastBatchStep(last) && gKvTestPtr->batchStepsDone()) {
            status.executeBatchSteps_ = true;
            status.batchToStep_ = last;
        }
    }
    finish();
    return false;
}

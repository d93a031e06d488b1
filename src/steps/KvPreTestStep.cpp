#include "KvPreTestStep.h"

#include "CoefficientText.h"
#include "ControllerCommandCodes.h"
#include "DisplayFormatManager.h"
#include "KvAreaDecimalsCoefficient.h"
#include "KvAutoHomeCoefficient.h"
#include "KvCommentDiscoveredCoefficient.h"
#include "KvDatumFixtureLengthCoefficient.h"
#include "KvDistanceDecimalsCoefficient.h"
#include "KvDistanceUnitsCoefficient.h"
#include "KvExceptionsAreFatalCoefficient.h"
#include "KvHeightModeCoefficient.h"
#include "KvLastBatchStepCoefficient.h"
#include "KvLoadCellCoefficient.h"
#include "KvLoadDecimalsCoefficient.h"
#include "KvLoadUnitsCoefficient.h"
#include "KvLockTestCoefficient.h"
#include "KvMassScalarCoefficient.h"
#include "KvMaterialBatchCoefficient.h"
#include "KvMaterialBatchSizeCoefficient.h"
#include "KvRateDecimalsCoefficient.h"
#include "KvRateUnitsCoefficient.h"
#include "KvRunNoCoefficient.h"
#include "KvSamplingRateCoefficient.h"
#include "KvSignatureDiscoveredCoefficient.h"
#include "KvStrainDecimalsCoefficient.h"
#include "KvStrainUnitsCoefficient.h"
#include "KvStressDecimalsCoefficient.h"
#include "KvStressUnitsCoefficient.h"
#include "KvTest.h"
#include "KvWorkDecimalsCoefficient.h"
#include "KvWorkUnitsCoefficient.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "NumberText.h"
#include "RecordSamplingRate.h"
#include "StepServices.h"
#include "TedsChips.h"

#include <array>
#include <utility>

namespace {

bool InHeightMode() {
    return DisplayFormatManager::isHeightModeButton() || DisplayFormatManager::isHeightModeButtonActive();
}

constexpr wchar_t kAnyLoadCell[] = L"LoadCellAny";

// The editor's rows of section 0 before the height-mode rows, and of section 1.
constexpr std::array<const wchar_t*, 8> kStandardRows = {L"CoefLockTest",     L"CoefAutoHome",
                                                         L"CoefExceptionsAreFatal", L"CoefMaterialBatch",
                                                         L"CoefMaterialBatchSize",  L"CoefSamplingRate",
                                                         L"LastBatchStep",          L"CoefLoadCell"};
constexpr std::array<const wchar_t*, 8> kFormatRows = {L"CoefLoadUnits",     L"CoefLoadDecimals", L"CoefDistanceUnits",
                                                       L"CoefDistanceDecimals", L"CoefWorkUnits", L"CoefWorkDecimals",
                                                       L"CoefRateUnits",     L"CoefAreaDecimals"};

// Units and decimals by coefficient and display item, in the order they are applied.
constexpr std::pair<const wchar_t*, const wchar_t*> kUnits[] = {
    {L"CoefLoadUnits", L"LoadFlag"},     {L"CoefDistanceUnits", L"DistanceFlag"}, {L"CoefStressUnits", L"StressFlag"},
    {L"CoefStrainUnits", L"StrainFlag"}, {L"CoefWorkUnits", L"WorkFlag"},         {L"CoefRateUnits", L"RateFlag"}};
constexpr std::pair<const wchar_t*, const wchar_t*> kDecimals[] = {
    {L"CoefLoadDecimals", L"FormatLoad"},     {L"CoefDistanceDecimals", L"FormatDistance"},
    {L"CoefAreaDecimals", L"FormatArea"},     {L"CoefStressDecimals", L"FormatStress"},
    {L"CoefStrainDecimals", L"FormatStrain"}, {L"CoefWorkDecimals", L"FormatWork"}};

} // namespace

KvPreTestStep::KvPreTestStep() {
    const bool heightMode = InHeightMode();
    const auto add = [this](const KvCoefficientPtr& coefficient) { addCoefficient(coefficient, 0); };
    add(MakeCounted<KvRunNoCoefficient>());
    add(MakeCounted<KvCommentDiscoveredCoefficient>());
    add(MakeCounted<KvSignatureDiscoveredCoefficient>());
    add(MakeCounted<KvLoadUnitsCoefficient>());
    add(MakeCounted<KvStressUnitsCoefficient>());
    add(MakeCounted<KvStrainUnitsCoefficient>());
    add(MakeCounted<KvWorkUnitsCoefficient>());
    add(MakeCounted<KvRateUnitsCoefficient>());
    add(MakeCounted<KvExceptionsAreFatalCoefficient>());
    add(MakeCounted<KvDistanceUnitsCoefficient>(
        ZendalDataGuid(heightMode ? L"CoefHeightUnitsFullName" : L"CoefDistanceUnitsFullName")));
    add(MakeCounted<KvHeightModeCoefficient>());
    add(MakeCounted<KvAutoHomeCoefficient>());
    add(MakeCounted<KvSamplingRateCoefficient>());
    add(MakeCounted<KvLastBatchStepCoefficient>());
    add(MakeCounted<KvLoadCellCoefficient>());
    add(MakeCounted<KvLockTestCoefficient>());
    add(MakeCounted<KvDatumFixtureLengthCoefficient>(ZendalDataGuid(heightMode ? L"FixtureHeight" : L"FixtureLength")));
    add(MakeCounted<KvLoadDecimalsCoefficient>());
    add(MakeCounted<KvDistanceDecimalsCoefficient>());
    add(MakeCounted<KvAreaDecimalsCoefficient>());
    add(MakeCounted<KvStressDecimalsCoefficient>());
    add(MakeCounted<KvStrainDecimalsCoefficient>());
    add(MakeCounted<KvWorkDecimalsCoefficient>());
    add(MakeCounted<KvRateDecimalsCoefficient>());
    add(MakeCounted<KvMaterialBatchCoefficient>());
    add(MakeCounted<KvMaterialBatchSizeCoefficient>());
    add(MakeCounted<KvMassScalarCoefficient>());
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
}

std::wstring KvPreTestStep::stepName() const {
    return StepPhrase(L"PreTestStepName");
}

std::wstring KvPreTestStep::tabName() const {
    return StepPhrase(L"PreTestStepTabName");
}

std::int32_t KvPreTestStep::rowCount(std::int32_t section) const {
    if (section == 0)
        return static_cast<std::int32_t>(kStandardRows.size()) + (coefficientIs(L"CoefHeightMode", L"Yes") ? 2 : 1);
    if (section == 1)
        return static_cast<std::int32_t>(kFormatRows.size());
    return 0;
}

std::wstring KvPreTestStep::sectionTitle(std::int32_t section) const {
    if (section == 0)
        return StepPhrase(L"PretestStandard");
    if (section == 1)
        return StepPhrase(L"PretestFormats");
    return {};
}

void KvPreTestStep::toggleSectionExpanded(std::int32_t section) {
    const bool was = isSectionExpanded(section);
    setSectionExpanded(section, !was);
    setSectionExpanded(1 - section, was);
}

KvCoefficientPtr KvPreTestStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    if (row < 0 || row >= rowCount(section))
        return {};
    const auto at = static_cast<std::size_t>(row);
    if (section == 1)
        return findCoefficient(ZendalDataGuid(kFormatRows[at]));
    if (at < kStandardRows.size())
        return findCoefficient(ZendalDataGuid(kStandardRows[at]));
    const bool heightMode = coefficientIs(L"CoefHeightMode", L"Yes");
    const bool fixtureRow = heightMode && at == kStandardRows.size();
    return findCoefficient(ZendalDataGuid(fixtureRow ? L"CoefDatumFixtureLength" : L"CoefHeightMode"));
}

void KvPreTestStep::applyEditorValues() {
    KvTestStep::applyEditorValues();
    applyUnitsAndFormats();
}

bool KvPreTestStep::readAttributes(XMLElement* stepElement) {
    if (!KvTestStep::readAttributes(stepElement))
        return false;
    if (!findCoefficient(ZendalDataGuid(L"CoefAreaDecimals")))
        addCoefficient(MakeCounted<KvAreaDecimalsCoefficient>(), 0);
    return true;
}

void KvPreTestStep::addMissingCoefficients() {
    if (!findCoefficient(ZendalDataGuid(L"CoefMassScalar")))
        addCoefficient(MakeCounted<KvMassScalarCoefficient>(), 0);
}

bool KvPreTestStep::lastBatchStep(std::int32_t& stepNo) const {
    const KvCoefficientPtr last = findCoefficient(ZendalDataGuid(L"LastBatchStep"));
    if (!last)
        return false;
    const std::wstring text = last->valueHolder()->toWideString();
    if (text.empty() || IsUnsetValueText(text))
        return false;
    stepNo = last->valueHolder()->toInt();
    return true;
}

bool KvPreTestStep::repeatRange(StepRange& range) const {
    std::int32_t last = 0;
    if (!lastBatchStep(last))
        return false;
    range = StepRange{1, last + 1, -1, 0, 255, 255};
    return true;
}

std::wstring KvPreTestStep::targetDistanceText() const {
    return coefficientIs(L"CoefAutoHome", L"Yes") ? L"0" : L"";
}

void KvPreTestStep::applyUnitsAndFormats() {
    const auto notation = DisplayFormatManager::instance().currentNotation();
    for (const auto& [key, item] : kUnits)
        notation->setFieldText(item, findCoefficient(ZendalDataGuid(key))->valueHolder()->toWideString());
    for (const auto& [key, item] : kDecimals)
        if (const KvCoefficientPtr decimals = findCoefficient(ZendalDataGuid(key)))
            notation->setFieldText(item, FormatWithDecimals(decimals->valueHolder()->toInt()));
}

bool KvPreTestStep::doRunAction(KvRunStatus& status) {
    if (m_done)
        return false;
    if (m_started)
        return true;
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
    const std::wstring heightMode = findCoefficient(ZendalDataGuid(L"CoefHeightMode"))->valueHolder()->toWideString();
    if (heightMode == L"No" && InHeightMode())
        DisplayFormatManager::setDistanceModeButton();

    beginCommands();
    SendStepCommand(cControllerCommand_resetFoundLimits);
    applyUnitsAndFormats();
    if (findCoefficient(ZendalDataGuid(L"CoefAutoHome"))->valueHolder()->toWideString() == L"Yes")
        gKvTestPtr->setHome();
    SendStepCommand(cControllerCommand_setStepNo, static_cast<float>(stepNumber()));
    const double rate = findCoefficient(ZendalDataGuid(L"CoefSamplingRate"))->valueHolder()->toDouble();
    RecordSamplingRate(rate);
    SendStepCommand(cControllerCommand_setStreamingRate, static_cast<float>(rate >= 1.0 ? rate : 1.0));
    endCommands();

    LoadCellTableSelect(ZendalDataGuid(findCoefficient(ZendalDataGuid(L"CoefLoadCell"))->valueHolder()->toWideString()));
    std::int32_t last = 0;
    if (lastBatchStep(last) && gKvTestPtr->batchStepsDone()) {
        status.executeBatchSteps_ = true;
        status.batchToStep_ = last;
    }
    finish();
    return false;
}

#include "CoefficientTestContext.h"
#include "CoefficientTestSupport.h"
#include "CreateCoefficientByClassName.h"
#include "CurrentTestQuery.h"
#include "DisplayFormatManager.h"
#include "FormulaKeypadKeys.h"
#include "KvAskTypeCoefficient.h"
#include "KvAutoHomeCoefficient.h"
#include "KvAutoReturnCoefficient.h"
#include "KvBatchCoefficient.h"
#include "KvBreakAfterDropCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCollectDataCoefficient.h"
#include "KvConditionCoefficient.h"
#include "KvCountCoefficient.h"
#include "KvCycleLimitCoefficient.h"
#include "KvCycleMethodCoefficient.h"
#include "KvCyclesCoefficient.h"
#include "KvCyclesOrDurationCoefficient.h"
#include "KvDatumChoiceCoefficient.h"
#include "KvDatumFixtureLengthCoefficient.h"
#include "KvDisplayGraphCoefficient.h"
#include "KvDistanceLimit1Coefficient.h"
#include "KvDistanceLimit2Coefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvDurationCoefficient.h"
#include "KvDwell1Coefficient.h"
#include "KvDwell2Coefficient.h"
#include "KvEndWithErrorCoefficient.h"
#include "KvEnterDistanceCoefficient.h"
#include "KvExceptionsAreFatalCoefficient.h"
#include "KvExtensometerCoefficient.h"
#include "KvExtensometerLimitCoefficient.h"
#include "KvFreeDistanceCoefficient.h"
#include "KvHeightModeCoefficient.h"
#include "KvHoldDurationCoefficient.h"
#include "KvIOCoefficient.h"
#include "KvIOStateCoefficient.h"
#include "KvInputLineCoefficient.h"
#include "KvLastBatchStepCoefficient.h"
#include "KvLoadCellCoefficient.h"
#include "KvLoadLimit1Coefficient.h"
#include "KvLoadLimit2Coefficient.h"
#include "KvLoadLimitCoefficient.h"
#include "KvLoadOrDistanceCoefficient.h"
#include "KvLoadSetCoefficient.h"
#include "KvLockTestCoefficient.h"
#include "KvMassScalarCoefficient.h"
#include "KvMaxDistanceCoefficient.h"
#include "KvMaxLoadCoefficient.h"
#include "KvMeasureDistanceCoefficient.h"
#include "KvMeasureInitialTensionCoefficient.h"
#include "KvMeasureSolidLengthCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvMinPtsForSlopeCoefficient.h"
#include "KvNumberOfCyclesCoefficient.h"
#include "KvNumberOfLoopsCoefficient.h"
#include "KvOffsetForYieldCoefficient.h"
#include "KvOncePerBatchCoefficient.h"
#include "KvOnePointCoefficient.h"
#include "KvOperatorCoefficient.h"
#include "KvOutputLineCoefficient.h"
#include "KvOutputTriggerCoefficient.h"
#include "KvOvertravel1Coefficient.h"
#include "KvOvertravel2Coefficient.h"
#include "KvPassFailCoefficient.h"
#include "KvPeakNumberCoefficient.h"
#include "KvPeakSensitivityCoefficient.h"
#include "KvPrecycleCoefficient.h"
#include "KvPreloadCoefficient.h"
#include "KvPreloadTargetCoefficient.h"
#include "KvPresetDistanceCoefficient.h"
#include "KvPresetLoadCoefficient.h"
#include "KvPresetMassCoefficient.h"
#include "KvPromptCoefficient.h"
#include "KvPromptOnRunCoefficient.h"
#include "KvRateCoefficient.h"
#include "KvRunNoCoefficient.h"
#include "KvRunsLimitCoefficient.h"
#include "KvSamplingRateCoefficient.h"
#include "KvScragCoefficient.h"
#include "KvSeparatedLengthCoefficient.h"
#include "KvSolidLoadCoefficient.h"
#include "KvSpeed1Coefficient.h"
#include "KvSpeed2Coefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvStartDistanceCoefficient.h"
#include "KvStartPositionCoefficient.h"
#include "KvStartingStepCoefficient.h"
#include "KvTargetDistance1Coefficient.h"
#include "KvTargetDistance2Coefficient.h"
#include "KvTargetDistanceCoefficient.h"
#include "KvTargetLoad1Coefficient.h"
#include "KvTargetLoad2Coefficient.h"
#include "KvTargetLoadCoefficient.h"
#include "KvTensionOrCompressionCoefficient.h"
#include "KvTravelLimitCoefficient.h"
#include "KvTwoPointCoefficient.h"
#include "KvVariableNameCoefficient.h"
#include "KvZeroDistanceCoefficient.h"
#include "KvZeroLoadAtStartCoefficient.h"
#include "KvZeroLoadCoefficient.h"
#include "MotionManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

template <class T> KvCoefficient* New() {
    return new T;
}

constexpr const wchar_t* kUnset = L"1000000000000.0";
constexpr const wchar_t* kYesNo = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

// A parameter as it is constructed; a null full name is the key phrase followed by "FullName".
struct Identity {
    KvCoefficient* (*make)();
    const wchar_t* className;
    const wchar_t* key;
    const wchar_t* fullName;
    const wchar_t* initial;
    std::int32_t controlType;
    std::int32_t maxLen;
    std::int32_t textType;
    const wchar_t* listId;
    std::int32_t scopeCount;

    std::wstring fullNameText() const { return fullName ? fullName : std::wstring(key) + L"FullName"; }
};

const Identity kIdentities[] = {
    {New<KvTargetLoadCoefficient>, L"KvTargetLoadCoefficient", L"CoefTargetLoad", nullptr, kUnset, 1, 10, 34,
     L"", 1},
    {New<KvTargetLoad1Coefficient>, L"KvTargetLoad1Coefficient", L"CoefTargetLoad1", nullptr, kUnset, 1, 10,
     34, L"", 1},
    {New<KvTargetLoad2Coefficient>, L"KvTargetLoad2Coefficient", L"CoefTargetLoad2", nullptr, kUnset, 1, 10,
     34, L"", 1},
    {New<KvTargetDistanceCoefficient>, L"KvTargetDistanceCoefficient", L"CoefTargetDistance", nullptr, kUnset,
     1, 10, 33, L"", 1},
    {New<KvTargetDistance1Coefficient>, L"KvTargetDistance1Coefficient", L"CoefTargetDistance1", nullptr,
     kUnset, 1, 10, 33, L"", 1},
    {New<KvTargetDistance2Coefficient>, L"KvTargetDistance2Coefficient", L"CoefTargetDistance2", nullptr,
     kUnset, 1, 10, 33, L"", 1},
    {New<KvRateCoefficient>, L"KvRateCoefficient", L"CoefRate", nullptr, kUnset, 1, 10, 29, L"", 1},
    {New<KvSpeedCoefficient>, L"KvSpeedCoefficient", L"CoefSpeed", nullptr, kUnset, 1, 10, 16, L"", 1},
    {New<KvSpeed1Coefficient>, L"KvSpeed1Coefficient", L"CoefSpeed1", nullptr, kUnset, 1, 10, 16, L"", 1},
    {New<KvSpeed2Coefficient>, L"KvSpeed2Coefficient", L"CoefSpeed2", nullptr, kUnset, 1, 10, 16, L"", 1},
    {New<KvPreloadTargetCoefficient>, L"KvPreloadTargetCoefficient", L"CoefPreloadTarget", nullptr, kUnset, 1,
     10, 1, L"", 1},
    {New<KvStartPositionCoefficient>, L"KvStartPositionCoefficient", L"CoefStartPosition", nullptr, kUnset, 1,
     10, 2, L"", 1},
    {New<KvStartDistanceCoefficient>, L"KvStartDistanceCoefficient", L"CoefStartDistance", nullptr, kUnset, 1,
     10, 2, L"", 1},
    {New<KvLoadLimitCoefficient>, L"KvLoadLimitCoefficient", L"CoefLoadLimit", nullptr, kUnset, 1, 10, 1, L"",
     1},
    {New<KvLoadLimit1Coefficient>, L"KvLoadLimit1Coefficient", L"CoefLoadLimit1", nullptr, kUnset, 1, 10, 1,
     L"", 1},
    {New<KvLoadLimit2Coefficient>, L"KvLoadLimit2Coefficient", L"CoefLoadLimit2", nullptr, kUnset, 1, 10, 1,
     L"", 1},
    {New<KvDistanceLimitCoefficient>, L"KvDistanceLimitCoefficient", L"CoefDistanceLimit", nullptr, kUnset, 1,
     10, 2, L"", 1},
    {New<KvDistanceLimit1Coefficient>, L"KvDistanceLimit1Coefficient", L"CoefDistanceLimit1", nullptr, kUnset,
     1, 10, 2, L"", 1},
    {New<KvDistanceLimit2Coefficient>, L"KvDistanceLimit2Coefficient", L"CoefDistanceLimit2", nullptr, kUnset,
     1, 10, 2, L"", 1},
    {New<KvOvertravel1Coefficient>, L"KvOvertravel1Coefficient", L"CoefOvertravel1", nullptr, kUnset, 1, 10,
     2, L"", 1},
    {New<KvOvertravel2Coefficient>, L"KvOvertravel2Coefficient", L"CoefOvertravel2", nullptr, kUnset, 1, 10,
     2, L"", 1},
    {New<KvTravelLimitCoefficient>, L"KvTravelLimitCoefficient", L"CoefTravelLimit", nullptr, kUnset, 1, 10,
     2, L"", 1},
    {New<KvExtensometerLimitCoefficient>, L"KvExtensometerLimitCoefficient", L"CoefExtensometerLimit",
     nullptr, kUnset, 1, 10, 2, L"", 1},
    {New<KvMaxLoadCoefficient>, L"KvMaxLoadCoefficient", L"CoefMaxLoad", nullptr, kUnset, 1, 10, 1, L"", 1},
    {New<KvMaxDistanceCoefficient>, L"KvMaxDistanceCoefficient", L"CoefMaxDistance",
     L"CoefDistanceLimitFullName", kUnset, 1, 10, 2, L"", 1},
    {New<KvBreakAfterDropCoefficient>, L"KvBreakAfterDropCoefficient", L"CoefBreakAfterDrop", nullptr, kUnset,
     1, 10, 1, L"", 1},
    {New<KvBreakPercentCoefficient>, L"KvBreakPercentCoefficient", L"CoefBreakPercent", nullptr, kUnset, 1, 6,
     14, L"", 1},
    {New<KvMinBreakCoefficient>, L"KvMinBreakCoefficient", L"CoefMinBreak", nullptr, kUnset, 1, 10, 1, L"",
     1},
    {New<KvDurationCoefficient>, L"KvDurationCoefficient", L"CoefDuration", nullptr, kUnset, 1, 12, 38, L"",
     1},
    {New<KvHoldDurationCoefficient>, L"KvHoldDurationCoefficient", L"CoefDuration", nullptr, kUnset, 1, 12,
     38, L"", 1},
    {New<KvDwell1Coefficient>, L"KvDwell1Coefficient", L"CoefDwell1", nullptr, kUnset, 1, 12, 3, L"", 1},
    {New<KvDwell2Coefficient>, L"KvDwell2Coefficient", L"CoefDwell2", nullptr, kUnset, 1, 12, 3, L"", 1},
    {New<KvNumberOfCyclesCoefficient>, L"KvNumberOfCyclesCoefficient", L"CoefNumberOfCycles", nullptr, L"", 1,
     6, 40, L"", 0},
    {New<KvNumberOfLoopsCoefficient>, L"KvNumberOfLoopsCoefficient", L"CoefNumberOfLoops", nullptr, L"", 1, 6,
     40, L"", 0},
    {New<KvCountCoefficient>, L"KvCountCoefficient", L"CoefCount", nullptr, L"0", 1, 5, 8, L"", 1},
    {New<KvCycleLimitCoefficient>, L"KvCycleLimitCoefficient", L"CoefCycleLimit", nullptr, L"DistanceChoice",
     5, 0, 0, L"ListIdCycleLimit", 0},
    {New<KvCycleMethodCoefficient>, L"KvCycleMethodCoefficient", L"CoefCycleMethod", nullptr, L"CountChoice",
     5, 0, 0, L"ListIdCycleMethod", 0},
    {New<KvCyclesCoefficient>, L"KvCyclesCoefficient", L"CoefCycles", nullptr, L"", 1, 6, 8, L"", 0},
    {New<KvCyclesOrDurationCoefficient>, L"KvCyclesOrDurationCoefficient", L"CoefCyclesOrDuration", nullptr,
     L"0", 17, 5, 8, L"", 0},
    {New<KvInputLineCoefficient>, L"KvInputLineCoefficient", L"CoefInputLine", nullptr, L"InputLineChooseOne",
     5, 0, 0, L"ListIdInputLines", 1},
    {New<KvOutputLineCoefficient>, L"KvOutputLineCoefficient", L"CoefOutputLine", nullptr,
     L"InputLineChooseOne", 5, 0, 0, L"ListIdOutputLines", 1},
    {New<KvIOCoefficient>, L"KvIOCoefficient", L"CoefIO", nullptr, L"InputLineChooseOne", 5, 0, 0,
     L"ListIdInputOrOutputLines", 1},
    {New<KvIOStateCoefficient>, L"KvIOStateCoefficient", L"CoefIOState", nullptr, L"OutputActiveHigh", 5, 0,
     0, L"54E30EDF-048F-4B72-9433-0C4ECFC64FDB", 1},
    {New<KvOutputTriggerCoefficient>, L"KvOutputTriggerCoefficient", L"CoefOutputTrigger", nullptr,
     L"TriggerAlways", 5, 0, 0, L"ListIdOutputTriggers", 1},
    {New<KvConditionCoefficient>, L"KvConditionCoefficient", L"CoefCondition", nullptr, L"ListFormula", 5, 0,
     0, L"ListTrueFalseFormula", 0},
    {New<KvPromptCoefficient>, L"KvPromptCoefficient", L"CoefPrompt", nullptr, L"", 16, 100, 0, L"", 1},
    {New<KvAskTypeCoefficient>, L"KvAskTypeCoefficient", L"CoefAskType", nullptr, L"AskIsAlphanumeric", 5, 0,
     0, L"ListAskType", 1},
    {New<KvOncePerBatchCoefficient>, L"KvOncePerBatchCoefficient", L"CoefOncePerBatch", nullptr, L"No", 5, 0,
     0, kYesNo, 1},
    {New<KvPromptOnRunCoefficient>, L"KvPromptOnRunCoefficient", L"CoefPromptOnRun", nullptr, L"No", 5, 0, 0,
     kYesNo, 0},
    {New<KvEndWithErrorCoefficient>, L"KvEndWithErrorCoefficient", L"CoefEndWithError", nullptr, L"No", 5, 0,
     0, kYesNo, 0},
    {New<KvDisplayGraphCoefficient>, L"KvDisplayGraphCoefficient", L"CoefDisplayGraph", nullptr, L"No", 5, 0,
     0, kYesNo, 1},
    {New<KvSamplingRateCoefficient>, L"KvSamplingRateCoefficient", L"CoefSamplingRate", nullptr, L"100", 1, 8,
     13, L"", 0},
    {New<KvLockTestCoefficient>, L"KvLockTestCoefficient", L"CoefLockTest", nullptr, L"No", 5, 0, 0, kYesNo,
     0},
    {New<KvLastBatchStepCoefficient>, L"KvLastBatchStepCoefficient", L"LastBatchStep",
     L"LastBatchStepNoFullName", L"", 16, 4, 8, L"", 0},
    {New<KvOperatorCoefficient>, L"KvOperatorCoefficient", L"CoefOperator", nullptr, L"0", 18, 5, 8, L"", 0},
    {New<KvExceptionsAreFatalCoefficient>, L"KvExceptionsAreFatalCoefficient", L"CoefExceptionsAreFatal",
     nullptr, L"Yes", 5, 0, 0, kYesNo, 0},
    {New<KvAutoHomeCoefficient>, L"KvAutoHomeCoefficient", L"CoefAutoHome", nullptr, L"No", 5, 0, 0, kYesNo,
     0},
    {New<KvAutoReturnCoefficient>, L"KvAutoReturnCoefficient", L"CoefAutoReturn", nullptr, L"No", 5, 0, 0,
     kYesNo, 0},
    {New<KvLoadCellCoefficient>, L"KvLoadCellCoefficient", L"CoefLoadCell", nullptr, L"LoadCellAny", 5, 0, 0,
     L"ListLoadCellWithAny", 0},
    {New<KvExtensometerCoefficient>, L"KvExtensometerCoefficient", L"CoefExtensometer", nullptr,
     L"ExtensometerNo", 5, 0, 0, L"ListExtensometerWithAny", 0},
    {New<KvMassScalarCoefficient>, L"KvMassScalarCoefficient", L"CoefMassScalar", nullptr, L"1", 1, 8, 13,
     L"", 0},
    {New<KvTensionOrCompressionCoefficient>, L"KvTensionOrCompressionCoefficient",
     L"CoefTensionOrCompression", nullptr, L"Tension", 5, 0, 0, L"ListIdNegativeLoad", 0},
    {New<KvPassFailCoefficient>, L"KvPassFailCoefficient", L"CoefPassFailCoefficient", nullptr, L"", 1, 10, 0,
     L"", 0},
    {New<KvZeroLoadCoefficient>, L"KvZeroLoadCoefficient", L"CoefZeroLoad", nullptr, L"0", 18, 5, 8, L"", 0},
    {New<KvZeroDistanceCoefficient>, L"KvZeroDistanceCoefficient", L"CoefZeroDistance", nullptr, L"0", 18, 5,
     8, L"", 0},
    {New<KvZeroLoadAtStartCoefficient>, L"KvZeroLoadAtStartCoefficient", L"CoefZeroLoadAtStart", nullptr,
     L"Yes", 5, 0, 0, kYesNo, 0},
    {New<KvPresetLoadCoefficient>, L"KvPresetLoadCoefficient", L"CoefPresetLoad", nullptr, kUnset, 1, 10, 1,
     L"", 1},
    {New<KvPresetDistanceCoefficient>, L"KvPresetDistanceCoefficient", L"CoefPresetDistance", nullptr, kUnset,
     1, 10, 2, L"", 1},
    {New<KvPresetMassCoefficient>, L"KvPresetMassCoefficient", L"CoefPresetMass", nullptr, kUnset, 1, 10, 35,
     L"", 1},
    {New<KvDatumChoiceCoefficient>, L"KvDatumChoiceCoefficient", L"CoefDatumChoice", nullptr, L"Datum0", 5, 0,
     0, L"ListDatumChoice", 1},
    {New<KvDatumFixtureLengthCoefficient>, L"KvDatumFixtureLengthCoefficient", L"CoefDatumFixtureLength",
     nullptr, L"0.0", 1, 10, 2, L"", 0},
    {New<KvMeasureDistanceCoefficient>, L"KvMeasureDistanceCoefficient", L"CoefMeasureDistance", nullptr,
     L"0", 17, 5, 8, L"", 0},
    {New<KvMeasureInitialTensionCoefficient>, L"KvMeasureInitialTensionCoefficient",
     L"CoefMeasureInitialTension", nullptr, L"0", 17, 5, 8, L"", 0},
    {New<KvMeasureSolidLengthCoefficient>, L"KvMeasureSolidLengthCoefficient", L"CoefMeasureSolidLength",
     nullptr, L"0", 17, 5, 8, L"", 0},
    {New<KvOnePointCoefficient>, L"KvOnePointCoefficient", L"CoefOnePoint", nullptr, L"2", 17, 5, 8, L"", 0},
    {New<KvTwoPointCoefficient>, L"KvTwoPointCoefficient", L"CoefTwoPoint", nullptr, L"2", 17, 5, 8, L"", 0},
    {New<KvLoadOrDistanceCoefficient>, L"KvLoadOrDistanceCoefficient", L"CoefLoadOrDistance", nullptr, L"0",
     17, 5, 8, L"", 0},
    {New<KvLoadSetCoefficient>, L"KvLoadSetCoefficient", L"CoefLoadSet", nullptr, L"0", 17, 5, 8, L"", 0},
    {New<KvPrecycleCoefficient>, L"KvPrecycleCoefficient", L"CoefPrecycle", nullptr, L"0", 17, 5, 8, L"", 0},
    {New<KvPreloadCoefficient>, L"KvPreloadCoefficient", L"CoefPreload", nullptr, L"0", 17, 5, 8, L"", 0},
    {New<KvScragCoefficient>, L"KvScragCoefficient", L"CoefScrag", nullptr, L"0", 17, 5, 8, L"", 0},
    {New<KvEnterDistanceCoefficient>, L"KvEnterDistanceCoefficient", L"CoefEnterDistance", nullptr, L"0", 17,
     5, 8, L"", 0},
    {New<KvSolidLoadCoefficient>, L"KvSolidLoadCoefficient", L"CoefSolidLoad", nullptr, kUnset, 1, 10, 1, L"",
     1},
    {New<KvSeparatedLengthCoefficient>, L"KvSeparatedLengthCoefficient", L"CoefSeparatedLength", nullptr,
     kUnset, 1, 10, 2, L"", 1},
    {New<KvFreeDistanceCoefficient>, L"KvFreeDistanceCoefficient", L"CoefFreeDistance", nullptr, kUnset, 1,
     10, 2, L"", 1},
    {New<KvPeakNumberCoefficient>, L"KvPeakNumberCoefficient", L"CoefPeakNumber", nullptr, kUnset, 1, 10, 14,
     L"", 1},
    {New<KvPeakSensitivityCoefficient>, L"KvPeakSensitivityCoefficient", L"CoefPeakSensitivity", nullptr,
     kUnset, 1, 10, 14, L"", 1},
    {New<KvMinPtsForSlopeCoefficient>, L"KvMinPtsForSlopeCoefficient", L"CoefMinPtsForSlope", nullptr, kUnset,
     1, 10, 8, L"", 1},
    {New<KvOffsetForYieldCoefficient>, L"KvOffsetForYieldCoefficient", L"CoefPercentOffsetForYield", nullptr,
     kUnset, 1, 10, 14, L"", 1},
    {New<KvStartingStepCoefficient>, L"KvStartingStepCoefficient", L"CoefStartingStep", nullptr, L"", 1, 6, 8,
     L"", 0},
    {New<KvVariableNameCoefficient>, L"KvVariableNameCoefficient", L"CoefVariableName",
     L"CoefVariableFullName", L"", 16, 8, 0, L"", 1},
    {New<KvRunNoCoefficient>, L"KvRunNoCoefficient", L"CoefRunNo", nullptr, L"1", 1, 6, 8, L"", 0},
    {New<KvRunsLimitCoefficient>, L"KvRunsLimitCoefficient", L"CoefRunsLimit", nullptr, L"25", 1, 4, 8, L"",
     0},
    {New<KvBatchCoefficient>, L"KvBatchCoefficient", L"CoefBatch", nullptr, L"0", 18, 5, 8, L"", 0},
    {New<KvCollectDataCoefficient>, L"KvCollectDataCoefficient", L"CoefCollectData", nullptr, L"Yes", 5, 0, 0,
     kYesNo, 0},
    {New<KvHeightModeCoefficient>, L"KvHeightModeCoefficient", L"CoefHeightMode", nullptr, L"No", 7, 0, 0,
     L"", 0},
};

// Phrases whose translation is the key with "en:" before it.
void AddPhrases(ZendiTextManager& texts, std::initializer_list<const wchar_t*> keys) {
    auto english =
        SmartCountedPtr<ZendiTextLanguagePhraseList>(new ZendiTextLanguagePhraseList(L"en", L"en"));
    for (const wchar_t* key : keys)
        english->addPhrase(
            SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, std::wstring(L"en:") + key, L"")));
    texts.addLanguageList(english);
    texts.setCurrentLanguage(L"en");
}

std::wstring En(const wchar_t* key) {
    return std::wstring(L"en:") + key;
}

class HeightMode : public CurrentTestQuery {
public:
    bool isCurrentTestInHeightMode() const override { return true; }
};

// A current test whose data step has the given number (0: none).
class TestWithDataStep : public CoefficientTestContext {
public:
    explicit TestWithDataStep(std::int32_t dataStep) : m_dataStep(dataStep) {}
    bool hasCurrentTest() const override { return true; }
    std::int32_t dataStepNumber() const override { return m_dataStep; }

private:
    std::int32_t m_dataStep;
};

// A fresh data folder, fresh display-format and motion settings (MaxVelocity 10) and English phrases.
class StepParameterTest : public CoefficientFileTest {
protected:
    void SetUp() override {
        CoefficientFileTest::SetUp();
        m_motion.at(0)->setFieldText(L"MaxVelocity", L"10");
        AddPhrases(m_texts,
                   {L"CoefTargetHeight", L"CoefTargetHeightFullName", L"CoefTargetDistance1",
                    L"CoefHeightLimit", L"CoefHeightLimitFullName", L"CoefHeightTravelLimit",
                    L"CoefHeightTravelLimitFullName", L"CoefPresetHeight", L"CoefPresetHeightFullName",
                    L"CoefTargetLoad", L"CoefDistanceLimit", L"CoefDistanceLimitFullName"});
    }

    // Writes the parameter and reads it back into a new object of its class made by the factory.
    KvCoefficientPtr roundTrip(KvCoefficient& written) {
        const std::string bytes = writeFile([&](const auto& file) { EXPECT_TRUE(written.writeXml(file)); });
        KvCoefficientPtr read = CreateCoefficientByClassName(written.className());
        if (read)
            EXPECT_TRUE(read->readXml(parse(bytes)));
        return read;
    }

    KvCoefficientPtr readText(const wchar_t* className, const std::wstring& text) {
        KvCoefficientPtr read = CreateCoefficientByClassName(className);
        if (read)
            EXPECT_TRUE(read->readXml(parse(Utf16Bytes(text))));
        return read;
    }

    MotionManager m_motion;
    DisplayFormatManager m_formats;
    ZendiTextManager m_texts;

private:
    ZendalInstanceSeam<MotionManager>::Scoped m_useMotion{&m_motion};
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
};

void ExpectField(const KvCoefficient& parameter, const Identity& row, const wchar_t* value,
                 std::int32_t maxLen) {
    const CoefficientField& field = *parameter.valueHolder();
    const bool keyedByFullName =
        std::wstring(row.key) == L"CoefCycleLimit" || std::wstring(row.key) == L"CoefCycleMethod";
    EXPECT_EQ(field.key().text(), keyedByFullName ? row.fullNameText() : std::wstring(row.key));
    EXPECT_EQ(field.toWideString(), value);
    EXPECT_EQ(field.controlType(), row.controlType);
    EXPECT_EQ(field.maxLen(), maxLen);
    EXPECT_EQ(field.textType(), row.textType);
    EXPECT_EQ(field.listId().text(), row.listId);
    EXPECT_EQ(field.coefficientLoadType(), 0);
    EXPECT_EQ(field.extraStr(), L"");
}

} // namespace

TEST_F(StepParameterTest, EveryClassIsBuiltAsItsRowAndSurvivesCloneAndTheFactory) {
    EXPECT_EQ(std::size(kIdentities), 96u);
    for (const Identity& row : kIdentities) {
        SCOPED_TRACE(row.className);
        const std::unique_ptr<KvCoefficient> made(row.make());
        EXPECT_EQ(made->className(), row.className);
        EXPECT_EQ(made->getCoefficientId().text(), row.key);
        EXPECT_EQ(made->fullNameKeyText(), row.fullNameText());
        ExpectField(*made, row, row.initial, row.maxLen);
        EXPECT_EQ(made->scopeCount(), row.scopeCount);
        EXPECT_EQ(made->toleranceCount(), 0);
        EXPECT_FALSE(made->getNominal());

        const std::unique_ptr<KvCoefficient> cloned(made->clone());
        EXPECT_EQ(cloned->className(), row.className);
        EXPECT_EQ(cloned->fullNameKeyText(), row.fullNameText());
        ExpectField(*cloned, row, row.initial, row.maxLen);

        made->valueHolder()->fromWideString(L"7");
        made->setLabel(L"Seven");
        const KvCoefficientPtr read = roundTrip(*made);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->className(), row.className);
        EXPECT_EQ(read->getCoefficientId().text(), row.key);
        EXPECT_EQ(read->fullNameKeyText(), row.fullNameText());
        EXPECT_EQ(read->label(), L"Seven");
        const bool widened = std::wstring(row.className) == L"KvCountCoefficient";
        ExpectField(*read, row, L"7", widened ? 12 : row.maxLen);
        EXPECT_EQ(read->scopeCount(), row.scopeCount);
    }
}

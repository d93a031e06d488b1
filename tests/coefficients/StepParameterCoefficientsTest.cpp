/*
 * Builds parameter objects of many KvCoefficient classes and checks what they hold after
 * construction, cloning, validation, renaming and an XML round trip. Two tables carry much of the
 * expected data: kIdentities has one row per class and feeds several tests, and kClamps lists
 * single calls of validate with the text before and after. The fixture installs its own motion,
 * display-format and text managers through scoped seams, so these must be in place before a
 * parameter is built, because constructors already read settings and phrases. Tests that need a
 * current test or height mode add a further scoped seam of their own. A last test, outside the
 * fixture, checks the layout of the formula keypad.
 */
#include "CoefficientTestContext.h"
#include "CoefficientTestSupport.h"
#include "CoefficientText.h"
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

// Being a plain function template, New<T> can be stored in a table as a function pointer, so a row
// can build its class on demand. The returned object is a bare new, and the caller owns it; the
// tests put it straight into a unique_ptr.
template <class T> KvCoefficient* New() {
    return new T;
}

// The text of a value that has not been set. It is not empty text, and the classes treat the two
// differently: for a number of cycles, empty becomes 2 while this text reads as a large number and
// becomes 1000.
constexpr const wchar_t* kUnset = kUnsetValueText;
// The id of the choice list that the parameters starting as Yes or No share.
// KvHeightModeCoefficient also holds Yes or No, but it has control type 7 and an empty list id, so
// it does not use this constant.
constexpr const wchar_t* kYesNo = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

// A parameter as it is constructed; a null full name is the key phrase followed by "FullName".
struct Identity {
    // Returns a new object at every call, so no state passes from one test to another through the
    // table.
    KvCoefficient* (*make)();
    const wchar_t* className;
    // Serves as the coefficient id and, apart from two classes that ExpectField singles out, also
    // as the key of the value field. It need not be unique: KvDurationCoefficient and
    // KvHoldDurationCoefficient both use CoefDuration, so only the class name tells such rows
    // apart.
    const wchar_t* key;
    const wchar_t* fullName;
    // The text right after construction. For KvRunsLimitCoefficient the 25 holds only while the
    // data folder has no ini file with another default, which the fresh folder of the fixture
    // provides.
    const wchar_t* initial;
    std::int32_t controlType;
    // The length as constructed. Reading from a file may change it, so ExpectField takes the
    // expected length as an argument instead of using this field.
    std::int32_t maxLen;
    std::int32_t textType;
    // Empty for parameters without a choice list. The rows with control type 5 name a list here
    // and have 0 for both the length and the text type.
    const wchar_t* listId;
    // What scopeCount() answers, which can be 0 for a class that still has a scope:
    // KvCollectDataCoefficient has 0 here, yet findScope finds its ForStepNo.
    std::int32_t scopeCount;

    // Key CoefTargetLoad with a null full name gives CoefTargetLoadFullName.
    // KvMaxDistanceCoefficient spells its phrase out because it borrows CoefDistanceLimitFullName,
    // which its own key CoefMaxDistance could not yield.
    std::wstring fullNameText() const { return fullName ? fullName : std::wstring(key) + L"FullName"; }
};

// The order of the rows matters: the tests that collect class names by predicate compare them with
// lists in this same order. A new row also changes the expected count of 96 and, if the class has
// limits or a special predicate, the list in that test.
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
    // One list holds the phrases of one language. It is filled completely, then registered, and
    // only then is its language made current, so lookups made afterwards find every key passed in.
    auto english =
        SmartCountedPtr<ZendiTextLanguagePhraseList>(new ZendiTextLanguagePhraseList(L"en", L"en"));
    for (const wchar_t* key : keys)
        english->addPhrase(
            SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, std::wstring(L"en:") + key, L"")));
    texts.addLanguageList(english);
    texts.setCurrentLanguage(L"en");
}

// Repeats the translation rule of AddPhrases, so it gives the right expectation only for keys the
// fixture has added. For other keys the tests ask phraseText for the expected text instead.
std::wstring En(const wchar_t* key) {
    return std::wstring(L"en:") + key;
}

// Stands in for the query about the current test and puts it in height mode for as long as a
// scoped seam points to it. A parameter built meanwhile takes the height wording.
class HeightMode : public CurrentTestQuery {
public:
    bool isCurrentTestInHeightMode() const override { return true; }
};

// A current test whose data step has the given number (0: none).
class TestWithDataStep : public CoefficientTestContext {
public:
    explicit TestWithDataStep(std::int32_t dataStep) : m_dataStep(dataStep) {}
    // Stays true even for data step 0, so that case means a current test without a data step.
    // Having no current test at all is a different situation, in which validating a starting step
    // throws.
    bool hasCurrentTest() const override { return true; }
    std::int32_t dataStepNumber() const override { return m_dataStep; }

private:
    std::int32_t m_dataStep;
};

// A fresh data folder, fresh display-format and motion settings (MaxVelocity 10) and English phrases.
class StepParameterTest : public CoefficientFileTest {
protected:
    // The base class goes first because it prepares the data folder. The managers are already
    // installed by then, since the seams are members and are set up when the fixture object is
    // constructed.
    void SetUp() override {
        CoefficientFileTest::SetUp();
        // The speed rows of kClamps depend on this value: 12 is cut to 10 because of it. Settings
        // are stored as text, so the limit can also be set to something that is not a number,
        // which another test does.
        m_motion.at(0)->setFieldText(L"MaxVelocity", L"10");
        // Only some of the phrases the tests ask for are added. CoefTravelLimit and
        // CoefPresetDistance, for instance, are absent, so expectations about them have to go
        // through phraseText rather than En.
        AddPhrases(m_texts,
                   {L"CoefTargetHeight", L"CoefTargetHeightFullName", L"CoefTargetDistance1",
                    L"CoefHeightLimit", L"CoefHeightLimitFullName", L"CoefHeightTravelLimit",
                    L"CoefHeightTravelLimitFullName", L"CoefPresetHeight", L"CoefPresetHeightFullName",
                    L"CoefTargetLoad", L"CoefDistanceLimit", L"CoefDistanceLimitFullName"});
    }

    // Writes the parameter and reads it back into a new object of its class made by the factory.
    KvCoefficientPtr roundTrip(KvCoefficient& written) {
        // The object writes itself through the callback that writeFile runs, and the bytes come
        // back as a string. Parsing that string into a different object means that whatever
        // matches afterwards went through the XML and did not stay in memory.
        const std::string bytes = writeFile([&](const auto& file) { EXPECT_TRUE(written.writeXml(file)); });
        // Uses the class name the object itself reports, so a class that the factory does not
        // know, or that reports a wrong name, shows up here. The result may then be null; it is
        // returned as it is, and the caller has to assert on it before using it.
        KvCoefficientPtr read = CreateCoefficientByClassName(written.className());
        if (read) {
            EXPECT_TRUE(read->readXml(parse(bytes)));
        }
        return read;
    }

    // The counterpart of roundTrip for hand-written XML, used where the stored content must differ
    // from what the class itself would write. The text is turned into UTF-16 bytes before parsing,
    // and a class name unknown to the factory again gives null.
    KvCoefficientPtr readText(const wchar_t* className, const std::wstring& text) {
        KvCoefficientPtr read = CreateCoefficientByClassName(className);
        if (read) {
            EXPECT_TRUE(read->readXml(parse(Utf16Bytes(text))));
        }
        return read;
    }

    // The three managers must stay declared before the seams below. Members are constructed in
    // declaration order and destroyed in reverse, so the seams point to finished managers and let
    // go of them before these are destroyed.
    MotionManager m_motion;
    DisplayFormatManager m_formats;
    ZendiTextManager m_texts;

private:
    ZendalInstanceSeam<MotionManager>::Scoped m_useMotion{&m_motion};
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
};

// Checks the value field against a row, with the text and the length passed separately because
// those two differ between a new object and one read back. The remaining properties must be the
// same at both stages.
void ExpectField(const KvCoefficient& parameter, const Identity& row, const wchar_t* value,
                 std::int32_t maxLen) {
    const CoefficientField& field = *parameter.valueHolder();
    // These two classes file their value under the full name phrase instead of the key. For
    // CoefCycleMethod the field key is therefore CoefCycleMethodFullName, which is also the name
    // of the XML element that holds the value.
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

// Takes each class through three stages: as constructed, as cloned, and as written, rebuilt by the
// factory and read back. The same row describes all three, apart from the value, the label and one
// length, so an attribute lost on the way shows up as a difference from the table.
TEST_F(StepParameterTest, EveryClassIsBuiltAsItsRowAndSurvivesCloneAndTheFactory) {
    // Keeps the table from shrinking or growing unnoticed; the loop alone would pass just as well
    // with a row missing.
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

        // The clone is made before the value and label change below, so the initial text of the
        // row is the right expectation for it.
        const std::unique_ptr<KvCoefficient> cloned(made->clone());
        EXPECT_EQ(cloned->className(), row.className);
        EXPECT_EQ(cloned->fullNameKeyText(), row.fullNameText());
        ExpectField(*cloned, row, row.initial, row.maxLen);

        // The 7 goes into choices and radio buttons as well, though it is not an entry such as Yes
        // or Tension. That works because validate is not called here, and writing and reading pass
        // the text on unchanged. A sampling rate also comes back as 7 and is not moved to one of
        // its steps.
        made->valueHolder()->fromWideString(L"7");
        made->setLabel(L"Seven");
        const KvCoefficientPtr read = roundTrip(*made);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->className(), row.className);
        EXPECT_EQ(read->getCoefficientId().text(), row.key);
        EXPECT_EQ(read->fullNameKeyText(), row.fullNameText());
        EXPECT_EQ(read->label(), L"Seven");
        // Reading a KvCountCoefficient sets its length to 12, whatever was stored, so the 5 of its
        // row no longer holds after the round trip. The other classes come back with the length
        // they were written with.
        const bool widened = std::wstring(row.className) == L"KvCountCoefficient";
        ExpectField(*read, row, L"7", widened ? 12 : row.maxLen);
        EXPECT_EQ(read->scopeCount(), row.scopeCount);
    }
}

namespace {

// One run of validate on a new parameter holding `before` (and `extraStr`), with isValid set to
// `validBefore` first.
struct Clamp {
    const char* what;
    KvCoefficient* (*make)();
    // The text put in before validate runs. It need not be a number: letters, variable names,
    // empty text and the unset text each have their own outcome, depending on the class.
    const wchar_t* before;
    const wchar_t* after;
    // The value validate returns, kept apart from the validity flag because they can differ. An
    // empty dwell returns true and yet leaves a flag that was false as it was.
    bool answer;
    bool validAfter;
    // Starting from false is the more telling choice where the flag should end up true, since only
    // validate can have set it. Where it starts and ends as false while the answer is true, the
    // row shows that validate left the flag alone.
    bool validBefore = true;
    // Holds the formula behind a value. The speed of 20 is above the limit of 10 and would be cut,
    // but with Gap*2 stored here it stays 20.
    const wchar_t* extraStr = L"";
};

// A clamped real value is written with twelve decimals, a clamped count as a whole number, and
// text already within bounds mostly stays as typed. Sampling rates are the exception: they move to
// a fixed step and are rewritten even if they fit, so 1 becomes 1.000000000000. Of the halfway
// values, 3 goes down to 2 and 1500 down to 1000, while 4.5 goes up to 5. Runs limits, last batch
// steps and starting steps are rejected instead of corrected, so their text stays and the answer
// is false.
const Clamp kClamps[] = {
    {"rate: empty", New<KvRateCoefficient>, L"", L"0.001000000000", true, true},
    {"rate: unset", New<KvRateCoefficient>, kUnset, L"0.001000000000", true, true},
    {"rate: negative stays", New<KvRateCoefficient>, L"-5", L"-5", true, true, false},
    {"speed: 0", New<KvSpeedCoefficient>, L"0", L"0.001000000000", true, true},
    {"speed: unset", New<KvSpeedCoefficient>, kUnset, L"0.001000000000", true, true},
    {"speed: above MaxVelocity", New<KvSpeedCoefficient>, L"12", L"10.000000000000", true, true},
    {"speed: within", New<KvSpeedCoefficient>, L"7", L"7", true, true, false},
    {"speed: a variable", New<KvSpeedCoefficient>, L"Gap", L"Gap", true, true},
    {"speed: a formula kept aside", New<KvSpeedCoefficient>, L"20", L"20", true, true, true, L"Gap*2"},
    {"second speed: unset stays", New<KvSpeed1Coefficient>, kUnset, kUnset, true, true},
    {"second speed: letters read 0", New<KvSpeed1Coefficient>, L"abc", L"0.001000000000", true, true},
    {"second speed: above MaxVelocity", New<KvSpeed2Coefficient>, L"10,5", L"10.000000000000", true, true},
    {"percent: below", New<KvBreakPercentCoefficient>, L"0.5", L"1.000000000000", true, true},
    {"percent: above", New<KvBreakPercentCoefficient>, L"150", L"99.000000000000", true, true},
    {"percent: empty stays", New<KvBreakPercentCoefficient>, L"", L"", true, true, false},
    {"peak sensitivity: above", New<KvPeakSensitivityCoefficient>, L"100", L"99.000000000000", true, true},
    {"dwell: negative", New<KvDwell1Coefficient>, L"-1", L"0.000000000000", true, true, false},
    {"dwell: above", New<KvDwell2Coefficient>, L"40000", L"30000.000000000000", true, true},
    {"dwell: empty keeps validity", New<KvDwell1Coefficient>, L"", L"", true, false, false},
    {"duration: above", New<KvDurationCoefficient>, L"200000", L"172800.000000000000", true, true},
    {"duration: a variable keeps validity", New<KvDurationCoefficient>, L"Gap", L"Gap", true, false, false},
    {"hold duration: negative", New<KvHoldDurationCoefficient>, L"-3", L"0.000000000000", true, true},
    {"hold duration: unset keeps validity", New<KvHoldDurationCoefficient>, kUnset, kUnset, true, false,
     false},
    {"count: empty", New<KvNumberOfCyclesCoefficient>, L"", L"2", true, true, false},
    {"count: 1", New<KvNumberOfCyclesCoefficient>, L"1", L"2", true, true},
    {"count: above", New<KvNumberOfLoopsCoefficient>, L"1001", L"1000", true, true},
    {"count: within", New<KvNumberOfLoopsCoefficient>, L"500", L"500", true, true},
    {"count: the unset text reads as a large number", New<KvNumberOfCyclesCoefficient>, kUnset, L"1000", true,
     true},
    {"count: a formula keeps validity", New<KvNumberOfLoopsCoefficient>, L"Loops", L"Loops", true, false,
     false},
    {"cycle count never changes validity", New<KvCountCoefficient>, L"abc", L"abc", false, false, false},
    {"last batch step: empty", New<KvLastBatchStepCoefficient>, L"", L"", true, true, false},
    {"last batch step: unset", New<KvLastBatchStepCoefficient>, kUnset, kUnset, true, true, false},
    {"last batch step: 1", New<KvLastBatchStepCoefficient>, L"1", L"1", false, false},
    {"last batch step: 2", New<KvLastBatchStepCoefficient>, L"2", L"2", true, true, false},
    {"last batch step: letters", New<KvLastBatchStepCoefficient>, L"abc", L"abc", false, false},
    {"sampling rate 3", New<KvSamplingRateCoefficient>, L"3", L"2.000000000000", true, true},
    {"sampling rate 3.5", New<KvSamplingRateCoefficient>, L"3.5", L"4.000000000000", true, true},
    {"sampling rate 4.5", New<KvSamplingRateCoefficient>, L"4.5", L"5.000000000000", true, true},
    {"sampling rate 30", New<KvSamplingRateCoefficient>, L"30", L"25.000000000000", true, true},
    {"sampling rate 33", New<KvSamplingRateCoefficient>, L"33", L"40.000000000000", true, true},
    {"sampling rate 112", New<KvSamplingRateCoefficient>, L"112", L"100.000000000000", true, true},
    {"sampling rate 113", New<KvSamplingRateCoefficient>, L"113", L"125.000000000000", true, true},
    {"sampling rate 1500", New<KvSamplingRateCoefficient>, L"1500", L"1000.000000000000", true, true},
    {"sampling rate 1500.5", New<KvSamplingRateCoefficient>, L"1500.5", L"2000.000000000000", true, true},
    {"sampling rate 2500", New<KvSamplingRateCoefficient>, L"2500", L"2000.000000000000", true, true},
    {"sampling rate 1", New<KvSamplingRateCoefficient>, L"1", L"1.000000000000", true, true, false},
    {"sampling rate 0.5", New<KvSamplingRateCoefficient>, L"0.5", L"0.500000000000", true, true},
    {"sampling rate empty", New<KvSamplingRateCoefficient>, L"", L"0.000000000000", true, true},
    {"sampling rate unset", New<KvSamplingRateCoefficient>, kUnset, L"2000.000000000000", true, true},
    {"mass scalar 0", New<KvMassScalarCoefficient>, L"0", L"0.000010000000", true, true, false},
    {"mass scalar unset", New<KvMassScalarCoefficient>, kUnset, L"10000.000000000000", true, true},
    {"mass scalar within", New<KvMassScalarCoefficient>, L"2.5", L"2.5", true, true},
    {"peak number 0", New<KvPeakNumberCoefficient>, L"0", L"1", true, true},
    {"peak number a million", New<KvPeakNumberCoefficient>, L"1000000", L"1000000", true, true},
    {"peak number 250", New<KvPeakNumberCoefficient>, L"250", L"250", true, true},
    {"slope points 1.5", New<KvMinPtsForSlopeCoefficient>, L"1.5", L"2", true, true},
    {"slope points 20000", New<KvMinPtsForSlopeCoefficient>, L"20000", L"10000", true, true},
    {"slope points unset", New<KvMinPtsForSlopeCoefficient>, kUnset, kUnset, true, true},
    {"yield offset 0.05", New<KvOffsetForYieldCoefficient>, L"0.05", L"0.100000000000", true, true},
    {"yield offset 100", New<KvOffsetForYieldCoefficient>, L"100", L"99.000000000000", true, true},
    {"runs limit 0", New<KvRunsLimitCoefficient>, L"0", L"0", false, false},
    {"runs limit 1001", New<KvRunsLimitCoefficient>, L"1001", L"1001", false, false},
    {"runs limit empty", New<KvRunsLimitCoefficient>, L"", L"", false, false},
    {"runs limit unset", New<KvRunsLimitCoefficient>, kUnset, kUnset, false, false},
    {"runs limit 1", New<KvRunsLimitCoefficient>, L"1", L"1", true, true, false},
    {"runs limit 1000", New<KvRunsLimitCoefficient>, L"1000", L"1000", true, true, false},
    {"a choice is always valid", New<KvInputLineCoefficient>, L"anything", L"anything", true, true, false},
    {"a radio button is always valid", New<KvScragCoefficient>, L"-40", L"-40", true, true, false},
    {"a plain target has no limits", New<KvTargetLoadCoefficient>, L"", L"", true, true, false},
};

} // namespace

// Each row gets a new parameter, so no flag or text carries over from the row before. The speed
// rows also depend on the MaxVelocity of 10 that SetUp stores.
TEST_F(StepParameterTest, ValidateClampsToTheBoundsOfEachRule) {
    for (const Clamp& c : kClamps) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<KvCoefficient> parameter(c.make());
        parameter->valueHolder()->fromWideString(c.before);
        parameter->valueHolder()->setExtraStr(c.extraStr);
        // Set after the value and the formula text and directly before validate, so that the flag
        // read afterwards is either this one or the one validate put there.
        parameter->setIsValid(c.validBefore);
        EXPECT_EQ(parameter->validate(), c.answer);
        EXPECT_EQ(parameter->isValid(), c.validAfter);
        EXPECT_EQ(parameter->valueHolder()->toWideString(), c.after);
    }
}

// Having limits does not mean that validate corrects the value: KvRunsLimitCoefficient and
// KvLastBatchStepCoefficient are in the list and only reject. Plain targets and load or distance
// limits are not in it, although their names may suggest otherwise. The names come out in the
// order of kIdentities.
TEST_F(StepParameterTest, WhichClassesHaveLimits) {
    std::vector<std::wstring> limited;
    for (const Identity& row : kIdentities) {
        const std::unique_ptr<KvCoefficient> made(row.make());
        if (made->hasLimits())
            limited.push_back(row.className);
    }
    EXPECT_EQ(
        limited,
        (std::vector<std::wstring>{
            L"KvRateCoefficient",           L"KvSpeedCoefficient",           L"KvSpeed1Coefficient",
            L"KvSpeed2Coefficient",         L"KvBreakPercentCoefficient",    L"KvDurationCoefficient",
            L"KvHoldDurationCoefficient",   L"KvDwell1Coefficient",          L"KvDwell2Coefficient",
            L"KvNumberOfCyclesCoefficient", L"KvNumberOfLoopsCoefficient",   L"KvCountCoefficient",
            L"KvSamplingRateCoefficient",   L"KvLastBatchStepCoefficient",   L"KvMassScalarCoefficient",
            L"KvPeakNumberCoefficient",     L"KvPeakSensitivityCoefficient", L"KvMinPtsForSlopeCoefficient",
            L"KvOffsetForYieldCoefficient", L"KvStartingStepCoefficient",    L"KvRunsLimitCoefficient"}));
}

// With a MaxVelocity that is not a number, the upper bound becomes 1524, so 5000 is cut to that.
// The lower bound does not depend on the setting, and -1 is still raised to 0.001. A rate differs
// here, because a negative rate is left as it is.
TEST_F(StepParameterTest, ASpeedWithoutAUsableMaxVelocityIsHeldToTheStandsLimit) {
    m_motion.at(0)->setFieldText(L"MaxVelocity", L"none");
    KvSpeedCoefficient speed;
    speed.valueHolder()->fromWideString(L"5000");
    EXPECT_TRUE(speed.validate());
    EXPECT_EQ(speed.valueHolder()->toWideString(), L"1524.000000000000");
    speed.valueHolder()->fromWideString(L"-1");
    speed.validate();
    EXPECT_EQ(speed.valueHolder()->toWideString(), L"0.001000000000");
}

// The allowed range runs from 2 to one below the data step. Data step 6 allows 2 to 5, data step 3
// allows only 2, and data step 0 leaves no valid value, so even 2 is refused.
TEST_F(StepParameterTest, StartingStepIsValidFromStep2UpToTheStepBeforeTheDataStep) {
    struct Case {
        std::int32_t dataStep;
        const wchar_t* value;
        bool valid;
    };
    for (const Case& c :
         {Case{6, L"2", true}, Case{6, L"5", true}, Case{6, L"1", false}, Case{6, L"6", false},
          Case{6, L"", false}, Case{6, kUnset, false}, Case{3, L"3", false}, Case{3, L"2", true},
          Case{0, L"2", false}, Case{0, L"1", false}}) {
        SCOPED_TRACE(testing::Message() << "data step " << c.dataStep << ", value " << c.value);
        // Declared before the seam that points to it, so it is destroyed after the seam has let
        // go. Both last for one case only.
        TestWithDataStep test(c.dataStep);
        ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
        KvStartingStepCoefficient start;
        start.valueHolder()->fromWideString(c.value);
        EXPECT_EQ(start.validate(), c.valid);
        // A step out of range is only reported. The text stays as entered, even where the nearest
        // valid step would be obvious, as with 6 before data step 6.
        EXPECT_EQ(start.valueHolder()->toWideString(), c.value) << "nothing is written";
    }
    // By now the seam of the last case has ended and there is no current test. Without a data step
    // to compare with, validate throws instead of answering false, so callers need a current test
    // even for a plausible value such as 3.
    KvStartingStepCoefficient withoutTest;
    withoutTest.valueHolder()->fromWideString(L"3");
    EXPECT_THROW(withoutTest.validate(), BaseException);
}

// The default is looked up whenever a parameter is constructed and is not remembered between
// objects. That is why the same expression can give 25, then 40 once the file exists, then 25
// again.
TEST_F(StepParameterTest, RunsLimitStartsFromTheIniFileEachTime) {
    EXPECT_EQ(KvRunsLimitCoefficient().valueHolder()->toWideString(), L"25");
    writeDataFile("Settings/Vantrel.ini", "[Runs]\r\nDefaultLimit=40\r\n");
    KvRunsLimitCoefficient limit;
    EXPECT_EQ(limit.valueHolder()->toWideString(), L"40");
    EXPECT_TRUE(limit.validate());
    // The key and its value are the same as before, and only the section differs. The result of 25
    // shows that DefaultLimit counts only under Runs and that a missing entry falls back to the
    // built-in default.
    writeDataFile("Settings/Vantrel.ini", "[Other]\r\nDefaultLimit=40\r\n");
    EXPECT_EQ(KvRunsLimitCoefficient().valueHolder()->toWideString(), L"25");
}

TEST_F(StepParameterTest, HeightModeParameterFollowsTheDisplayFormatSetting) {
    struct Case {
        // An ordinary function pointer is enough because the four functions are static members.
        // They reach the manager of the fixture through the installed instance, not through an
        // object passed to them.
        void (*set)();
        const wchar_t* value;
    };
    for (const Case& c : {Case{&DisplayFormatManager::setHeightModeButton, L"Yes"},
                          Case{&DisplayFormatManager::setHeightModeButtonActive, L"Yes"},
                          Case{&DisplayFormatManager::setDistanceModeButton, L"No"},
                          Case{&DisplayFormatManager::setDistanceModeButtonActive, L"No"}}) {
        // The mode must be set before the parameter is built, as the test reads the value of a new
        // object right after construction. The active and the plain button of a mode give the same
        // answer.
        c.set();
        EXPECT_EQ(KvHeightModeCoefficient().valueHolder()->toWideString(), c.value);
    }
    // Writes a mode text that none of the four setters is expected to stand for. Such text counts
    // as not being in height mode, so the parameter says No and does not fail.
    m_formats.currentNotation()->setFieldText(L"CurrentHeightMode", L"Other");
    EXPECT_EQ(KvHeightModeCoefficient().valueHolder()->toWideString(), L"No");
}

// The wording is checked on objects built before and after height mode is switched on, since the
// mode in force at construction decides the label. The three target distances share a single
// height label, while the target load is there as a parameter whose wording must not change.
TEST_F(StepParameterTest, DistancesReadAsHeightsInHeightMode) {
    struct Case {
        KvCoefficient* (*make)();
        const wchar_t* distanceLabel;
        const wchar_t* heightLabel;
        const wchar_t* heightFullName;
    };
    const Case cases[] = {
        {New<KvTargetDistanceCoefficient>, L"CoefTargetDistance", L"CoefTargetHeight",
         L"CoefTargetHeightFullName"},
        {New<KvTargetDistance1Coefficient>, L"CoefTargetDistance1", L"CoefTargetHeight",
         L"CoefTargetHeightFullName"},
        {New<KvTargetDistance2Coefficient>, L"CoefTargetDistance2", L"CoefTargetHeight",
         L"CoefTargetHeightFullName"},
        {New<KvDistanceLimitCoefficient>, L"CoefDistanceLimit", L"CoefHeightLimit",
         L"CoefHeightLimitFullName"},
        {New<KvTravelLimitCoefficient>, L"CoefTravelLimit", L"CoefHeightTravelLimit",
         L"CoefHeightTravelLimitFullName"},
        {New<KvPresetDistanceCoefficient>, L"CoefPresetDistance", L"CoefPresetHeight",
         L"CoefPresetHeightFullName"},
        {New<KvTargetLoadCoefficient>, L"CoefTargetLoad", L"CoefTargetLoad", L"CoefTargetLoadFullName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heightLabel);
        const std::unique_ptr<KvCoefficient> inDistanceMode(c.make());
        EXPECT_EQ(inDistanceMode->label(), m_texts.phraseText(ZendalDataGuid(c.distanceLabel)));
        // This getter gives the height phrase even though height mode is off at this point. Only
        // label() and fullName() are expected to follow the mode.
        EXPECT_EQ(inDistanceMode->heightModeFullName(), m_texts.phraseText(ZendalDataGuid(c.heightFullName)))
            << "in any mode";

        // The seam ends with the loop body, so the next case starts in distance mode again. If it
        // lasted longer, the distance labels of the following rows would be compared in the wrong
        // mode.
        HeightMode heightMode;
        ZendalInstanceSeam<CurrentTestQuery>::Scoped useHeightMode(&heightMode);
        const std::unique_ptr<KvCoefficient> inHeightMode(c.make());
        EXPECT_EQ(inHeightMode->label(), m_texts.phraseText(ZendalDataGuid(c.heightLabel)));
        EXPECT_EQ(inHeightMode->fullName(), m_texts.phraseText(ZendalDataGuid(c.heightFullName)));
    }
    // The loop compares two lookups, which would also agree if a phrase were missing and both gave
    // the same substitute. These checks use literal translations and so prove that the phrases are
    // really found.
    EXPECT_EQ(KvTargetDistance1Coefficient().label(), En(L"CoefTargetDistance1"));
    HeightMode heightMode;
    ZendalInstanceSeam<CurrentTestQuery>::Scoped useHeightMode(&heightMode);
    EXPECT_EQ(KvTargetDistance1Coefficient().label(), En(L"CoefTargetHeight"));
    EXPECT_EQ(KvDistanceLimitCoefficient().fullName(), En(L"CoefHeightLimitFullName"));
}

// A reference is renamed only if the whole text equals the old name. Gap becomes Width, but Gap*2
// keeps the old name inside its expression, and Ga is not taken for a partial match.
// KvPreloadTargetCoefficient does not follow at all, even when its text is exactly Gap.
TEST_F(StepParameterTest, TargetsAndSpeedsFollowARenamedVariableOnlyWhenTheyAreExactlyIt) {
    struct Case {
        KvCoefficient* (*make)();
        const wchar_t* before;
        const wchar_t* after;
    };
    for (const Case& c :
         {Case{New<KvTargetLoadCoefficient>, L"Gap", L"Width"},
          Case{New<KvTargetDistance2Coefficient>, L"Gap", L"Width"},
          Case{New<KvSpeed1Coefficient>, L"Gap", L"Width"},
          Case{New<KvTargetLoad1Coefficient>, L"Gap*2", L"Gap*2"},
          Case{New<KvTargetLoad2Coefficient>, L"Ga", L"Ga"}, Case{New<KvSpeedCoefficient>, L"12", L"12"},
          Case{New<KvPreloadTargetCoefficient>, L"Gap", L"Gap"}}) {
        const std::unique_ptr<KvCoefficient> parameter(c.make());
        SCOPED_TRACE(testing::Message() << parameter->className() << " " << c.before);
        parameter->setValueText(c.before);
        parameter->renameReference(L"Gap", L"Width");
        EXPECT_EQ(parameter->valueHolder()->toWideString(), c.after);
    }
    KvSpeed2Coefficient speed;
    speed.setValueText(L"Gap");
    speed.renameReference(L"Gap", L"Width");
    // For a speed the name is held twice, as the value and as formula text. Both have to change
    // together, or the formula would go on referring to a variable that no longer has that name.
    EXPECT_EQ(speed.valueHolder()->extraStr(), L"Width") << "the formula text follows";

    for (const Identity& row : kIdentities) {
        const std::unique_ptr<KvCoefficient> made(row.make());
        const std::wstring key = row.key;
        // Checked over the whole table, so a class that begins to accept formulas has to be added
        // here. The three speeds are the only ones, although the targets also follow a renamed
        // variable.
        EXPECT_EQ(made->acceptsFormula(), key == L"CoefSpeed" || key == L"CoefSpeed1" || key == L"CoefSpeed2")
            << row.className;
    }
}

// Each predicate is asked of every class and only the exceptions are collected, so the short lists
// also state that the remaining classes give the usual answer. Comparing complete lists catches an
// unexpected extra class as well as a missing one.
TEST_F(StepParameterTest, ClassesOfTheirOwnAnswerTheirPredicates) {
    std::vector<std::wstring> runRecord, noColumn, noPlainValue;
    for (const Identity& row : kIdentities) {
        const std::unique_ptr<KvCoefficient> made(row.make());
        if (made->belongsToRunRecord())
            runRecord.push_back(row.className);
        if (!made->canBeDataViewColumn())
            noColumn.push_back(row.className);
        if (!made->isPlainValue())
            noPlainValue.push_back(row.className);
    }
    EXPECT_EQ(runRecord, (std::vector<std::wstring>{L"KvRunNoCoefficient", L"KvBatchCoefficient"}));
    EXPECT_EQ(noColumn, (std::vector<std::wstring>{L"KvRunNoCoefficient", L"KvCollectDataCoefficient"}));
    EXPECT_EQ(noPlainValue, (std::vector<std::wstring>{L"KvVariableNameCoefficient"}));

    KvCollectDataCoefficient collect;
    EXPECT_EQ(collect.scopeCount(), 0);
    // A scope count of 0 therefore does not mean that looking up a scope fails. Code that needs
    // the scope has to ask findScope and not go by the count.
    EXPECT_TRUE(collect.findScope(L"ForStepNo")) << "it keeps its scope";
}

// The name given to the constructor becomes both the value and the label. Without a name the value
// is empty and the label comes from the CoefVariableName phrase. The full name phrase and the
// length of 8 are those of the table row.
TEST_F(StepParameterTest, TheTwoConstructorsOfTheVariableName) {
    const KvVariableNameCoefficient named(L"Gap");
    EXPECT_EQ(named.valueHolder()->toWideString(), L"Gap");
    EXPECT_EQ(named.label(), L"Gap");
    EXPECT_EQ(named.fullNameKeyText(), L"CoefVariableFullName");
    EXPECT_EQ(named.valueHolder()->maxLen(), 8);
    EXPECT_EQ(named.scopeCount(), 1);
    const KvVariableNameCoefficient unnamed;
    EXPECT_EQ(unnamed.valueHolder()->toWideString(), L"");
    EXPECT_EQ(unnamed.label(), m_texts.phraseText(ZendalDataGuid(L"CoefVariableName")));
}

TEST_F(StepParameterTest, AStepMayPassItsOwnFullNamePhrase) {
    const KvTargetDistanceCoefficient length(ZendalDataGuid(L"TargetLength1"));
    EXPECT_EQ(length.fullNameKeyText(), L"TargetLength1");
    const std::unique_ptr<KvCoefficient> cloned(length.clone());
    // The phrase passed to the constructor is not carried over by clone, so TargetLength1 falls
    // back to CoefTargetDistanceFullName. A step that needs its own wording on a copy has to
    // supply it again.
    EXPECT_EQ(cloned->fullNameKeyText(), L"CoefTargetDistanceFullName") << "a clone takes the class's phrase";
    EXPECT_EQ(KvFreeDistanceCoefficient(ZendalDataGuid(L"FreeHeight")).fullNameKeyText(), L"FreeHeight");
}

TEST_F(StepParameterTest, ReadFixUpsOverrideWhatTheFileHeld) {
    // Builds a complete coefficient element around the given field. The full name is passed as a
    // whole element or as empty text, so a file without any fullNameId can be built too.
    const auto stored = [](const wchar_t* key, const wchar_t* label, const wchar_t* fullName,
                           const std::wstring& field) {
        return std::wstring(L"<coefficient><coefficientId>") + key + L"</coefficientId><label>" + label +
               L"</label>" + fullName + field +
               L"<loadType>0</loadType><scopes></scopes><tolerances></tolerances><nominal></nominal>"
               L"</coefficient>";
    };
    struct Case {
        const wchar_t* className;
        const wchar_t* key;
        const wchar_t* label;
        // This and the text type are what must be there after reading. The XML in the loop stores
        // length 3 and text type 1 every time, so any other number here was put in by the class.
        std::int32_t maxLen;
        std::int32_t textType;
        const wchar_t* expectedLabel;
    };
    // The classes override different things. KvCountCoefficient changes only the length, to 12;
    // the durations change the length and the text type; mass scalar, sampling rate, cycles and
    // loops change only the text type. KvRunNoCoefficient replaces the label Ausführen with
    // Probenummer, but only on an exact match: with a trailing space the label stays, and the same
    // word on a target load is left alone.
    const Case cases[] = {
        {L"KvCountCoefficient", L"CoefCount", L"Count", 12, 1, L"Count"},
        {L"KvDurationCoefficient", L"CoefDuration", L"D", 12, 38, L"D"},
        {L"KvHoldDurationCoefficient", L"CoefDuration", L"D", 12, 38, L"D"},
        {L"KvMassScalarCoefficient", L"CoefMassScalar", L"M", 3, 13, L"M"},
        {L"KvSamplingRateCoefficient", L"CoefSamplingRate", L"S", 3, 13, L"S"},
        {L"KvNumberOfCyclesCoefficient", L"CoefNumberOfCycles", L"N", 3, 40, L"N"},
        {L"KvNumberOfLoopsCoefficient", L"CoefNumberOfLoops", L"N", 3, 40, L"N"},
        {L"KvRunNoCoefficient", L"CoefRunNo", L"Ausführen", 3, 1, L"Probenummer"},
        {L"KvRunNoCoefficient", L"CoefRunNo", L"Ausführen ", 3, 1, L"Ausführen "},
        {L"KvTargetLoadCoefficient", L"CoefTargetLoad", L"Ausführen", 3, 1, L"Ausführen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << " " << c.label);
        // The field element is named after the key, which is right for the classes in this table.
        // The cycle method further down needs its field under the full name phrase instead.
        const std::wstring field = std::wstring(L"<") + c.key + L"><data>4</data><maxLen>3</maxLen>" +
                                   L"<textType>1</textType></" + c.key + L">";
        const KvCoefficientPtr read = readText(c.className, stored(c.key, c.label, L"", field));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->valueHolder()->maxLen(), c.maxLen);
        EXPECT_EQ(read->valueHolder()->textType(), c.textType);
        EXPECT_EQ(read->label(), c.expectedLabel);
    }

    // With neither a full name id nor any field attribute besides the data in the file, the object
    // still ends up with the phrase it shares with the distance limit.
    const KvCoefficientPtr maxDistance =
        readText(L"KvMaxDistanceCoefficient", stored(L"CoefMaxDistance", L"Max", L"",
                                                     L"<CoefMaxDistance><data>4</data></CoefMaxDistance>"));
    ASSERT_TRUE(maxDistance);
    EXPECT_EQ(maxDistance->fullNameKeyText(), L"CoefDistanceLimitFullName") << "no fullNameId in the file";
    // Here the field element carries the full name phrase, as this class writes it. Finding
    // CycleChoice afterwards shows that reading looks under that name and not under
    // CoefCycleMethod.
    const KvCoefficientPtr cycleMethod =
        readText(L"KvCycleMethodCoefficient",
                 stored(L"CoefCycleMethod", L"Method", L"<fullNameId>CoefCycleMethodFullName</fullNameId>",
                        L"<CoefCycleMethodFullName><data>CycleChoice</data><controlType>5</controlType>"
                        L"<listId>ListIdCycleMethod</listId><maxLen>0</maxLen><textType>0</textType>"
                        L"</CoefCycleMethodFullName>"));
    ASSERT_TRUE(cycleMethod);
    EXPECT_EQ(cycleMethod->valueHolder()->key().text(), L"CoefCycleMethodFullName");
    EXPECT_EQ(cycleMethod->valueHolder()->toWideString(), L"CycleChoice");
}

// Needs no fixture, because the keypad is a fixed table without managers or files. The order is
// part of the contract, so moving a key changes the expected string.
TEST(FormulaKeypadKeysTest, TwentyNineKeysInLayoutOrderThenTheEndMarker) {
    const std::span<const FormulaKeypadKey> keys = FormulaKeypadKeys();
    // An assertion rather than an expectation, since taking the first 29 entries or the last one
    // of a shorter span would be undefined behaviour.
    ASSERT_EQ(keys.size(), 30u);
    std::wstring layout;
    for (const FormulaKeypadKey& key : keys.first(29))
        layout += std::wstring(key.key) + L"=" + std::to_wstring(key.code) + L" ";
    // Several keys share code 152, among them KeyExp, KeyLP and KeySin, so the code alone does not
    // identify a key. The key text has to be used to tell them apart.
    EXPECT_EQ(layout,
              L"Keyboard7=483 Keyboard8=484 Keyboard9=489 KbAdd=494 KbSubtract=493 "
              L"KeyboardBackspace=495 Keyboard4=482 Keyboard5=485 Keyboard6=488 KbMultiply=490 "
              L"KbDivide=491 KeyExp=152 Keyboard1=481 Keyboard2=486 Keyboard3=487 KeyLP=152 KeyRP=152 "
              L"KeyAbs=152 KeyMinusSign=492 Keyboard0=480 KeyboardPeriod=479 KeySqrt=152 KeyLog=152 "
              L"KeyLn=152 KeySin=152 KeyCos=152 KeyTan=152 KeyCoef=152 KeyboardEnterField=477 ");
    // The last entry has an empty key text and code 0, so a loop over the keys has to stop before
    // it or leave it out, as the loops here do by taking only the first 29.
    EXPECT_EQ(std::wstring(keys.back().key), L"");
    EXPECT_EQ(keys.back().code, 0);
    for (const FormulaKeypadKey& key : keys.first(29))
        EXPECT_EQ(FormulaKeypadKeyWidth(key), std::wstring(key.key) == L"KeyboardEnterField" ? 96 : 48)
            << key.key;
}

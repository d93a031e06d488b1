/*
 * Turns a stored class name into a new coefficient object. A fixed table lists the accepted names,
 * some with a full-name phrase, and a second list pairs names with functions that construct the
 * classes. On first use those pairs are spread into an array of makers that runs parallel to the
 * name table, so one row index serves both. Creation looks up the name, takes the maker of that
 * row and passes it the row's phrase. Callers can also read the table, replace a row's maker or
 * ask for the current one, all on the same shared array.
 */
#include "CreateCoefficientByClassName.h"

#include "KvAnswerDiscoveredCoefficient.h"
#include "KvAreaDecimalsCoefficient.h"
#include "KvAskTypeCoefficient.h"
#include "KvAutoHomeCoefficient.h"
#include "KvAutoReturnCoefficient.h"
#include "KvBatchCoefficient.h"
#include "KvBatchPrintCoefficient.h"
#include "KvBreakAfterDropCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvCollectDataCoefficient.h"
#include "KvCommentDiscoveredCoefficient.h"
#include "KvConditionCoefficient.h"
#include "KvCountCoefficient.h"
#include "KvCountDiscoveredCoefficient.h"
#include "KvCrossSectionalAreaCoefficient.h"
#include "KvCycleLimitCoefficient.h"
#include "KvCycleMethodCoefficient.h"
#include "KvCyclesCoefficient.h"
#include "KvCyclesOrDurationCoefficient.h"
#include "KvDateDiscoveredCoefficient.h"
#include "KvDatumChoiceCoefficient.h"
#include "KvDatumFixtureLengthCoefficient.h"
#include "KvDisplayGraphCoefficient.h"
#include "KvDistanceDecimalsCoefficient.h"
#include "KvDistanceLimit1Coefficient.h"
#include "KvDistanceLimit2Coefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvDistanceUnitsCoefficient.h"
#include "KvDurationCoefficient.h"
#include "KvDurationDiscoveredCoefficient.h"
#include "KvDwell1Coefficient.h"
#include "KvDwell2Coefficient.h"
#include "KvEndWithErrorCoefficient.h"
#include "KvEnterDistanceCoefficient.h"
#include "KvExceptionsAreFatalCoefficient.h"
#include "KvExportRawCoefficient.h"
#include "KvExportResultsCoefficient.h"
#include "KvExportSetupsCoefficient.h"
#include "KvExtensometerCoefficient.h"
#include "KvExtensometerLimitCoefficient.h"
#include "KvFieldNameCoefficient.h"
#include "KvFileNameCoefficient.h"
#include "KvFormulaCoefficient.h"
#include "KvFreeDistanceCoefficient.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
#include "KvHeightModeCoefficient.h"
#include "KvHoldDurationCoefficient.h"
#include "KvIOCoefficient.h"
#include "KvIOStateCoefficient.h"
#include "KvInitialTensionDiscoveredCoefficient.h"
#include "KvInputLineCoefficient.h"
#include "KvLastBatchStepCoefficient.h"
#include "KvLoadCellCoefficient.h"
#include "KvLoadDecimalsCoefficient.h"
#include "KvLoadLimit1Coefficient.h"
#include "KvLoadLimit2Coefficient.h"
#include "KvLoadLimitCoefficient.h"
#include "KvLoadOrDistanceCoefficient.h"
#include "KvLoadSetCoefficient.h"
#include "KvLoadUnitsCoefficient.h"
#include "KvLockTestCoefficient.h"
#include "KvMassScalarCoefficient.h"
#include "KvMaterialBatchCoefficient.h"
#include "KvMaterialBatchSizeCoefficient.h"
#include "KvMaterialCoefficient.h"
#include "KvMaterialShapeCoefficient.h"
#include "KvMaxDistanceCoefficient.h"
#include "KvMaxLoadCoefficient.h"
#include "KvMeasureDistanceCoefficient.h"
#include "KvMeasureInitialTensionCoefficient.h"
#include "KvMeasureSolidLengthCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvMinPtsForSlopeCoefficient.h"
#include "KvNumberOfCyclesCoefficient.h"
#include "KvNumberOfCyclesDiscoveredCoefficient.h"
#include "KvNumberOfLoopsCoefficient.h"
#include "KvOffsetForYieldCoefficient.h"
#include "KvOncePerBatchCoefficient.h"
#include "KvOnePointCoefficient.h"
#include "KvOperatorCoefficient.h"
#include "KvOuterDiameterCoefficient.h"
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
#include "KvPrintResultsCoefficient.h"
#include "KvPromptCoefficient.h"
#include "KvPromptOnRunCoefficient.h"
#include "KvRateCoefficient.h"
#include "KvRateDecimalsCoefficient.h"
#include "KvRateUnitsCoefficient.h"
#include "KvRunNoCoefficient.h"
#include "KvRunResultDiscovered.h"
#include "KvRunsLimitCoefficient.h"
#include "KvSamplingRateCoefficient.h"
#include "KvScragCoefficient.h"
#include "KvSeparatedLengthCoefficient.h"
#include "KvSeparatorDiscoveredCoefficient.h"
#include "KvShapeAreaCoefficient.h"
#include "KvShapeDensityCoefficient.h"
#include "KvShapeDiameterCoefficient.h"
#include "KvShapeGaugeLengthCoefficient.h"
#include "KvShapeLengthCoefficient.h"
#include "KvShapeMeanDiameterCoefficient.h"
#include "KvShapeThicknessCoefficient.h"
#include "KvShapeWeightCoefficient.h"
#include "KvShapeWidthCoefficient.h"
#include "KvSignatureDiscoveredCoefficient.h"
#include "KvSolidLengthDiscoveredCoefficient.h"
#include "KvSolidLoadCoefficient.h"
#include "KvSpeed1Coefficient.h"
#include "KvSpeed2Coefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvSpeedDiscovered1Coefficient.h"
#include "KvSpeedDiscovered2Coefficient.h"
#include "KvSpeedDiscoveredCoefficient.h"
#include "KvSpringConstantDiscoveredCoefficient.h"
#include "KvSpringRateDiscoveredCoefficient.h"
#include "KvStartDistanceCoefficient.h"
#include "KvStartPositionCoefficient.h"
#include "KvStartingStepCoefficient.h"
#include "KvStrainDecimalsCoefficient.h"
#include "KvStrainUnitsCoefficient.h"
#include "KvStressDecimalsCoefficient.h"
#include "KvStressUnitsCoefficient.h"
#include "KvTargetDistance1Coefficient.h"
#include "KvTargetDistance2Coefficient.h"
#include "KvTargetDistanceCoefficient.h"
#include "KvTargetLoad1Coefficient.h"
#include "KvTargetLoad2Coefficient.h"
#include "KvTargetLoadCoefficient.h"
#include "KvTensionOrCompressionCoefficient.h"
#include "KvTimeDiscoveredCoefficient.h"
#include "KvToleranceDiscoveredCoefficient.h"
#include "KvTravelLimitCoefficient.h"
#include "KvTwoPointCoefficient.h"
#include "KvUserNameDiscovered.h"
#include "KvVariableNameCoefficient.h"
#include "KvWallThicknessCoefficient.h"
#include "KvWorkDecimalsCoefficient.h"
#include "KvWorkUnitsCoefficient.h"
#include "KvZeroDistanceCoefficient.h"
#include "KvZeroLoadAtStartCoefficient.h"
#include "KvZeroLoadCoefficient.h"
#include "Q5DateDiscoveredCoefficient.h"
#include "Q5TimeDiscoveredCoefficient.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

// In stored-name order. "KvExportSomethingCoefficient" makes the results-export class (stored tests hold
// that name); "Q5DateDiscoveredCoefficient" and "Q5TimeDiscoveredCoefficient" are a date and time pair of
// their own; the twelve names ending in "SuperCoefficient" are installed by the curve analyses.
constexpr std::array<CoefficientFactoryRow, 169> kRows{{
    {L"KvTargetLoadCoefficient", nullptr},
    {L"KvTargetLoad1Coefficient", nullptr},
    {L"KvTargetLoad2Coefficient", nullptr},
    {L"KvTargetDistance1Coefficient", L"CoefTargetDistance1FullName"},
    {L"KvTargetDistance2Coefficient", L"CoefTargetDistance2FullName"},
    {L"KvLoadLimitCoefficient", nullptr},
    {L"KvSpeedCoefficient", nullptr},
    {L"KvSpringRateDiscoveredCoefficient", nullptr},
    {L"KvInitialTensionDiscoveredCoefficient", nullptr},
    {L"KvSolidLengthDiscoveredCoefficient", nullptr},
    {L"KvFreeLengthDiscoveredCoefficient", nullptr},
    {L"KvSpringConstantDiscoveredCoefficient", nullptr},
    {L"KvSpeedDiscoveredCoefficient", nullptr},
    {L"KvSpeedDiscovered1Coefficient", nullptr},
    {L"KvSpeedDiscovered2Coefficient", nullptr},
    {L"KvCountDiscoveredCoefficient", nullptr},
    {L"KvDurationDiscoveredCoefficient", nullptr},
    {L"KvSpeed1Coefficient", nullptr},
    {L"KvSpeed2Coefficient", nullptr},
    {L"KvRateCoefficient", nullptr},
    {L"KvTargetDistanceCoefficient", L"CoefTargetDistanceFullName"},
    {L"KvMinBreakCoefficient", nullptr},
    {L"KvBreakAfterDropCoefficient", nullptr},
    {L"KvDistanceLimitCoefficient", L"CoefDistanceLimitFullName"},
    {L"KvExtensometerLimitCoefficient", L"CoefExtensometerLimitFullName"},
    {L"KvTravelLimitCoefficient", L"CoefTravelLimitFullName"},
    {L"KvExceptionsAreFatalCoefficient", nullptr},
    {L"KvDurationCoefficient", nullptr},
    {L"KvDwell1Coefficient", nullptr},
    {L"KvDwell2Coefficient", nullptr},
    {L"KvCountCoefficient", nullptr},
    {L"KvCyclesCoefficient", nullptr},
    {L"KvStartDistanceCoefficient", L"CoefStartDistanceFullName"},
    {L"KvHoldDurationCoefficient", nullptr},
    {L"KvNumberOfCyclesCoefficient", nullptr},
    {L"KvNumberOfLoopsCoefficient", nullptr},
    {L"KvStartingStepCoefficient", nullptr},
    {L"KvLastBatchStepCoefficient", nullptr},
    {L"KvBreakPercentCoefficient", nullptr},
    {L"KvIOStateCoefficient", nullptr},
    {L"KvIOCoefficient", nullptr},
    {L"KvInputLineCoefficient", nullptr},
    {L"KvOutputLineCoefficient", nullptr},
    {L"KvOutputTriggerCoefficient", nullptr},
    {L"KvAutoReturnCoefficient", nullptr},
    {L"KvPresetDistanceCoefficient", nullptr},
    {L"KvPresetLoadCoefficient", nullptr},
    {L"KvPresetMassCoefficient", nullptr},
    {L"KvPromptCoefficient", nullptr},
    {L"KvFileNameCoefficient", nullptr},
    {L"KvShapeWidthCoefficient", nullptr},
    {L"KvShapeLengthCoefficient", nullptr},
    {L"KvShapeGaugeLengthCoefficient", nullptr},
    {L"KvShapeThicknessCoefficient", nullptr},
    {L"KvWallThicknessCoefficient", nullptr},
    {L"KvOuterDiameterCoefficient", nullptr},
    {L"KvMaterialBatchCoefficient", nullptr},
    {L"KvMaterialBatchSizeCoefficient", nullptr},
    {L"KvShapeDiameterCoefficient", nullptr},
    {L"KvShapeAreaCoefficient", nullptr},
    {L"KvCrossSectionalAreaCoefficient", nullptr},
    {L"KvShapeDensityCoefficient", nullptr},
    {L"KvShapeWeightCoefficient", nullptr},
    {L"KvShapeMeanDiameterCoefficient", nullptr},
    {L"KvFieldNameCoefficient", nullptr},
    {L"KvMaterialCoefficient", nullptr},
    {L"KvMaterialShapeCoefficient", nullptr},
    {L"KvOffsetForYieldCoefficient", L"CoefPercentOffsetForYieldFullName"},
    {L"KvPeakSensitivityCoefficient", L"CoefPeakSensitivityFullName"},
    {L"KvPeakNumberCoefficient", L"CoefPeakNumberFullName"},
    {L"KvMinPtsForSlopeCoefficient", L"CoefMinPtsForSlopeFullName"},
    {L"KvFormulaCoefficient", nullptr},
    {L"KvVariableNameCoefficient", nullptr},
    {L"KvDisplayGraphCoefficient", nullptr},
    {L"KvAutoHomeCoefficient", nullptr},
    {L"KvEndWithErrorCoefficient", nullptr},
    {L"KvConditionCoefficient", nullptr},
    {L"KvLockTestCoefficient", nullptr},
    {L"KvPassFailCoefficient", nullptr},
    {L"KvHeightModeCoefficient", nullptr},
    {L"KvExportSetupsCoefficient", nullptr},
    {L"KvExportResultsCoefficient", nullptr},
    {L"KvExportSomethingCoefficient", nullptr},
    {L"KvPrintResultsCoefficient", nullptr},
    {L"KvExportRawCoefficient", nullptr},
    {L"KvLoadUnitsCoefficient", nullptr},
    {L"KvDistanceUnitsCoefficient", L"CoefDistanceUnitsFullName"},
    {L"KvStressUnitsCoefficient", nullptr},
    {L"KvStrainUnitsCoefficient", nullptr},
    {L"KvWorkUnitsCoefficient", nullptr},
    {L"KvRateUnitsCoefficient", nullptr},
    {L"KvDatumChoiceCoefficient", nullptr},
    {L"KvAskTypeCoefficient", nullptr},
    {L"KvOncePerBatchCoefficient", nullptr},
    {L"KvBatchPrintCoefficient", nullptr},
    {L"KvLoadCellCoefficient", nullptr},
    {L"KvExtensometerCoefficient", nullptr},
    {L"KvMassScalarCoefficient", nullptr},
    {L"KvPromptOnRunCoefficient", nullptr},
    {L"KvRunsLimitCoefficient", nullptr},
    {L"KvRunNoCoefficient", nullptr},
    {L"KvLoadDecimalsCoefficient", nullptr},
    {L"KvDistanceDecimalsCoefficient", nullptr},
    {L"KvAreaDecimalsCoefficient", nullptr},
    {L"KvStressDecimalsCoefficient", nullptr},
    {L"KvStrainDecimalsCoefficient", nullptr},
    {L"KvWorkDecimalsCoefficient", nullptr},
    {L"KvRateDecimalsCoefficient", nullptr},
    {L"KvSamplingRateCoefficient", nullptr},
    {L"KvZeroLoadAtStartCoefficient", nullptr},
    {L"KvDatumFixtureLengthCoefficient", L"CoefDatumFixtureLengthFullName"},
    {L"KvLoadSetCoefficient", nullptr},
    {L"KvScragCoefficient", nullptr},
    {L"KvMaxDistanceCoefficient", L"CoefDistanceLimitFullName"},
    {L"KvMaxLoadCoefficient", nullptr},
    {L"KvEnterDistanceCoefficient", L"CoefEnterDistanceFullName"},
    {L"KvCalcDiscoveredCoefficient", nullptr},
    {L"KvTimeDiscoveredCoefficient", nullptr},
    {L"KvDateDiscoveredCoefficient", nullptr},
    {L"KvSeparatorDiscoveredCoefficient", nullptr},
    {L"KvNumberOfCyclesDiscoveredCoefficient", nullptr},
    {L"KvAnswerDiscoveredCoefficient", nullptr},
    {L"KvCommentDiscoveredCoefficient", nullptr},
    {L"KvSignatureDiscoveredCoefficient", nullptr},
    {L"KvToleranceDiscoveredCoefficient", nullptr},
    {L"KvCollectDataCoefficient", nullptr},
    {L"KvPreloadCoefficient", nullptr},
    {L"KvPrecycleCoefficient", nullptr},
    {L"KvOperatorCoefficient", nullptr},
    {L"KvBatchCoefficient", nullptr},
    {L"KvZeroLoadCoefficient", nullptr},
    {L"KvZeroDistanceCoefficient", nullptr},
    {L"KvPreloadTargetCoefficient", nullptr},
    {L"KvLoadOrDistanceCoefficient", nullptr},
    {L"Q5DateDiscoveredCoefficient", nullptr},
    {L"Q5TimeDiscoveredCoefficient", nullptr},
    {L"KvCyclesOrDurationCoefficient", nullptr},
    {L"MinMaxSuperCoefficient", nullptr},
    {L"AverageSuperCoefficient", nullptr},
    {L"EnvelopeSuperCoefficient", nullptr},
    {L"MarkupTextSuperCoefficient", nullptr},
    {L"DeltaSuperCoefficient", nullptr},
    {L"PointSuperCoefficient", nullptr},
    {L"WorkSuperCoefficient", nullptr},
    {L"SlopeSuperCoefficient", nullptr},
    {L"PeakSuperCoefficient", nullptr},
    {L"ValleySuperCoefficient", nullptr},
    {L"BreakSuperCoefficient", nullptr},
    {L"FormulaSuperCoefficient", nullptr},
    {L"KvUserNameDiscovered", nullptr},
    {L"KvRunResultDiscovered", nullptr},
    {L"KvLoadLimit1Coefficient", nullptr},
    {L"KvLoadLimit2Coefficient", nullptr},
    {L"KvDistanceLimit1Coefficient", nullptr},
    {L"KvDistanceLimit2Coefficient", nullptr},
    {L"KvTensionOrCompressionCoefficient", nullptr},
    {L"KvCycleMethodCoefficient", nullptr},
    {L"KvCycleLimitCoefficient", nullptr},
    {L"KvOvertravel1Coefficient", nullptr},
    {L"KvOvertravel2Coefficient", nullptr},
    {L"KvFreeDistanceCoefficient", L"CoefFreeDistanceFullName"},
    {L"KvOnePointCoefficient", nullptr},
    {L"KvTwoPointCoefficient", nullptr},
    {L"KvMeasureInitialTensionCoefficient", nullptr},
    {L"KvMeasureSolidLengthCoefficient", nullptr},
    {L"KvMeasureDistanceCoefficient", L"CoefMeasureDistanceFullName"},
    {L"KvSeparatedLengthCoefficient", nullptr},
    {L"KvSolidLoadCoefficient", nullptr},
    {L"KvStartPositionCoefficient", nullptr},
}};

// Maker for the classes built without a phrase. The parameter is unnamed and ignored; it is there
// so that these functions have the same signature as MakeNamed and fit the same table. Each T
// yields a function of its own, so the class is fixed by which instance is stored and nothing else
// has to be kept with it.
template <class T> KvCoefficientPtr Make(const wchar_t*) {
    // A fresh object is constructed on each call and handed to the returned pointer in the same
    // expression, so no raw pointer is left over for a caller to delete.
    return KvCoefficientPtr(new T);
}

// A class that takes its full-name phrase as its constructor argument gets the row's.
template <class T> KvCoefficientPtr MakeNamed(const wchar_t* fullNameKey) {
    // The phrase becomes a ZendalDataGuid only here, so the table itself holds nothing but plain
    // literals. The pointer is not tested for null, so a class listed with MakeNamed needs a
    // fullNameKey in its row. Phrases need not be unique: KvDistanceLimitCoefficient and
    // KvMaxDistanceCoefficient are both built from L"CoefDistanceLimitFullName".
    return KvCoefficientPtr(new T(ZendalDataGuid(fullNameKey)));
}

// Gives the position of a name in kRows, which is also its position in the maker array. Creating,
// installing, asking and the first fill all look names up here, so they agree on which names are
// known. The result is signed to leave room for -1. The public functions test for a negative row
// before casting, because -1 as std::size_t becomes the largest possible index.
std::ptrdiff_t RowOf(const std::wstring& className) {
    // The scan goes from the top and stops at the first match, so if a name stood in two rows, the
    // later row would never be reached. The whole text is compared and case counts:
    // "KvTargetLoad1Coefficient" passes row 0, "KvTargetLoadCoefficient", and gives 1, while
    // "kvtargetloadcoefficient" runs through all 169 rows without a match. The rows are not sorted
    // alphabetically, so a binary search would not work on them.
    for (std::size_t row = 0; row < kRows.size(); ++row)
        if (className == kRows[row].className)
            return static_cast<std::ptrdiff_t>(row);
    // An empty name ends here as well, since no row has an empty one. An unknown name is an
    // ordinary answer and not an exception; each public function turns it into its own empty or
    // false result.
    return -1;
}

// Ties a maker to a name and not to a position. The list below can therefore stand in an order of
// its own and leave names out, and rows of kRows can be moved or inserted without touching it. The
// position is worked out once, when Makers() fills its array.
struct BuiltInMaker {
    // Has to match a className of kRows letter for letter, but need not be the name of the class
    // that is made. KvExportSomethingCoefficient is paired with Make<KvExportResultsCoefficient>,
    // so an object made under that name has the same class as one made under
    // KvExportResultsCoefficient.
    const wchar_t* className;
    // An instance of Make or MakeNamed, and the choice has to fit both the constructor and the
    // row. Each row with a phrase is served here by MakeNamed and each built-in row without one by
    // Make. If a class could be constructed both ways, choosing Make would compile and silently
    // drop the phrase, so check the row when adding a pair.
    CoefficientMaker maker;
};

// The classes of this folder built so far; the other rows stay empty until their classes exist.
constexpr BuiltInMaker kBuiltInMakers[] = {
    // The results of a run.
    {L"KvAnswerDiscoveredCoefficient", Make<KvAnswerDiscoveredCoefficient>},
    {L"KvCalcDiscoveredCoefficient", Make<KvCalcDiscoveredCoefficient>},
    {L"KvCommentDiscoveredCoefficient", Make<KvCommentDiscoveredCoefficient>},
    {L"KvCountDiscoveredCoefficient", Make<KvCountDiscoveredCoefficient>},
    {L"KvDateDiscoveredCoefficient", Make<KvDateDiscoveredCoefficient>},
    {L"KvDurationDiscoveredCoefficient", Make<KvDurationDiscoveredCoefficient>},
    {L"KvFreeLengthDiscoveredCoefficient", Make<KvFreeLengthDiscoveredCoefficient>},
    {L"KvInitialTensionDiscoveredCoefficient", Make<KvInitialTensionDiscoveredCoefficient>},
    {L"KvNumberOfCyclesDiscoveredCoefficient", Make<KvNumberOfCyclesDiscoveredCoefficient>},
    {L"KvRunResultDiscovered", Make<KvRunResultDiscovered>},
    {L"KvSeparatorDiscoveredCoefficient", Make<KvSeparatorDiscoveredCoefficient>},
    {L"KvSignatureDiscoveredCoefficient", Make<KvSignatureDiscoveredCoefficient>},
    {L"KvSolidLengthDiscoveredCoefficient", Make<KvSolidLengthDiscoveredCoefficient>},
    {L"KvSpeedDiscovered1Coefficient", Make<KvSpeedDiscovered1Coefficient>},
    {L"KvSpeedDiscovered2Coefficient", Make<KvSpeedDiscovered2Coefficient>},
    {L"KvSpeedDiscoveredCoefficient", Make<KvSpeedDiscoveredCoefficient>},
    {L"KvSpringConstantDiscoveredCoefficient", Make<KvSpringConstantDiscoveredCoefficient>},
    {L"KvSpringRateDiscoveredCoefficient", Make<KvSpringRateDiscoveredCoefficient>},
    {L"KvTimeDiscoveredCoefficient", Make<KvTimeDiscoveredCoefficient>},
    {L"KvToleranceDiscoveredCoefficient", Make<KvToleranceDiscoveredCoefficient>},
    {L"KvUserNameDiscovered", Make<KvUserNameDiscovered>},
    {L"Q5DateDiscoveredCoefficient", Make<Q5DateDiscoveredCoefficient>},
    {L"Q5TimeDiscoveredCoefficient", Make<Q5TimeDiscoveredCoefficient>},
    {L"KvFileNameCoefficient", Make<KvFileNameCoefficient>},
    {L"KvFieldNameCoefficient", Make<KvFieldNameCoefficient>},
    {L"KvFormulaCoefficient", Make<KvFormulaCoefficient>},
    {L"KvExportSetupsCoefficient", Make<KvExportSetupsCoefficient>},
    {L"KvExportResultsCoefficient", Make<KvExportResultsCoefficient>},
    {L"KvExportSomethingCoefficient", Make<KvExportResultsCoefficient>},
    {L"KvPrintResultsCoefficient", Make<KvPrintResultsCoefficient>},
    {L"KvExportRawCoefficient", Make<KvExportRawCoefficient>},
    {L"KvBatchPrintCoefficient", Make<KvBatchPrintCoefficient>},
    // The step parameters.
    {L"KvTargetLoadCoefficient", Make<KvTargetLoadCoefficient>},
    {L"KvTargetLoad1Coefficient", Make<KvTargetLoad1Coefficient>},
    {L"KvTargetLoad2Coefficient", Make<KvTargetLoad2Coefficient>},
    {L"KvTargetDistance1Coefficient", MakeNamed<KvTargetDistance1Coefficient>},
    {L"KvTargetDistance2Coefficient", MakeNamed<KvTargetDistance2Coefficient>},
    {L"KvLoadLimitCoefficient", Make<KvLoadLimitCoefficient>},
    {L"KvSpeedCoefficient", Make<KvSpeedCoefficient>},
    {L"KvSpeed1Coefficient", Make<KvSpeed1Coefficient>},
    {L"KvSpeed2Coefficient", Make<KvSpeed2Coefficient>},
    {L"KvRateCoefficient", Make<KvRateCoefficient>},
    {L"KvTargetDistanceCoefficient", MakeNamed<KvTargetDistanceCoefficient>},
    {L"KvMinBreakCoefficient", Make<KvMinBreakCoefficient>},
    {L"KvBreakAfterDropCoefficient", Make<KvBreakAfterDropCoefficient>},
    {L"KvDistanceLimitCoefficient", MakeNamed<KvDistanceLimitCoefficient>},
    {L"KvExtensometerLimitCoefficient", MakeNamed<KvExtensometerLimitCoefficient>},
    {L"KvTravelLimitCoefficient", MakeNamed<KvTravelLimitCoefficient>},
    {L"KvExceptionsAreFatalCoefficient", Make<KvExceptionsAreFatalCoefficient>},
    {L"KvDurationCoefficient", Make<KvDurationCoefficient>},
    {L"KvDwell1Coefficient", Make<KvDwell1Coefficient>},
    {L"KvDwell2Coefficient", Make<KvDwell2Coefficient>},
    {L"KvCountCoefficient", Make<KvCountCoefficient>},
    {L"KvCyclesCoefficient", Make<KvCyclesCoefficient>},
    {L"KvStartDistanceCoefficient", MakeNamed<KvStartDistanceCoefficient>},
    {L"KvHoldDurationCoefficient", Make<KvHoldDurationCoefficient>},
    {L"KvNumberOfCyclesCoefficient", Make<KvNumberOfCyclesCoefficient>},
    {L"KvNumberOfLoopsCoefficient", Make<KvNumberOfLoopsCoefficient>},
    {L"KvStartingStepCoefficient", Make<KvStartingStepCoefficient>},
    {L"KvLastBatchStepCoefficient", Make<KvLastBatchStepCoefficient>},
    {L"KvBreakPercentCoefficient", Make<KvBreakPercentCoefficient>},
    {L"KvIOStateCoefficient", Make<KvIOStateCoefficient>},
    {L"KvIOCoefficient", Make<KvIOCoefficient>},
    {L"KvInputLineCoefficient", Make<KvInputLineCoefficient>},
    {L"KvOutputLineCoefficient", Make<KvOutputLineCoefficient>},
    {L"KvOutputTriggerCoefficient", Make<KvOutputTriggerCoefficient>},
    {L"KvAutoReturnCoefficient", Make<KvAutoReturnCoefficient>},
    {L"KvPresetDistanceCoefficient", Make<KvPresetDistanceCoefficient>},
    {L"KvPresetLoadCoefficient", Make<KvPresetLoadCoefficient>},
    {L"KvPresetMassCoefficient", Make<KvPresetMassCoefficient>},
    {L"KvPromptCoefficient", Make<KvPromptCoefficient>},
    {L"KvOffsetForYieldCoefficient", MakeNamed<KvOffsetForYieldCoefficient>},
    {L"KvPeakSensitivityCoefficient", MakeNamed<KvPeakSensitivityCoefficient>},
    {L"KvPeakNumberCoefficient", MakeNamed<KvPeakNumberCoefficient>},
    {L"KvMinPtsForSlopeCoefficient", MakeNamed<KvMinPtsForSlopeCoefficient>},
    {L"KvVariableNameCoefficient", Make<KvVariableNameCoefficient>},
    {L"KvDisplayGraphCoefficient", Make<KvDisplayGraphCoefficient>},
    {L"KvAutoHomeCoefficient", Make<KvAutoHomeCoefficient>},
    {L"KvEndWithErrorCoefficient", Make<KvEndWithErrorCoefficient>},
    {L"KvConditionCoefficient", Make<KvConditionCoefficient>},
    {L"KvLockTestCoefficient", Make<KvLockTestCoefficient>},
    {L"KvPassFailCoefficient", Make<KvPassFailCoefficient>},
    {L"KvHeightModeCoefficient", Make<KvHeightModeCoefficient>},
    {L"KvDatumChoiceCoefficient", Make<KvDatumChoiceCoefficient>},
    {L"KvAskTypeCoefficient", Make<KvAskTypeCoefficient>},
    {L"KvOncePerBatchCoefficient", Make<KvOncePerBatchCoefficient>},
    {L"KvLoadCellCoefficient", Make<KvLoadCellCoefficient>},
    {L"KvExtensometerCoefficient", Make<KvExtensometerCoefficient>},
    {L"KvMassScalarCoefficient", Make<KvMassScalarCoefficient>},
    {L"KvPromptOnRunCoefficient", Make<KvPromptOnRunCoefficient>},
    {L"KvRunsLimitCoefficient", Make<KvRunsLimitCoefficient>},
    {L"KvRunNoCoefficient", Make<KvRunNoCoefficient>},
    {L"KvSamplingRateCoefficient", Make<KvSamplingRateCoefficient>},
    {L"KvZeroLoadAtStartCoefficient", Make<KvZeroLoadAtStartCoefficient>},
    {L"KvDatumFixtureLengthCoefficient", MakeNamed<KvDatumFixtureLengthCoefficient>},
    {L"KvLoadSetCoefficient", Make<KvLoadSetCoefficient>},
    {L"KvScragCoefficient", Make<KvScragCoefficient>},
    {L"KvMaxDistanceCoefficient", MakeNamed<KvMaxDistanceCoefficient>},
    {L"KvMaxLoadCoefficient", Make<KvMaxLoadCoefficient>},
    {L"KvEnterDistanceCoefficient", MakeNamed<KvEnterDistanceCoefficient>},
    {L"KvCollectDataCoefficient", Make<KvCollectDataCoefficient>},
    {L"KvPreloadCoefficient", Make<KvPreloadCoefficient>},
    {L"KvPrecycleCoefficient", Make<KvPrecycleCoefficient>},
    {L"KvOperatorCoefficient", Make<KvOperatorCoefficient>},
    {L"KvBatchCoefficient", Make<KvBatchCoefficient>},
    {L"KvZeroLoadCoefficient", Make<KvZeroLoadCoefficient>},
    {L"KvZeroDistanceCoefficient", Make<KvZeroDistanceCoefficient>},
    {L"KvPreloadTargetCoefficient", Make<KvPreloadTargetCoefficient>},
    {L"KvLoadOrDistanceCoefficient", Make<KvLoadOrDistanceCoefficient>},
    {L"KvCyclesOrDurationCoefficient", Make<KvCyclesOrDurationCoefficient>},
    {L"KvLoadLimit1Coefficient", Make<KvLoadLimit1Coefficient>},
    {L"KvLoadLimit2Coefficient", Make<KvLoadLimit2Coefficient>},
    {L"KvDistanceLimit1Coefficient", Make<KvDistanceLimit1Coefficient>},
    {L"KvDistanceLimit2Coefficient", Make<KvDistanceLimit2Coefficient>},
    {L"KvTensionOrCompressionCoefficient", Make<KvTensionOrCompressionCoefficient>},
    {L"KvCycleMethodCoefficient", Make<KvCycleMethodCoefficient>},
    {L"KvCycleLimitCoefficient", Make<KvCycleLimitCoefficient>},
    {L"KvOvertravel1Coefficient", Make<KvOvertravel1Coefficient>},
    {L"KvOvertravel2Coefficient", Make<KvOvertravel2Coefficient>},
    {L"KvFreeDistanceCoefficient", MakeNamed<KvFreeDistanceCoefficient>},
    {L"KvOnePointCoefficient", Make<KvOnePointCoefficient>},
    {L"KvTwoPointCoefficient", Make<KvTwoPointCoefficient>},
    {L"KvMeasureInitialTensionCoefficient", Make<KvMeasureInitialTensionCoefficient>},
    {L"KvMeasureSolidLengthCoefficient", Make<KvMeasureSolidLengthCoefficient>},
    {L"KvMeasureDistanceCoefficient", MakeNamed<KvMeasureDistanceCoefficient>},
    {L"KvSeparatedLengthCoefficient", Make<KvSeparatedLengthCoefficient>},
    {L"KvSolidLoadCoefficient", Make<KvSolidLoadCoefficient>},
    {L"KvStartPositionCoefficient", Make<KvStartPositionCoefficient>},
    {L"KvCrossSectionalAreaCoefficient", Make<KvCrossSectionalAreaCoefficient>},
    {L"KvOuterDiameterCoefficient", Make<KvOuterDiameterCoefficient>},
    {L"KvWallThicknessCoefficient", Make<KvWallThicknessCoefficient>},
    {L"KvShapeGaugeLengthCoefficient", Make<KvShapeGaugeLengthCoefficient>},
    {L"KvShapeAreaCoefficient", Make<KvShapeAreaCoefficient>},
    {L"KvShapeDensityCoefficient", Make<KvShapeDensityCoefficient>},
    {L"KvShapeDiameterCoefficient", Make<KvShapeDiameterCoefficient>},
    {L"KvShapeLengthCoefficient", Make<KvShapeLengthCoefficient>},
    {L"KvShapeMeanDiameterCoefficient", Make<KvShapeMeanDiameterCoefficient>},
    {L"KvShapeThicknessCoefficient", Make<KvShapeThicknessCoefficient>},
    {L"KvShapeWeightCoefficient", Make<KvShapeWeightCoefficient>},
    {L"KvShapeWidthCoefficient", Make<KvShapeWidthCoefficient>},
    {L"KvMaterialCoefficient", Make<KvMaterialCoefficient>},
    {L"KvMaterialBatchCoefficient", Make<KvMaterialBatchCoefficient>},
    {L"KvMaterialBatchSizeCoefficient", Make<KvMaterialBatchSizeCoefficient>},
    {L"KvMaterialShapeCoefficient", Make<KvMaterialShapeCoefficient>},
    {L"KvAreaDecimalsCoefficient", Make<KvAreaDecimalsCoefficient>},
    {L"KvDistanceDecimalsCoefficient", Make<KvDistanceDecimalsCoefficient>},
    {L"KvLoadDecimalsCoefficient", Make<KvLoadDecimalsCoefficient>},
    {L"KvRateDecimalsCoefficient", Make<KvRateDecimalsCoefficient>},
    {L"KvStrainDecimalsCoefficient", Make<KvStrainDecimalsCoefficient>},
    {L"KvStressDecimalsCoefficient", Make<KvStressDecimalsCoefficient>},
    {L"KvWorkDecimalsCoefficient", Make<KvWorkDecimalsCoefficient>},
    {L"KvDistanceUnitsCoefficient", MakeNamed<KvDistanceUnitsCoefficient>},
    {L"KvLoadUnitsCoefficient", Make<KvLoadUnitsCoefficient>},
    {L"KvRateUnitsCoefficient", Make<KvRateUnitsCoefficient>},
    {L"KvStrainUnitsCoefficient", Make<KvStrainUnitsCoefficient>},
    {L"KvStressUnitsCoefficient", Make<KvStressUnitsCoefficient>},
    {L"KvWorkUnitsCoefficient", Make<KvWorkUnitsCoefficient>},
};

// Hands out the one array of makers by reference, so that what InstallCoefficientMaker writes is
// what later creations read; with a copy each install would be lost. Element n belongs to
// kRows[n]. The length is taken from kRows.size(), so the array grows along with the table when a
// name is added, and the new element stays empty until a pair or an install fills it.
std::array<CoefficientMaker, kRows.size()>& Makers() {
    // A static inside a function is set up at the first call and not at program start. A maker can
    // therefore be installed from another file's static initializer, whatever order the files are
    // initialized in. The language runs this fill once even when several threads arrive together.
    // Later reads and writes of the elements take no lock, so a caller that installs makers while
    // other threads create coefficients has to order the two itself.
    static std::array<CoefficientMaker, kRows.size()> makers = [] {
        // The braces start every element as empty. Without them a row that no pair fills could
        // hold an indeterminate value, and the test for a missing maker in
        // CreateCoefficientByClassName would mean nothing. The SuperCoefficient rows rely on this,
        // as kBuiltInMakers has no pair for them and they wait for InstallCoefficientMaker.
        std::array<CoefficientMaker, kRows.size()> filled{};
        // Each pair is moved to the row of its name: KvSpeedCoefficient is found at row 6, so its
        // maker goes to filled[6]. Each name in kBuiltInMakers must also stand in kRows, because
        // the result of RowOf is cast here without a test and -1 would index far beyond the array.
        // When renaming or removing a row, change the pair with it. Should a name be paired twice,
        // the later pair would win.
        for (const BuiltInMaker& builtIn : kBuiltInMakers)
            filled[static_cast<std::size_t>(RowOf(builtIn.className))] = builtIn.maker;
        // After this the pairs are not consulted again, and the elements change only through
        // InstallCoefficientMaker. A built-in maker that has been replaced does not come back by
        // itself.
        return filled;
    }();
    // The array has static storage, so the reference outlives the call. The functions below index
    // it at once and do not keep the reference.
    return makers;
}

} // namespace

// Goes from name to row, from row to maker and from maker to object.
// "KvTargetDistance1Coefficient" gives row 3, whose built-in maker is
// MakeNamed<KvTargetDistance1Coefficient>, and that is called with L"CoefTargetDistance1FullName".
// The result is empty both for an unknown name and for a listed name that has no maker yet, so
// callers must test it before use. With the built-in makers, two calls with the same name give two
// separate objects.
KvCoefficientPtr CreateCoefficientByClassName(const std::wstring& className) {
    const std::ptrdiff_t row = RowOf(className);
    // Leaving here keeps -1 away from the casts below, which index both the maker array and kRows
    // with the row.
    if (row < 0)
        return {};
    // The maker is copied out of the array, so the test and the call in the next statement use the
    // same one, even if the maker itself installs another for this row while it runs. If nothing
    // has used the array before, this is also where the built-in makers are filled in.
    const CoefficientMaker maker = Makers()[static_cast<std::size_t>(row)];
    // The phrase is passed on as it stands in the row, and for most rows it is null. Make ignores
    // it and MakeNamed needs it. A maker installed from outside has to accept null when its row
    // has no phrase, as is the case for "MinMaxSuperCoefficient". An empty maker is not called at
    // all; the caller gets an empty pointer instead.
    return maker ? maker(kRows[static_cast<std::size_t>(row)].fullNameKey) : KvCoefficientPtr();
}

// Shows the name table, for instance to a caller that wants to go through all known names. A name
// is listed whether or not its row has a maker, so being in the table does not promise that
// creation succeeds; InstalledCoefficientMaker tells that. The position in the span is the same
// row index that the maker array uses.
std::span<const CoefficientFactoryRow> CoefficientFactoryRows() {
    // The span refers to the table itself and copies nothing. The table is constant and has static
    // storage, so the view stays valid after the return and its rows cannot be changed through it.
    return kRows;
}

// Sets the maker of a listed name, for classes that kBuiltInMakers does not cover or to replace
// one that it does. Later creations use the new maker, while objects already made stay as they
// are. Names cannot be added this way: the table is fixed at compile time, so a new name needs a
// row in kRows first. An existing maker is overwritten without notice. To replace one for a while,
// fetch it with InstalledCoefficientMaker beforehand and install it again afterwards.
bool InstallCoefficientMaker(const std::wstring& className, CoefficientMaker maker) {
    const std::ptrdiff_t row = RowOf(className);
    // An unknown name changes nothing, and as Makers() is not reached, it does not trigger the
    // first fill either. The caller should look at the result, since false is the only sign that
    // the maker was not taken.
    if (row < 0)
        return false;
    // If this is the first use of the array, Makers() puts in the built-in makers before the
    // assignment happens. The installed maker therefore lands on top of them and cannot be
    // overwritten by a later fill. An empty maker is accepted too and clears the row, after which
    // creating by that name gives an empty pointer.
    Makers()[static_cast<std::size_t>(row)] = maker;
    // True means that the name has a row, not that the row now holds a maker that can be called.
    return true;
}

// Tells which maker a name would use, without making an object, and so lets a caller find out
// beforehand whether creation has a maker to call. An unknown name and a row without a maker both
// give an empty result; only the table from CoefficientFactoryRows tells the two apart. Whoever
// calls the returned maker directly has to pass the fullNameKey of the same row, since a MakeNamed
// instance does not look it up.
CoefficientMaker InstalledCoefficientMaker(const std::wstring& className) {
    const std::ptrdiff_t row = RowOf(className);
    // Only the chosen side of the conditional is evaluated, so the array is not indexed when the
    // row is -1. The maker is returned by value, and a later install for the same name does not
    // change the one the caller holds. Asking before anything has been created still finds the
    // built-in makers, because Makers() fills them in on this call.
    return row < 0 ? CoefficientMaker() : Makers()[static_cast<std::size_t>(row)];
}

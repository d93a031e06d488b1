#include "CreateCoefficientByClassName.h"

#include "KvAreaDecimalsCoefficient.h"
#include "KvBatchPrintCoefficient.h"
#include "KvCrossSectionalAreaCoefficient.h"
#include "KvDistanceDecimalsCoefficient.h"
#include "KvDistanceUnitsCoefficient.h"
#include "KvExportRawCoefficient.h"
#include "KvExportResultsCoefficient.h"
#include "KvExportSetupsCoefficient.h"
#include "KvFieldNameCoefficient.h"
#include "KvFileNameCoefficient.h"
#include "KvFormulaCoefficient.h"
#include "KvLoadDecimalsCoefficient.h"
#include "KvLoadUnitsCoefficient.h"
#include "KvMaterialBatchCoefficient.h"
#include "KvMaterialBatchSizeCoefficient.h"
#include "KvMaterialCoefficient.h"
#include "KvMaterialShapeCoefficient.h"
#include "KvOuterDiameterCoefficient.h"
#include "KvPrintResultsCoefficient.h"
#include "KvRateDecimalsCoefficient.h"
#include "KvRateUnitsCoefficient.h"
#include "KvShapeAreaCoefficient.h"
#include "KvShapeDensityCoefficient.h"
#include "KvShapeDiameterCoefficient.h"
#include "KvShapeGaugeLengthCoefficient.h"
#include "KvShapeLengthCoefficient.h"
#include "KvShapeMeanDiameterCoefficient.h"
#include "KvShapeThicknessCoefficient.h"
#include "KvShapeWeightCoefficient.h"
#include "KvShapeWidthCoefficient.h"
#include "KvStrainDecimalsCoefficient.h"
#include "KvStrainUnitsCoefficient.h"
#include "KvStressDecimalsCoefficient.h"
#include "KvStressUnitsCoefficient.h"
#include "KvWallThicknessCoefficient.h"
#include "KvWorkDecimalsCoefficient.h"
#include "KvWorkUnitsCoefficient.h"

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

template <class T> KvCoefficientPtr Make(const wchar_t*) {
    return KvCoefficientPtr(new T);
}

// For the classes whose full name is the row's.
template <class T> KvCoefficientPtr MakeWithFullName(const wchar_t* fullNameKey) {
    return KvCoefficientPtr(new T(fullNameKey));
}

std::ptrdiff_t RowOf(const std::wstring& className) {
    for (std::size_t row = 0; row < kRows.size(); ++row)
        if (className == kRows[row].className)
            return static_cast<std::ptrdiff_t>(row);
    return -1;
}

struct BuiltInMaker {
    const wchar_t* className;
    CoefficientMaker maker;
};

// The classes of this folder built so far; the other rows stay empty until their classes exist.
constexpr BuiltInMaker kBuiltInMakers[] = {
    {L"KvFileNameCoefficient", Make<KvFileNameCoefficient>},
    {L"KvFieldNameCoefficient", Make<KvFieldNameCoefficient>},
    {L"KvFormulaCoefficient", Make<KvFormulaCoefficient>},
    {L"KvExportSetupsCoefficient", Make<KvExportSetupsCoefficient>},
    {L"KvExportResultsCoefficient", Make<KvExportResultsCoefficient>},
    {L"KvExportSomethingCoefficient", Make<KvExportResultsCoefficient>},
    {L"KvPrintResultsCoefficient", Make<KvPrintResultsCoefficient>},
    {L"KvExportRawCoefficient", Make<KvExportRawCoefficient>},
    {L"KvBatchPrintCoefficient", Make<KvBatchPrintCoefficient>},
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
    {L"KvDistanceUnitsCoefficient", MakeWithFullName<KvDistanceUnitsCoefficient>},
    {L"KvLoadUnitsCoefficient", Make<KvLoadUnitsCoefficient>},
    {L"KvRateUnitsCoefficient", Make<KvRateUnitsCoefficient>},
    {L"KvStrainUnitsCoefficient", Make<KvStrainUnitsCoefficient>},
    {L"KvStressUnitsCoefficient", Make<KvStressUnitsCoefficient>},
    {L"KvWorkUnitsCoefficient", Make<KvWorkUnitsCoefficient>},
};

std::array<CoefficientMaker, kRows.size()>& Makers() {
    static std::array<CoefficientMaker, kRows.size()> makers = [] {
        std::array<CoefficientMaker, kRows.size()> filled{};
        for (const BuiltInMaker& builtIn : kBuiltInMakers)
            filled[static_cast<std::size_t>(RowOf(builtIn.className))] = builtIn.maker;
        return filled;
    }();
    return makers;
}

} // namespace

KvCoefficientPtr CreateCoefficientByClassName(const std::wstring& className) {
    const std::ptrdiff_t row = RowOf(className);
    if (row < 0)
        return {};
    const CoefficientMaker maker = Makers()[static_cast<std::size_t>(row)];
    return maker ? maker(kRows[static_cast<std::size_t>(row)].fullNameKey) : KvCoefficientPtr();
}

std::span<const CoefficientFactoryRow> CoefficientFactoryRows() {
    return kRows;
}

bool InstallCoefficientMaker(const std::wstring& className, CoefficientMaker maker) {
    const std::ptrdiff_t row = RowOf(className);
    if (row < 0)
        return false;
    Makers()[static_cast<std::size_t>(row)] = maker;
    return true;
}

/*
 * Supplies the choices offered for a slope tool's definition, taking the algorithms from the slope
 * coefficient and the input axes from the current test's geometry.
 */
#include "SlopeVisualToolCoefficients.h"

#include "CoefficientDisplayUnits.h"
#include "CoefficientTestContext.h"
#include "SlopeSuperCoefficient.h"

namespace {

// Its scopes are cleared as the base's are.
constexpr ToolCoefficientKind kSlope{L"SlopeVisualToolCoefficients", L"CoefSlopeVisualTool", 1, 2, -1};

} // namespace

SlopeVisualToolCoefficients::SlopeVisualToolCoefficients() : ToolCoefficientsOfKind(kSlope) {
    KvCoefficient::setAlgorithmName(L"SlopeFitAlgorithm");
}

std::vector<std::wstring> SlopeVisualToolCoefficients::algorithmNames() const {
    // Asking a temporary coefficient keeps this list the same as the one the computation offers.
    return SlopeSuperCoefficient().algorithmNames();
}

std::vector<std::wstring> SlopeVisualToolCoefficients::inputAxisNames() const {
    if (!CurrentTestHasSampleGeometry())
        return {L"LperDInputAxis", L"LperTInputAxis", L"DperTInputAxis"};
    std::vector<std::wstring> names{L"SperSInputAxis", L"StressperTInputAxis", L"StrainperTInputAxis"};
    // Reached only with sample geometry: three names without shape geometry, four with it, the
    // load per strain last.
    if (CoefficientTestContext::current().sampleStepHasShapeGeometry())
        names.emplace_back(L"LperEInputAxis");
    return names;
}

bool SlopeVisualToolCoefficients::hasLegLengthSection() const {
    return getCurrentAlgorithmId() == L"SlopeTangentAlgorithm";
}

/*
 * Sets up the definition-side coefficient of a point tool and decides from its current algorithm
 * which editor sections apply. The constructor selects the limit; later changes go through
 * setAlgorithmName, which notifies the editor only when an entry changed.
 */
#include "PointVisualToolCoefficients.h"

#include "AlgorithmNames.h"
#include "CurveToolSupport.h"
#include "PointSuperCoefficient.h"

namespace {

// One start scope at a fixed distance offset.
constexpr ToolCoefficientKind kPoint{L"PointVisualToolCoefficients", L"CoefPointVisualTool", 1, 2, 1};

} // namespace

PointVisualToolCoefficients::PointVisualToolCoefficients() : ToolCoefficientsOfKind(kPoint) {
    setAlgorithmName(L"LimitAlgorithm");
}

void PointVisualToolCoefficients::setAlgorithmName(const std::wstring& name) {
    if (setEntriesAlgorithm(name, &KvCoefficient::setAlgorithmName))
        PostToolMessage(L"UpdateWhateverCoefficientDefinition");
}

std::vector<std::wstring> PointVisualToolCoefficients::algorithmNames() const {
    // A temporary point coefficient supplies the names, so the definition offers the same list as
    // the computing class.
    return PointSuperCoefficient().algorithmNames();
}

bool PointVisualToolCoefficients::isOffsetYield() const {
    return getCurrentAlgorithmId() == AlgorithmName::kOffsetYield;
}

bool PointVisualToolCoefficients::hasIndexConstraintSection() const {
    return getCurrentAlgorithmId() == L"LimitAlgorithm";
}

bool PointVisualToolCoefficients::hasSlopeIdSection() const {
    const std::wstring algorithm = getCurrentAlgorithmId();
    // Each of these algorithms needs a slope line; the line intersection also needs a second,
    // asked for by hasSlopeId2Section.
    return algorithm == AlgorithmName::kOffsetYield || algorithm == L"SlopeIntersection" ||
           algorithm == L"LineIntersection";
}

bool PointVisualToolCoefficients::hasSlopeId2Section() const {
    return getCurrentAlgorithmId() == L"LineIntersection";
}

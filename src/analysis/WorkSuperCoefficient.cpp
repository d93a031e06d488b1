/*
 * Computes the area under a run's curve between two scopes and publishes it as a coefficient
 * value. Both constructors go through setup, which gives the base the names, result type and input
 * axis. computeResult gets the curve and scope indexes from the base, integrates, then stores the
 * value with the indexes it came from.
 */
#include "WorkSuperCoefficient.h"

namespace {

constexpr CurveAnalysisIdentity kWorkIdentity{L"SuperCoefWork", L"SuperCoefWorkFullName", L"SuperCoefWork", true,
                                              true};

} // namespace

double TrapezoidArea(const CurveSeries& points, std::int32_t first, std::int32_t last) {
    double area = 0.0;
    // Each step reads point i + 1, so last is an exclusive bound and may equal the point count.
    // For (0,0), (1,10), (2,10), the bounds 0 and 3 give 5 + 10 = 15, while 0 and 2 give 5.
    for (std::int32_t i = first; i + 1 < last; ++i) {
        const SeriesPoint& left = points[static_cast<std::size_t>(i)];
        const SeriesPoint& right = points[static_cast<std::size_t>(i + 1)];
        area += (right.x - left.x) * (left.y + right.y) / 2.0;
    }
    return area;
}

WorkSuperCoefficient::WorkSuperCoefficient() : KvSuperCoefficient(0) { setup(0, resultType()); }

WorkSuperCoefficient::WorkSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType)
    : KvSuperCoefficient(resultType) {
    setup(inputAxisType, this->resultType());
}

void WorkSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType) {
    applyIdentity(L"TbWork", L"WorkAlgorithm", resultType, L"SuperCoefWork", L"SuperCoefWorkFullName", kWorkIdentity,
                  inputAxisType);
}

bool WorkSuperCoefficient::showsInBoxPasses(std::int32_t graphKind) const {
    return isValueSet() && showsInBodyPasses(graphKind);
}

void WorkSuperCoefficient::applyDefaultLabel() { setDefaultLabel(composeDefaultLabel(L"SuperWork", false)); }

void WorkSuperCoefficient::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    if (getCurrentAlgorithmId() != L"WorkAlgorithm")
        return;
    RunShapeParameters shape;
    std::int32_t start = 0;
    std::int32_t end = 0;
    const CurveSeries* points = startCurveSearch(runId, samples, shape, start, end);
    // A scope end past the curve is not integrated into.
    if (!points || static_cast<std::size_t>(end) > points->size())
        return;
    valueHolder()->setDouble(TrapezoidArea(*points, start, end));
    // Integer division keeps the midpoint on a whole index: 10 and 15 give 12.
    setResultIndex((start + end) / 2);
    setResultIndexes(start, end);
}

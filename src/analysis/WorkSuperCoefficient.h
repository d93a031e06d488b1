#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>
#include <vector>

// The area under a run's input-axis curve between the scopes ("WorkAlgorithm"): the work on the
// load-over-distance curve, the work per volume on stress over strain. The area stays in the curve's
// base units (newton-millimetre, or megapascal that is millijoule per cubic millimetre); the value's
// display formats convert it. GUI thread.
class WorkSuperCoefficient final : public KvSuperCoefficient {
public:
    WorkSuperCoefficient();
    WorkSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType);

    using KvSuperCoefficient::setup;
    void setup(std::int32_t inputAxisType, std::int32_t resultType);

    KvCoefficient* clone() const override { return new WorkSuperCoefficient; }
    bool hasInputAxis() const override { return true; }
    bool offersLoadPerDistanceAxis() const override { return true; }
    bool showsInBodyPasses(std::int32_t graphKind) const override { return graphKind == 2 || graphKind == 3; }
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return showsInBodyPasses(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    std::wstring className() const override { return L"WorkSuperCoefficient"; }
    bool hasAlgorithmSection() const override { return true; }
    std::vector<std::wstring> algorithmNames() const override { return {L"WorkAlgorithm"}; }
    void applyDefaultLabel() override;
    // Another algorithm name leaves the previous result.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
};

// Trapezoids over the point pairs (first, first+1) .. (last-2, last-1): the pair ending at `last` is not
// counted, so a stretch of one pair or none gives 0. Falling x counts negative.
double TrapezoidArea(const CurveSeries& points, std::int32_t first, std::int32_t last);

#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>
#include <vector>

// The slope of a run's curve (the input axis's rate kind: load per distance, stress per strain, the
// rates over time): the fit through every sample between the scopes ("SlopeFitAlgorithm"), the
// steepest straight window found between them ("SlopeAutoAlgorithm"), the fit of a short window where
// the start scope's bound is reached ("SlopeTangentAlgorithm"), or the chord between the scopes
// ("SlopeTwoPointAlgorithm"). The value is y per x of the signed series; the result position is the
// point the line passes through. GUI thread.
class SlopeSuperCoefficient final : public KvSuperCoefficient {
public:
    // As read back from a test: the fit, input axis and result type 0 until the stored fields come.
    SlopeSuperCoefficient();
    SlopeSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm);

    KvCoefficient* clone() const override { return new SlopeSuperCoefficient; }
    bool hasInputAxis() const override { return true; }
    bool offersRateAxes() const override { return true; }
    bool showsInBodyPasses(std::int32_t graphKind) const override;
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return showsInBodyPasses(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    bool isSlopeResult() const override { return true; }
    bool hasAlgorithmSection() const override { return true; }
    // The input axis is the rate kind of the graph kind.
    bool showsOnGraphKind(std::int32_t graphKind) const override;
    // A tangent uses its start scope alone.
    std::int32_t scopeCount() const override;
    std::wstring className() const override { return L"SlopeSuperCoefficient"; }
    std::vector<std::wstring> algorithmNames() const override;
    void applyDefaultLabel() override;
    void setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm) override;
    // Another algorithm name leaves an unset fit value without scopes or limits.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;

private:
    // The common start; the series, or null when there is no result to compute.
    const CurveSeries* startSlope(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                  RunShapeParameters& shape);
    // The same with the scope's whole samples: start and end into the result (and the scope) indexes, the
    // middle into the result index.
    const CurveSeries* startScopedSlope(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                        std::int32_t& start, std::int32_t& end, bool withScopeIndexes);
    void setResultTime(const CoefficientSampleList& samples);
    void computeFit(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeAuto(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeTangent(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeTwoPoint(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
};

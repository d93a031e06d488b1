#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>
#include <vector>

// A difference of one quantity: on one run between the curve's places at the start and the end scope
// (end minus start, "DeltaAlgorithm" with the tool kind "TbDelta"), or across the selected runs
// between the largest and the smallest value the quantity takes at the start scope
// ("DeltaMultiRunAlgorithm", any other tool kind). GUI thread.
class DeltaSuperCoefficient final : public KvSuperCoefficient {
public:
    DeltaSuperCoefficient();
    DeltaSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& toolKind);

    KvCoefficient* clone() const override { return new DeltaSuperCoefficient; }
    bool marksCurvePoint() const override { return !isMultiRunTool(); }
    // The middle of the two places on the graph kind's axes, signed as the graph shows the run.
    bool resultPointOnGraph(const ZendalDataGuid& runId, std::int32_t graphKind, CoefficientPoint& point) const override;
    bool isMultiRunTool() const override;
    bool hasInputAxis() const override { return true; }
    bool showsInBodyPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    // Across runs only the start scope counts: a pair of scopes shows as one.
    std::int32_t scopeCount() const override;
    std::wstring className() const override { return L"DeltaSuperCoefficient"; }
    bool hasAlgorithmSection() const override { return true; }
    std::vector<std::wstring> algorithmNames() const override;
    void applyDefaultLabel() override;
    // A scope anchored on the difference takes its middle position.
    bool usesResultPosition() const override { return true; }
    // Another algorithm name resets the value field and drops the scopes and limits.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
    void setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& toolKind) override;

    // Across runs: (smallest distance, smallest load) and (largest distance, largest load).
    CoefficientValuePair firstValuePair() const override { return m_startPoint; }
    CoefficientValuePair secondValuePair() const override { return m_endPoint; }
    // Across runs: the smallest and the largest distance, load and time.
    CoefficientPoint firstPoint() const override { return m_startPosition; }
    CoefficientPoint secondPoint() const override { return m_endPosition; }

private:
    void computeDelta(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeDeltaMultiRun(const ZendalDataGuid& runId, const CoefficientSampleList& samples);

    CoefficientValuePair m_startPoint;
    CoefficientValuePair m_endPoint;
    CoefficientPoint m_startPosition;
    CoefficientPoint m_endPosition;
};

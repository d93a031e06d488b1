#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>
#include <vector>

// The smallest or the largest point of a run's input-axis curve between the scopes ("MinimumAlgorithm",
// "MaximumAlgorithm", tool kind "TbMinMax"), or over the selected runs (the "...MultiRunAlgorithm"
// forms, any other tool kind), reported as the result type's quantity there. Across runs the run id and
// indexes name the run holding the extreme. GUI thread.
class MinMaxSuperCoefficient final : public KvSuperCoefficient {
public:
    // As read back from a test: the single-run minimum.
    MinMaxSuperCoefficient();
    MinMaxSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType, bool minimum,
                           const std::wstring& toolKind);

    using KvSuperCoefficient::setup;
    void setup(std::int32_t inputAxisType, std::int32_t resultType, bool minimum, const std::wstring& toolKind);

    KvCoefficient* clone() const override { return new MinMaxSuperCoefficient; }
    bool marksCurvePoint() const override { return !isMultiRunTool(); }
    bool isMultiRunTool() const override { return getGroupTypeId() != L"TbMinMax"; }
    bool isMultiRunAlgorithm() const override;
    bool hasInputAxis() const override { return true; }
    bool offersLoadDistanceOrStressStrainAxes() const override { return true; }
    bool showsInBodyPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    std::wstring className() const override { return L"MinMaxSuperCoefficient"; }
    bool hasAlgorithmSection() const override { return true; }
    std::vector<std::wstring> algorithmNames() const override;
    void applyDefaultLabel() override;
    // Another algorithm name leaves the previous result.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;

private:
    void computeExtreme(const ZendalDataGuid& runId, const CoefficientSampleList& samples, bool minimum);
    void computeExtremeMultiRun(bool minimum);
};

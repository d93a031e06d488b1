#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>
#include <vector>

// Where the specimen broke on a run's curve: the first point after the largest load where the load has
// fallen by the percent drop ("BreakDropAlgorithm"), or the centre of the first window after the
// curve's largest value whose fitted slope falls at least as fast as the drop rate
// ("BreakRateAlgorithm"). Reports the result type's quantity there. GUI thread.
class BreakSuperCoefficient final : public KvSuperCoefficient {
public:
    // As read back from a test: the drop, input axis and result type 0 until the stored fields come.
    BreakSuperCoefficient();
    BreakSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm);

    KvCoefficient* clone() const override { return new BreakSuperCoefficient; }
    bool marksCurvePoint() const override { return true; }
    bool hasInputAxis() const override { return true; }
    bool offersLoadDistanceOrStressStrainAxes() const override;
    bool offersLoadPerDistanceAxis() const override;
    bool showsInBodyPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    std::wstring className() const override { return L"BreakSuperCoefficient"; }
    bool hasAlgorithmSection() const override { return true; }
    std::vector<std::wstring> algorithmNames() const override;
    void applyDefaultLabel() override;
    void setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm) override;
    // Another algorithm name leaves the previous result.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;

private:
    void computeBreakDrop(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeBreakRate(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
};

// The load crossing of the run's samples as the crossing search finds it on a copy whose samples before
// `first` are all the sample at `first`: the last sample when it holds the value exactly, else the first
// pair from `first` on that the value lies in, with the search's interpolation and nudge. Without the
// copy of a long run's sample list.
bool FindLoadCrossingFrom(const CoefficientSampleList& samples, std::int32_t first, double value, double& index);

#pragma once

#include "CurveAnalysisFixture.h"

#include <utility>
#include <vector>

// Runs whose load climbs by 1 a sample to 20 at sample 20 and then falls by 2 a sample to -20 at 40
// (distance half the index, so the fall is 4 per distance unit); time a tenth of the index in seconds.
// Single loads can be set apart, and further runs made with their own offset.
class CurveStatisticsTest : public CurveAnalysisTest {
protected:
    void SetUp() override {
        CurveAnalysisTest::SetUp();
        m_run->samples() = Samples({}, 1.0f, 0.0f);
    }

    static float RampLoad(std::int32_t i) { return i <= 20 ? static_cast<float>(i) : 20.0f - 2.0f * (i - 20); }

    // The ramp times `sign` plus `offset` (the distance times `sign`: a push moves the other way), with
    // the loads of `patch` put in; the mass is the offset.
    static CoefficientSampleList Samples(const std::vector<std::pair<std::int32_t, float>>& patch, float sign,
                                         float offset, std::int32_t count = 41) {
        std::vector<SampleValues> values;
        for (std::int32_t i = 0; i < count; ++i)
            values.push_back({1, 100 * i, sign * RampLoad(i) + offset, sign * 0.5f * static_cast<float>(i), offset, 0.0f});
        for (const auto& [index, load] : patch)
            values[static_cast<std::size_t>(index)].l = load;
        return MakeSamples(values);
    }

    // A further run of the test with its anchors at `first` and `last`.
    KvRunPtr addRun(CoefficientSampleList samples, double first, double last) {
        KvRunPtr run = MakeCounted<KvRun>();
        run->samples() = std::move(samples);
        run->coefficients() = {Anchor(L"A", first), Anchor(L"B", last)};
        gKvTestPtr->runs().push_back(run);
        return run;
    }

    static std::wstring valueText(const KvCoefficient& coefficient) { return coefficient.valueHolder()->toWideString(); }
};

#pragma once

#include "KvSuperCoefficient.h"
#include "RunCurveFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// A run of 41 samples whose load runs straight between turning points 4 samples apart: peaks at 4, 12,
// 20, 28, 36 (10, 20, 15, 30, 25) and valleys at 8, 16, 24, 32 (2, 5, 1, 8); the range is 30. Distance
// is half the index, time a tenth of it in seconds. Scopes are anchored on two run results "A" and "B"
// placed at the scope's first and last sample.
class CurveAnalysisTest : public RunCurveTest {
protected:
    void SetUp() override {
        RunCurveTest::SetUp();
        m_run = MakeCounted<KvRun>();
        gKvTestPtr->runs().push_back(m_run);
        gKvTestPtr->rebuildShownRuns();
        makeSamples(1.0f);
    }

    // The loads times `sign` (a compression test holds them negative).
    void makeSamples(float sign) {
        static constexpr float kTurns[] = {0, 10, 2, 20, 5, 15, 1, 30, 8, 25, 0};
        std::vector<SampleValues> values;
        for (std::int32_t i = 0; i <= 40; ++i) {
            const std::int32_t turn = i / 4;
            const float load = i == 40 ? kTurns[10]
                                       : kTurns[turn] + (kTurns[turn + 1] - kTurns[turn]) * static_cast<float>(i % 4) / 4.0f;
            values.push_back({1, 100 * i, sign * load, 0.5f * static_cast<float>(i), 0.0f, 0.0f});
        }
        m_run->samples() = MakeSamples(values);
    }

    static KvCoefficientPtr Anchor(const std::wstring& label, double index) {
        KvCoefficientPtr anchor = MakeCounted<KvCoefficient>();
        anchor->setLabel(label);
        anchor->setValueHolder(MakeCounted<CoefficientField>(L"Value", L"5", 1));
        anchor->setScopeIndexes(-1.0, -1.0, index);
        return anchor;
    }

    static KvScopePtr AnchoredScope(const std::wstring& key, const std::wstring& label) {
        KvScopePtr scope = MakeCounted<KvScope>(key, label, 1, 4, 8);
        scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"0", 1, ZendalDataNumber4(6), 1, 0));
        scope->setBoundText(0, L"KbAt");
        return scope;
    }

    // The coefficient's scope from sample `first` to sample `last`.
    void scope(KvCoefficient& coefficient, double first, double last) {
        m_run->coefficients() = {Anchor(L"A", first), Anchor(L"B", last)};
        coefficient.clearScopes();
        coefficient.addScope(AnchoredScope(L"BeginAtFixedOfs", L"A"));
        coefficient.addScope(AnchoredScope(L"EndAtFixedOfs", L"B"));
    }

    void compute(KvCoefficient& coefficient) { coefficient.computeResult(m_run->runId(), m_run->samples()); }

    static bool hasResult(const KvCoefficient& coefficient) {
        return coefficient.valueHolder()->toWideString() != kUnsetValueText;
    }

    KvRunPtr m_run;
};

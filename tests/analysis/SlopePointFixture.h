#pragma once

#include "CoefficientTestSupport.h"
#include "CurveAnalysisFixture.h"
#include "RunAxisSeriesCache.h"
#include "ZendalOSServices.h"

#include <functional>
#include <string>
#include <vector>

// The curve-analysis run with samples of our choosing, given as load over corrected distance (distance
// "d" follows "fd", time 100 ms a sample), and the debug log kept.
class SlopePointTest : public CurveAnalysisTest {
protected:
    void SetUp() override {
        CurveAnalysisTest::SetUp();
        ZendalOSServices::install(&m_log);
        m_run->setSelected(1);
    }
    void TearDown() override {
        ZendalOSServices::install(nullptr);
        RunAxisSeriesCache::instance().clear();
        CurveAnalysisTest::TearDown();
    }

    // Sample i at distance x(i) with load y(i).
    void curve(std::int32_t count, const std::function<double(std::int32_t)>& x,
               const std::function<double(std::int32_t)>& y) {
        std::vector<SampleValues> values;
        for (std::int32_t i = 0; i < count; ++i) {
            const float fd = static_cast<float>(x(i));
            values.push_back({1, 100 * i, static_cast<float>(y(i)), fd, 0.0f, fd});
        }
        m_run->samples() = MakeSamples(values);
        RunAxisSeriesCache::instance().clear();
    }

    // A start scope at a bound of a data kind (1 load, 2 distance, 3 time, 4 stress, 5 strain).
    static KvScopePtr BoundScope(std::int32_t kind, double value) {
        KvScopePtr scope = MakeCounted<KvScope>(L"BeginAtFixedOfs", L"1", 1, 4, 8);
        CoefficientFieldPtr offset = MakeCounted<CoefficientField>(L"Ofs1", L"0", 1, ZendalDataNumber4(6), kind, 0);
        offset->setDouble(value);
        scope->setNextOffset(offset);
        scope->setBoundText(0, L"KbAt");
        return scope;
    }
    static void bound(KvCoefficient& coefficient, std::int32_t kind, double value) {
        coefficient.clearScopes();
        coefficient.addScope(BoundScope(kind, value));
    }

    // A computed slope result of the run: its slope, the point its line passes through and the end
    // of its window.
    KvCoefficientPtr slopeResult(const std::wstring& label, std::int32_t kind, const std::wstring& valueText,
                                 double x, double y, double windowEnd) {
        KvCoefficientPtr slope = MakeCounted<KvCoefficient>();
        slope->setLabel(label);
        slope->setValueHolder(MakeCounted<CoefficientField>(L"Value", valueText, 1));
        slope->setInputAxisType(kind);
        slope->setResultPosition({x, y, 0.0});
        slope->setResultIndexes(0.0, windowEnd);
        m_run->coefficients().push_back(slope);
        return slope;
    }

    static double value(const KvCoefficient& coefficient) { return coefficient.valueHolder()->toDouble(); }
    bool logged(const std::wstring& text) const {
        for (const std::wstring& line : m_log.lines)
            if (line.find(text) != std::wstring::npos)
                return true;
        return false;
    }

    DebugLogServices m_log;
};

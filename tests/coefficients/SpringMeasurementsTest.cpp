#include "CoefficientTestContext.h"
#include "CoefficientTestSupport.h"
#include "IniSettings.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
#include "KvScope.h"
#include "KvSpringConstantDiscoveredCoefficient.h"
#include "KvSpringRateDiscoveredCoefficient.h"
#include "LoadCellCatalogue.h"
#include "SpringMeasurements.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class DirectionTest : public CoefficientTestContext {
public:
    bool hasCurrentTest() const override { return direction != 0; }
    std::int32_t loadDirection() const override { return direction; }
    std::int32_t stepCount() const override { return 6; }
    // Whole sample indexes only: channel 1 the corrected distance, 2 the load.
    bool sampleValueAt(const CoefficientSampleList& samples, std::int32_t channel, double index,
                       double& value) const override {
        const StreamMessage& sample = *samples.at(static_cast<std::size_t>(index));
        value = channel == 1 ? sample.m_fd : sample.m_l;
        return channel == 1 || channel == 2;
    }
    std::int32_t direction = 1;
};

class SpringMeasurementsTest : public CoefficientFileTest {};

// `count` samples 1 mm apart (rising or falling); the samples in `loaded` carry `load`, the others none.
CoefficientSampleList Curve(std::int32_t count, bool rising, const std::set<std::int32_t>& loaded, double load) {
    CoefficientSampleList samples;
    for (std::int32_t i = 0; i < count; ++i) {
        samples.emplace_back(new StreamMessage);
        samples.back()->m_d = static_cast<float>(rising ? 10 + i : 10 + count - i);
        samples.back()->m_l = loaded.contains(i) ? static_cast<float>(load) : 0.0f;
    }
    return samples;
}

TEST_F(SpringMeasurementsTest, FreeLengthSearch) {
    const double capacity = CurrentLoadCellCapacity();
    struct Case {
        const char* name;
        std::int32_t count;
        bool rising;
        std::int32_t direction;
        std::set<std::int32_t> loaded;
        double load; // in thousandths of the capacity
        const wchar_t* percent;
        int foundAt; // -1: none
    };
    const Case cases[] = {
        {"50 samples are too few", 50, true, 1, {12, 13, 14}, 2.0, L"0.1", -1},
        {"51 samples are searched", 51, true, 1, {12, 13, 14}, 2.0, L"0.1", 12},
        {"exactly a thousandth", 51, true, 1, {12}, 1.0, L"0.1", 12},
        {"below the threshold", 51, true, 1, {12}, 0.999, L"0.1", -1},
        {"a crossing in the last seven only", 60, true, 1, {53, 54, 55, 56, 57, 58, 59}, 2.0, L"0.1", -1},
        {"the last examined sample", 60, true, 1, {52}, 2.0, L"0.1", 52},
        {"falling distance: from the last sample", 60, false, 1, {5, 45}, 2.0, L"0.1", 45},
        {"compression, rising distance: from the last", 60, true, -1, {5, 45}, 2.0, L"0.1", 45},
        {"compression, falling distance: from the first", 60, false, -1, {5, 45}, 2.0, L"0.1", 5},
        {"half a percent", 60, true, 1, {20, 30}, 5.0, L"0.5", 20},
        {"below half a percent", 60, true, 1, {20}, 4.99, L"0.5", -1},
        {"no current test", 60, true, 0, {20}, 2.0, L"0.1", -1},
        {"an empty run", 0, true, 1, {}, 2.0, L"0.1", -1},
    };
    for (const Case& c : cases) {
        WriteIniString(IniFileName, L"FreeLength", L"PercentThreshold", c.percent);
        DirectionTest test;
        test.direction = c.direction;
        ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
        const CoefficientSampleList samples = Curve(c.count, c.rising, c.loaded, c.load * capacity / 1000.0);
        double freeLength = -5.0;
        const bool found = FindSpringFreeLength(samples, 0, c.count - 1, freeLength);
        EXPECT_EQ(found, c.foundAt >= 0) << c.name;
        if (c.foundAt >= 0)
            EXPECT_EQ(freeLength, samples[static_cast<std::size_t>(c.foundAt)]->m_d) << c.name;

        KvFreeLengthDiscoveredCoefficient result;
        result.computeResult(ZendalDataGuid(L"run"), samples);
        EXPECT_EQ(result.valueHolder()->toDouble() != 1e12, c.foundAt >= 0) << c.name;
        EXPECT_EQ(result.getScopeEndIndex(), c.count - 1.0) << c.name;
    }
}

TEST_F(SpringMeasurementsTest, TheSearchIsLogged) {
    DirectionTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    const CoefficientSampleList samples = Curve(51, true, {12}, CurrentLoadCellCapacity());
    double freeLength = 0.0;
    DebugLogServices logged;
    ZendalOSServices& previous = ZendalOSServices::installed();
    ZendalOSServices::install(&logged);
    const bool found = FindSpringFreeLength(samples, 0, 50, freeLength);
    ZendalOSServices::install(&previous);
    ASSERT_TRUE(found);
    std::wstring log;
    for (const std::wstring& line : logged.lines)
        log += line;
    EXPECT_NE(log.find(L"first relevant index: 0, last relevant index: 50\n"), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"data of last index.  distance: 60 load: 0\n"), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"index of free length: 12, dist: 22, load: "), std::wstring::npos) << log;
}

// Points a result's two scopes at the run's first (step 1) and last (step 5) sample.
void ScopesAtEnds(KvCoefficient& result, bool swapped) {
    for (std::int32_t i = 0; i < 2; ++i) {
        result.getScope(i)->setNextOffset(
            MakeCounted<CoefficientField>(L"Ofs1", kUnsetValueText, 1, ZendalDataNumber4(6), 2, 0));
        result.getScope(i)->setStepNo((i == 0) != swapped ? 1 : 5);
    }
}

TEST_F(SpringMeasurementsTest, RateAndConstant) {
    const double capacity = CurrentLoadCellCapacity();
    struct Case {
        const char* name;
        bool constant;
        double firstLoad, firstDistance, lastLoad, lastDistance;
        bool swapped;
        std::int32_t direction;
        double expected; // 0: no value
    };
    const Case cases[] = {
        {"rate", false, 10, 5, 30, 7, false, 1, 10},
        {"rate, points swapped", false, 10, 5, 30, 7, true, 1, 10},
        {"rate on equal distances", false, 10, 5, 30, 5, false, 1, 0},
        {"rate without a test", false, 10, 5, 30, 7, false, 0, 0},
        {"constant from the free length", true, 0, 0, -50, 25, false, 1, 10},
        {"constant at the free length", true, 0, 0, -50, 20, false, 1, 0},
    };
    for (const Case& c : cases) {
        DirectionTest test;
        test.direction = c.direction;
        ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
        // 60 samples, distance 10 mm upwards; the load crosses the threshold at sample 10 (20 mm).
        std::set<std::int32_t> loaded;
        for (std::int32_t i = 10; i < 60; ++i)
            loaded.insert(i);
        CoefficientSampleList samples = Curve(60, true, loaded, capacity);
        samples.front()->m_l = static_cast<float>(c.firstLoad);
        samples.front()->m_fd = static_cast<float>(c.firstDistance);
        samples.back()->m_l = static_cast<float>(c.lastLoad);
        samples.back()->m_fd = static_cast<float>(c.lastDistance);
        KvSpringRateDiscoveredCoefficient rate;
        KvSpringConstantDiscoveredCoefficient constant;
        KvCoefficient& result = c.constant ? static_cast<KvCoefficient&>(constant) : rate;
        ScopesAtEnds(result, c.swapped);
        result.computeResult(ZendalDataGuid(L"run"), samples);
        if (c.expected == 0)
            EXPECT_EQ(result.valueHolder()->toWideString(), kUnsetValueText) << c.name;
        else
            EXPECT_DOUBLE_EQ(result.valueHolder()->toDouble(), c.expected) << c.name;
    }
}

} // namespace

#include "CoefficientTestContext.h"
#include "CoefficientTestSupport.h"
#include "IniSettings.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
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

} // namespace

/*
 * Checks the spring results (free length, rate, constant, initial tension, solid length) on
 * generated runs whose answers can be worked out by hand, then checks that a sample channel memory
 * does not change them. Small test contexts stand in for the running test and are installed
 * through a seam that lasts as long as its scope object; the results ask them for direction,
 * sample values, crossings and line fits. The memory tests compute the same results with and
 * without a live memory and compare them as text. Their random runs use fixed seeds, so a failing
 * round can be repeated.
 */
#include "SpringMeasurements.h"
#include "BaseException.h"
#include "CoefficientTestContext.h"
#include "CoefficientTestSupport.h"
#include "IniSettings.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
#include "KvInitialTensionDiscoveredCoefficient.h"
#include "KvScope.h"
#include "KvSolidLengthDiscoveredCoefficient.h"
#include "KvSpringConstantDiscoveredCoefficient.h"
#include "KvSpringRateDiscoveredCoefficient.h"
#include "LoadCellCatalogue.h"
#include "SampleChannelMemory.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Direction 0 plays the part of no running test, and 1 and -1 are the two load directions. The
// tests change the public field between computations on the same context.
class DirectionTest : public CoefficientTestContext {
public:
    bool hasCurrentTest() const override { return direction != 0; }
    std::int32_t loadDirection() const override { return direction; }
    std::int32_t stepCount() const override { return 6; }
    // Whole sample indexes only: channel 1 the corrected distance, 2 the load.
    bool sampleValueAt(const CoefficientSampleList& samples, std::int32_t channel, double index,
                       double& value) const override {
        const StreamMessage& sample = *samples.at(static_cast<std::size_t>(index));
        // Any channel but 1 reads the load here, but the return value is false unless the channel
        // is 1 or 2, so a caller has to look at the result before using the value.
        value = channel == 1 ? sample.m_fd : sample.m_l;
        return channel == 1 || channel == 2;
    }
    std::int32_t direction = 1;
};

// Curves whose distances rise sample by sample: crossings at whole samples, every other channel 0, and a
// plain least-squares fit (exact on the straight stretches these curves are made of).
class SpringCurveTest : public DirectionTest {
public:
    bool sampleValueAt(const CoefficientSampleList& samples, std::int32_t channel, double index,
                       double& value) const override {
        // The base has already written the load into the value for an unknown channel, so it must
        // be overwritten with 0 here. The answer is then true for every channel.
        if (!DirectionTest::sampleValueAt(samples, channel, index, value))
            value = 0.0;
        return true;
    }
    bool findCrossing(const CoefficientSampleList& samples, std::int32_t channel, double target,
                      double& index) const override {
        // The first sample at or above the target wins, and the index is not interpolated: with
        // distances 10, 11, 12 a target of 10.5 gives index 1. A target above all samples gives
        // false and leaves the index untouched.
        for (std::size_t i = 0; i < samples.size(); ++i)
            if ((channel == 1 ? samples[i]->m_fd : samples[i]->m_l) >= target) {
                index = static_cast<double>(i);
                return true;
            }
        return false;
    }
    bool fitLineSlope(std::int32_t count, const float* x, const float* y, double& slope, double& meanX,
                      double& meanY) const override {
        // Two passes, means first and then the sums of deviations from them, which keeps the sums
        // small. For the points (30, 28) and (40, 48) the means are 35 and 38, the sums 50 and
        // 100, and the slope 2.
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::int32_t i = 0; i < count; ++i)
            sx += x[i], sy += y[i];
        meanX = sx / count;
        meanY = sy / count;
        for (std::int32_t i = 0; i < count; ++i)
            sxx += (x[i] - meanX) * (x[i] - meanX), sxy += (x[i] - meanX) * (y[i] - meanY);
        slope = sxy / sxx;
        // With one point both sums are 0 and the slope is not a number, which is why the answer is
        // false below two points.
        return count >= 2;
    }
};

class SpringMeasurementsTest : public CoefficientFileTest {};

// `count` samples 1 mm apart (rising or falling); the samples in `loaded` carry `load`, the others none.
CoefficientSampleList Curve(std::int32_t count, bool rising, const std::set<std::int32_t>& loaded, double load) {
    CoefficientSampleList samples;
    for (std::int32_t i = 0; i < count; ++i) {
        samples.push_back(MakeSample());
        // Rising runs start at 10 mm, so sample 12 lies at 22 mm. Falling runs of 60 start at 70
        // mm and end at 11 mm. Whole numbers are exact in a float, so the tests may compare
        // distances without a tolerance.
        samples.back()->m_d = static_cast<float>(rising ? 10 + i : 10 + count - i);
        samples.back()->m_l = loaded.contains(i) ? static_cast<float>(load) : 0.0f;
    }
    return samples;
}

TEST_F(SpringMeasurementsTest, FreeLengthSearch) {
    const double capacity = CurrentLoadCellCapacity();
    // The load is given relative to the capacity so that the rows do not depend on which load cell
    // is set. The threshold is in percent: 0.1 percent is one thousandth, so a load of 1.0 just
    // reaches it and 0.999 does not.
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
    // The rows fix the borders of the search. A run needs at least 51 samples, and the last seven
    // are not looked at, so with 60 samples index 52 is found and 53 is not. The search starts at
    // the first sample when the distance moves in the load direction and at the last when it moves
    // against it, which decides between samples 5 and 45.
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
        // Written again for each row, before the search, because the threshold differs between
        // rows and the file keeps the value of the row before.
        WriteIniString(IniFileName, L"FreeLength", L"PercentThreshold", c.percent);
        DirectionTest test;
        test.direction = c.direction;
        ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
        const CoefficientSampleList samples = Curve(c.count, c.rising, c.loaded, c.load * capacity / 1000.0);
        double freeLength = -5.0;
        // For the empty run the last index passed is -1, and the search must answer false without
        // touching a sample.
        const bool found = FindSpringFreeLength(samples, 0, c.count - 1, freeLength);
        EXPECT_EQ(found, c.foundAt >= 0) << c.name;
        if (c.foundAt >= 0) {
            EXPECT_EQ(freeLength, samples[static_cast<std::size_t>(c.foundAt)]->m_d) << c.name;
        }

        KvFreeLengthDiscoveredCoefficient result;
        result.computeResult(ZendalDataGuid(L"run"), samples);
        // A result without a value reads as 1e12, so the coefficient must agree with the direct
        // search on whether there is a free length. Its scope end is the last sample of the run
        // even when nothing is found, and -1 for the empty run.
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
    // The recording services are installed for this one call and replaced by the previous ones
    // before the first assertion. A failing ASSERT leaves the function at once, and the installed
    // pointer would otherwise still refer to a destroyed local.
    ZendalOSServices::install(&logged);
    const bool found = FindSpringFreeLength(samples, 0, 50, freeLength);
    ZendalOSServices::install(&previous);
    ASSERT_TRUE(found);
    // The pieces are joined before searching, so the test does not depend on how a message is
    // split over several log calls. The last text searched for stops before the load because that
    // number follows the capacity.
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
        // The offset holds the unset text, so the step number alone decides which sample the scope
        // means.
        result.getScope(i)->setNextOffset(
            MakeCounted<CoefficientField>(L"Ofs1", kUnsetValueText, 1, ZendalDataNumber4(6), 2, 0));
        // Unswapped, scope 0 gets step 1 and scope 1 gets step 5; swapped, it is the other way
        // round.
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
    // The rate is (30 - 10) / (7 - 5) = 10, and swapping the points changes both signs, so it
    // stays 10. The constant divides the last load by the distance from the free length: -50 / (25
    // - 20) has the size 10, and the result is positive. Where the divisor is 0, with equal
    // distances or a last point at the free length, the value stays unset.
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
        // Only the corrected distance and the load of the end samples are replaced. The plain
        // distance, from which the free length of 20 mm is taken, keeps rising evenly over the
        // whole run.
        samples.front()->m_fd = static_cast<float>(c.firstDistance);
        samples.back()->m_l = static_cast<float>(c.lastLoad);
        samples.back()->m_fd = static_cast<float>(c.lastDistance);
        KvSpringRateDiscoveredCoefficient rate;
        KvSpringConstantDiscoveredCoefficient constant;
        // Both objects are made for each row, but only the chosen one gets scopes and is computed.
        // The cast gives both branches the common base type.
        KvCoefficient& result = c.constant ? static_cast<KvCoefficient&>(constant) : rate;
        ScopesAtEnds(result, c.swapped);
        result.computeResult(ZendalDataGuid(L"run"), samples);
        // An expected 0 is the mark for no value and is checked against the unset text, so a real
        // result of 0 cannot be put into this table.
        if (c.expected == 0)
            EXPECT_EQ(result.valueHolder()->toWideString(), kUnsetValueText) << c.name;
        else
            EXPECT_DOUBLE_EQ(result.valueHolder()->toDouble(), c.expected) << c.name;
    }
}

TEST_F(SpringMeasurementsTest, InitialTension) {
    // Nothing until the spring opens at 20 mm, then 8 N plus 2 N/mm; read at 30 mm and at twice the
    // deflection, 40 mm.
    WriteIniString(IniFileName, L"FreeLength", L"PercentThreshold", L"0.0001");
    SpringCurveTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    CoefficientSampleList samples;
    for (std::int32_t i = 0; i < 60; ++i) {
        samples.push_back(MakeSample());
        samples.back()->m_d = samples.back()->m_fd = static_cast<float>(10 + i);
        // At 30 mm the load is 28 and at 40 mm it is 48, so the line through both has slope 2.
        // Followed back over the 10 mm to the opening at 20 mm it gives 28 - 20 = 8.
        samples.back()->m_l = i < 10 ? 0.0f : static_cast<float>(8 + 2 * (i - 10));
        samples.back()->m_sn = 1;
    }
    KvInitialTensionDiscoveredCoefficient tension;
    // Scope 1 has no offset yet, so there is no distance to read at, and the computation throws
    // instead of leaving the value unset.
    EXPECT_THROW(tension.computeResult(ZendalDataGuid(L"run"), samples), BaseException) << "no offset to read at";
    tension.getScope(1)->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"30", 1, ZendalDataNumber4(6), 2, 0));
    tension.getScope(1)->setStepNo(1);
    tension.computeResult(ZendalDataGuid(L"run"), samples);
    EXPECT_DOUBLE_EQ(tension.valueHolder()->toDouble(), 8.0);
    // Index 30 is the sample at 40 mm, since distances start at 10 mm. It is not the 30 mm offset
    // set above.
    EXPECT_EQ(tension.getScopeEndIndex(), 30.0) << "the second point read";

    test.direction = 0;
    // This object has no offset either, yet it must not throw: without a current test the
    // computation ends with an unset value before it needs the offset.
    KvInitialTensionDiscoveredCoefficient withoutTest;
    withoutTest.computeResult(ZendalDataGuid(L"run"), samples);
    EXPECT_EQ(withoutTest.valueHolder()->toWideString(), kUnsetValueText);
}

TEST_F(SpringMeasurementsTest, SolidLength) {
    // 0.1 mm a sample, -1 N/mm until the spring closes up solid, then -1000 N/mm. Step 1 before
    // `stepStart`, step 2 up to `stepEnd`, step 3 for the last twelve samples.
    struct Case {
        const char* name;
        std::int32_t stepStart, stepEnd, solidAt;
        double expected; // 0: no value
    };
    // Where a value is found it is the distance of the kink, for example sample 400 at 0.1 mm each
    // gives 40. The last two rows differ only in the end of step 2, 176 against 181, and those
    // five samples decide between no value and 15.
    const Case cases[] = {
        {"the step starting at 300", 300, 588, 400, 40.0},
        {"the step starting at 150: too little approach", 150, 438, 300, 0.0},
        {"a 40-sample window departing at 15", 170, 176, 150, 0.0},
        {"a 45-sample window departing at 15", 170, 181, 150, 15.0},
    };
    for (const Case& c : cases) {
        SpringCurveTest test;
        ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
        CoefficientSampleList samples;
        const double solid = c.solidAt * 0.1;
        for (std::int32_t i = 0; i < c.stepEnd + 12; ++i) {
            samples.push_back(MakeSample());
            const double distance = i * 0.1;
            samples.back()->m_d = static_cast<float>(distance);
            // The two straight parts meet at the kink. With the kink at 40 mm the load there is
            // -40, and one sample later it is -140 instead of about -40.1.
            samples.back()->m_l =
                static_cast<float>(i <= c.solidAt ? -distance : -solid - 1000.0 * (distance - solid));
            samples.back()->m_sn = i < c.stepStart ? 1 : i <= c.stepEnd ? 2 : 3;
        }
        KvSolidLengthDiscoveredCoefficient result;
        result.computeResult(ZendalDataGuid(L"run"), samples);
        if (c.expected == 0.0)
            EXPECT_EQ(result.valueHolder()->toWideString(), kUnsetValueText) << c.name;
        else
            EXPECT_NEAR(result.valueHolder()->toDouble(), c.expected, 1e-3) << c.name;
        // The scope ends at the last sample of the run, for example 599 for a step end of 588,
        // also when no solid length is found.
        EXPECT_EQ(result.getScopeEndIndex(), c.stepEnd + 11.0) << c.name;
    }
}

// The kept sample reads of a results computation give the values read through the samples, in any
// order asked, only for the list the memory names and only while it lives.
TEST(SampleChannelMemoryTest, KeptReadsAreTheSamplesOwn) {
    // A fixed seed makes the draws the same on each run. The unsigned arithmetic wraps by
    // definition, and the upper bits are used because the low bits of such a generator repeat
    // quickly. The range passed in must not be 0.
    std::uint32_t state = 11;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    CoefficientSampleList samples, other;
    for (int i = 0; i < 500; ++i) {
        samples.push_back(MakeSample());
        samples.back()->m_l = static_cast<float>(next(1000)) * 0.37f - 100.0f;
        samples.back()->m_fd = static_cast<float>(next(1000)) * 0.01f;
        samples.back()->m_e2 = static_cast<float>(next(7));
        other.push_back(MakeSample(*samples.back()));
        // The second list differs from the first by 1 in each load and is equal otherwise, so a
        // read served from the wrong list shows up on the load channel.
        other.back()->m_l += 1.0f;
    }
    // Gives the expected value straight from the sample, past any memory. Whatever is neither load
    // nor corrected distance is read as the third channel, and the random choice below relies on
    // the values 0 to 2 covering these three.
    const auto direct = [](const CoefficientSampleList& list, SampleChannel channel, std::size_t i) {
        const StreamMessage& sample = *list[i];
        return channel == SampleChannel::Load ? sample.m_l
               : channel == SampleChannel::CorrectedDistance ? sample.m_fd
                                                             : sample.m_e2;
    };
    {
        const SampleChannelMemory memory(samples);
        // A second memory made while the first one is alive. Readers of either list must still
        // return that list's own values.
        const SampleChannelMemory inert(other);
        for (int round = 0; round < 40; ++round) {
            const auto channel = static_cast<SampleChannel>(next(3));
            // About one reader in four goes to the other list, which mixes reads inside and
            // outside the first memory within the same lifetime.
            const CoefficientSampleList& list = next(4) == 0 ? other : samples;
            SampleChannelReader reader(list, channel);
            // In order from a start, with repeats and jumps ahead.
            for (std::size_t i = next(3) == 0 ? next(500) : 0; i < list.size(); i += next(3) == 0 ? next(40) : 1)
                ASSERT_EQ(reader.at(i), direct(list, channel, i)) << round << " " << i;
        }
    }
    // Once the memory is gone, changed samples read as they are.
    samples[0]->m_l = 12345.0f;
    SampleChannelReader after(samples, SampleChannel::Load);
    EXPECT_EQ(after.at(0), 12345.0f);
}

// Spring results computed while a memory keeps the reads equal those computed without, also when
// several share one memory.
TEST(SampleChannelMemoryTest, SpringResultsAreTheSameWithKeptReads) {
    std::uint32_t state = 5;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    SpringCurveTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    // Value and indexes are compared as text, so two unset results count as equal and a difference
    // in any of the four parts is visible in the failure message.
    const auto describe = [](KvCoefficient& result) {
        return result.valueHolder()->toWideString() + L" " + std::to_wstring(result.getScopeStartIndex()) + L" " +
               std::to_wstring(result.getScopeEndIndex()) + L" " + std::to_wstring(result.getResultIndex());
    };
    for (int round = 0; round < 30; ++round) {
        const std::int32_t stepStart = 100 + static_cast<std::int32_t>(next(300));
        const std::int32_t stepEnd = stepStart + 5 + static_cast<std::int32_t>(next(400));
        // The kink may fall before, inside or after step 2, and can even lie past the last sample.
        // Such a run never becomes solid, so results without a value are compared too.
        const std::int32_t solidAt = 50 + static_cast<std::int32_t>(next(static_cast<std::uint32_t>(stepEnd)));
        const double solid = solidAt * 0.1;
        CoefficientSampleList samples;
        for (std::int32_t i = 0; i < stepEnd + 12; ++i) {
            samples.push_back(MakeSample());
            const double distance = i * 0.1;
            samples.back()->m_d = static_cast<float>(distance);
            samples.back()->m_l = static_cast<float>(
                (i <= solidAt ? -distance : -solid - 1000.0 * (distance - solid)) + (next(5) == 0 ? 0.01 * next(9) : 0.0));
            samples.back()->m_sn = i < stepStart ? 1 : i <= stepEnd ? 2 : 3;
        }
        std::vector<std::wstring> alone, shared;
        for (int pass = 0; pass < 2; ++pass) {
            // Declared inside the pass, so the memory of the second pass ends with it and the
            // first pass runs without one. Both passes use the same unchanged samples.
            std::optional<SampleChannelMemory> memory;
            if (pass == 1)
                memory.emplace(samples);
            std::vector<std::wstring>& out = pass == 0 ? alone : shared;
            // Everything is computed twice with new objects. In the second pass the repeat meets a
            // memory that the first results have already used, which is where a spoiled entry
            // would show.
            for (int repeat = 0; repeat < 2; ++repeat) {
                KvSolidLengthDiscoveredCoefficient solidLength;
                solidLength.computeResult(ZendalDataGuid(L"run"), samples);
                out.push_back(describe(solidLength));
                KvFreeLengthDiscoveredCoefficient freeLength;
                freeLength.computeResult(ZendalDataGuid(L"run"), samples);
                out.push_back(describe(freeLength));
            }
        }
        EXPECT_EQ(shared, alone) << round;
    }
}

} // namespace

namespace {

// The spring results of a run as text: value, scope indexes and result index of each.
std::vector<std::wstring> SpringResultsOf(const CoefficientSampleList& samples, double stepOffset) {
    // New objects for each call, so nothing carries over from the plain computation to the one
    // with a memory. The lines below pick results by position, so the order of this list must
    // match them: 2 is the constant, 3 the rate, 4 the initial tension.
    std::vector<KvCoefficientPtr> results = {
        MakeCounted<KvSolidLengthDiscoveredCoefficient>(), MakeCounted<KvFreeLengthDiscoveredCoefficient>(),
        MakeCounted<KvSpringConstantDiscoveredCoefficient>(), MakeCounted<KvSpringRateDiscoveredCoefficient>(),
        MakeCounted<KvInitialTensionDiscoveredCoefficient>()};
    ScopesAtEnds(*results[2], false);
    // The rate between points a little into step 2 from its first and from its last sample.
    for (std::int32_t i = 0; i < 2; ++i) {
        const KvScopePtr scope = results[3]->getScope(i);
        // The two points lie at one and two times the offset, for example 0.5 and 1.0, so they
        // never share a distance setting.
        scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", std::to_wstring(stepOffset * (i + 1)), 1,
                                                           ZendalDataNumber4(6), 2, 0));
        scope->setStepNo(2);
        scope->setBoundText(0, L"KbAdd");
    }
    // The initial tension throws when scope 1 has no offset, so one is needed here before the
    // results are computed.
    results[4]->getScope(1)->setNextOffset(
        MakeCounted<CoefficientField>(L"Ofs1", std::to_wstring(stepOffset * 10.0), 1, ZendalDataNumber4(6), 2, 0));
    results[4]->getScope(1)->setStepNo(2);
    std::vector<std::wstring> described;
    for (const KvCoefficientPtr& result : results) {
        result->computeResult(ZendalDataGuid(L"run"), samples);
        described.push_back(result->valueHolder()->toWideString() + L" " +
                            std::to_wstring(result->getScopeStartIndex()) + L" " +
                            std::to_wstring(result->getScopeEndIndex()) + L" " +
                            std::to_wstring(result->getResultIndex()));
    }
    return described;
}

} // namespace

// On generated runs of up to several thousand samples (tension and compression, long stretches without
// load, noise, steps that come back, loads that are not numbers), the spring results searched through
// a memory's index equal those of the plain scans over the samples.
TEST(SampleChannelMemoryTest, IndexedSearchesGiveThePlainScansResults) {
    std::uint32_t state = 11;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        // The shift by 8 leaves 24 bits, which spreads the draws more evenly over ranges of
        // thousands than the 16 bits used in the tests above. The order of the draws matters: one
        // more call anywhere changes all runs that follow.
        return (state >> 8) % below;
    };
    SpringCurveTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    const double capacity = CurrentLoadCellCapacity();
    std::int32_t valued = 0;
    for (int round = 0; round < 40; ++round) {
        test.direction = next(2) == 0 ? 1 : -1;
        const bool rising = next(3) != 0;
        const auto count = static_cast<std::int32_t>(60 + next(6000));
        // Free stretch, step and kink are drawn independently, so they come in any order. The kink
        // may lie inside the free stretch, and then the load jumps when that stretch ends. Only
        // the end of the step is limited to the last sample.
        const auto freeUntil = static_cast<std::int32_t>(next(static_cast<std::uint32_t>(count)));
        const auto stepStart = static_cast<std::int32_t>(next(static_cast<std::uint32_t>(count)));
        const auto stepEnd = std::min(count - 1, stepStart + static_cast<std::int32_t>(next(3000)));
        const auto solidAt = static_cast<std::int32_t>(next(static_cast<std::uint32_t>(count)));
        // The load changes by a five-hundredth of the capacity per mm, so ten samples after the
        // free stretch it has reached 0.2 percent. Past the kink it changes 200 times as fast.
        const double slope = (next(2) == 0 ? -1.0 : 1.0) * capacity / 500.0;
        CoefficientSampleList samples;
        for (std::int32_t i = 0; i < count; ++i) {
            samples.push_back(MakeSample());
            StreamMessage& sample = *samples.back();
            sample.m_d = sample.m_fd = static_cast<float>((rising ? i : count - i) * 0.1);
            const double load = i < freeUntil ? 0.0
                                : i <= solidAt ? slope * (i - freeUntil) * 0.1
                                               : slope * ((solidAt - freeUntil) * 0.1 + 200.0 * (i - solidAt) * 0.1);
            // About one sample in seven gets extra load, up to 0.08 percent of the capacity. This
            // blurs the threshold crossings, so first and last matches are not always neighbours
            // of the drawn borders.
            sample.m_l = static_cast<float>(load + (next(7) == 0 ? capacity * 1e-4 * next(9) : 0.0));
            if (next(5000) == 0)
                sample.m_l = std::numeric_limits<float>::quiet_NaN();
            sample.m_sn = i < stepStart ? 1 : i <= stepEnd ? 2 : 3;
            if (next(3000) == 0)
                sample.m_sn = 1 + static_cast<std::int32_t>(next(4));
        }
        const double stepOffset = 0.5 + next(40) * 0.5;
        // The plain results must come first: once the memory exists, reads of this list go through
        // it until the end of the round.
        const std::vector<std::wstring> plain = SpringResultsOf(samples, stepOffset);
        const SampleChannelMemory memory(samples);
        ASSERT_EQ(SpringResultsOf(samples, stepOffset), plain) << round;
        // Each text begins with the value, so the unset text at its start marks a result without
        // one. The 40 rounds give 200 results, and more than 40 must have a value, or the equality
        // above would mostly compare unset texts.
        for (const std::wstring& result : plain)
            valued += result.starts_with(kUnsetValueText) ? 0 : 1;
    }
    EXPECT_GT(valued, 40) << "most runs give values to compare";
}

/*
 * Gives curve and search tests a current test made of plain steps and replaces the engine's
 * answers with objects whose fields a test can set. The fixture's seam members install those
 * objects for the life of the fixture; SetUp creates the current test and TearDown drops it while
 * they are still in place. MakeSamples turns rows of plain values into the sample list that the
 * searches and builders take.
 */
#pragma once

#include "CurrentTestQueries.h"
#include "EngineTestSupport.h"
#include "KvTest.h"
#include "RunCurve.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The engine's answers with a load direction of our choosing.
class DirectedQueries : public CurrentTestQueries {
public:
    std::int32_t loadDirection() const override { return m_direction; }
    std::int32_t m_direction = 1;
};

// A sample step with a gauge length and an area of our choosing.
class FakeShapeSources : public RunCurveSources {
public:
    bool hasSampleStep() const override { return m_hasSampleStep; }
    bool gaugeLength(const RunShapeParameters&, double& length) const override {
        // An unset length returns false and leaves the caller's variable alone.
        return m_length ? (length = *m_length, true) : false;
    }
    bool crossSectionalArea(const RunShapeParameters&, double& area) const override {
        return m_area ? (area = *m_area, true) : false;
    }
    double noiseThreshold() const override { return m_noise; }

    bool m_hasSampleStep = true;
    std::optional<double> m_length = 50.0;
    std::optional<double> m_area = 10.0;
    double m_noise = 0.5;
};

class PlainStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvPauseStep"; }
};

// Tests fill this by position, so the field order is part of their meaning; {1, 0, 5.0f} sets sn,
// ts and l and leaves the rest 0.
struct SampleValues {
    std::int32_t sn = 0;
    std::int32_t ts = 0;
    float l = 0;
    float fd = 0;
    float e2 = 0;
    float d = 0;
};

inline CoefficientSampleList MakeSamples(const std::vector<SampleValues>& values) {
    CoefficientSampleList samples;
    for (const SampleValues& value : values) {
        StreamMessagePtr sample = MakeSample();
        sample->m_sn = value.sn;
        sample->m_ts = value.ts;
        sample->m_l = value.l;
        sample->m_fd = value.fd;
        sample->m_e2 = value.e2;
        sample->m_d = value.d;
        samples.push_back(sample);
    }
    return samples;
}

// A current test of `stepCount` plain steps, the engine's answers installed, and a sample step whose
// shape the test sets.
class RunCurveTest : public ::testing::Test {
protected:
    void SetUp() override { makeTest(6); }
    void TearDown() override { gKvTestPtr.reset(); }

    void makeTest(std::int32_t stepCount) {
        gKvTestPtr = KvTestPtr(new KvTest);
        for (std::int32_t i = 0; i < stepCount; ++i)
            gKvTestPtr->steps().push_back(KvTestStepPtr(new PlainStep));
    }

    DirectedQueries m_queries;
    FakeShapeSources m_sources;

private:
    // Members are destroyed in reverse order, so each seam is undone before the object it points
    // to goes away. Keep the objects declared before their Scoped members.
    SmartCountedPtr<NimbralOSMain> m_osMain{new CountingGuidOSMain};
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useQueries{&m_queries};
    ZendalInstanceSeam<RunCurveSources>::Scoped m_useSources{&m_sources};
};

#pragma once

#include "AnnotationTestSupport.h"
#include "BaseException.h"
#include "ToolDefinitionFields.h"
#include "ToolSetup.h"
#include "VisualTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A tool that keeps the base's answers.
class ProbeTool : public VisualTool {
public:
    ProbeTool() : VisualTool({}, {}, {}) {}
    bool isAveraging() const override { return m_averaging; }
    bool m_averaging = false;
};

// A range tool with the shared overrides the break tool takes.
class RangeTool : public WithDefinitionFields<WithScopeIndexFromValue<WithTwoRangeMarkers<VisualTool>>> {
public:
    using Base = WithDefinitionFields<WithScopeIndexFromValue<WithTwoRangeMarkers<VisualTool>>>;
    RangeTool() : Base({}, {}, {}) {}
};

// A result of the data step that marks a point of the curve at its result index; computing it is
// recorded.
class PointResult : public KvCoefficient {
public:
    PointResult(const std::wstring& label, double resultIndex, std::int32_t kind, std::vector<std::wstring>* log)
        : m_log(log) {
        setLabel(label);
        setValueHolder(MakeCounted<CoefficientField>(L"CoefValue", L"5", 1, ZendalDataNumber4(20), kind, 0));
        setResultIndex(resultIndex);
    }
    bool marksCurvePoint() const override { return true; }
    bool isMultiRunTool() const override { return m_multiRun; }
    void computeResult(const ZendalDataGuid&, const CoefficientSampleList&) override {
        if (m_log)
            m_log->push_back(label());
    }
    bool m_multiRun = false;
    std::vector<std::wstring>* m_log = nullptr;
};

class ToolDataStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &results; }
    std::vector<KvCoefficientPtr> results;
};

// A current test of five plain steps and a data step, a selected run along the load-distance graph
// (kind 2) from (0, 0) to (20, 20) a unit a sample, and the mapping of 5 pixels a unit: 10 pixels are
// 2 units.
class ToolTest : public AnnotationTest {
protected:
    static constexpr std::int32_t kLoadDistance = 2;
    static constexpr std::int32_t kDistanceKind = 2;

    void SetUp() override {
        AnnotationTest::SetUp();
        for (int i = 0; i < 5; ++i)
            gKvTestPtr->steps().push_back(KvTestStepPtr(new PlainStep));
        m_dataStep = new ToolDataStep;
        gKvTestPtr->steps().push_back(KvTestStepPtr(m_dataStep));
        std::vector<SampleValues> samples;
        for (int i = 0; i <= 20; ++i)
            samples.push_back({1, 100 * i, static_cast<float>(i), static_cast<float>(i), 0.0f, 0.0f});
        addSelectedRun(samples);
    }

    // A data step result of the distance kind at the sample index.
    SmartCountedPtr<PointResult> result(const std::wstring& label, double index) {
        auto made = MakeCounted<PointResult>(label, index, kDistanceKind, &m_computed);
        m_dataStep->results.push_back(made);
        return made;
    }

    // A tool coefficient of the data step with a start and an end scope on the distance axis.
    SmartCountedPtr<PointResult> toolCoefficient(const std::wstring& label) {
        auto made = result(label, -1.0);
        made->addFixedOffsetScopes(kDistanceKind, 2);
        return made;
    }

    static std::wstring ScopeText(const KvCoefficient& coefficient, std::int32_t index) {
        return coefficient.getScope(index)->field().toWideString();
    }
    static std::wstring OffsetText(const KvCoefficient& coefficient, std::int32_t index) {
        return coefficient.getScope(index)->fromOffset()->toWideString();
    }
    static double Offset(const KvCoefficient& coefficient, std::int32_t index) {
        return coefficient.getScope(index)->fromOffset()->toDouble();
    }
    std::vector<std::wstring> postedIds() const {
        std::vector<std::wstring> ids;
        for (const RecordingPoster::Message& message : m_poster.m_messages)
            ids.push_back(message.id);
        return ids;
    }

    ToolDataStep* m_dataStep = nullptr;
    std::vector<std::wstring> m_computed;
};

#pragma once

#include "AnswerFields.h"
#include "CurrentTestQueries.h"
#include "HardwareManager.h"
#include "IniSettings.h"
#include "KvFormulaCoefficient.h"
#include "KvIfStep.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LiteralIfStep.h"
#include "MotionStepsSupport.h"
#include "QuorbitFormula.h"
#include "QuorbitFormulaTokenCoefficient.h"
#include "QuorbitFormulaTokenConditionalLess.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "SampleMaker.h"
#include "StepMakers.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A step that writes its number into the trace each time it runs, and finishes at once. As the data step
// it holds the results the test computes for its runs.
class TraceStep : public KvTestStep {
public:
    TraceStep(std::wstring type, std::vector<std::wstring>& trace) : m_type(std::move(type)), m_trace(trace) {}
    std::wstring className() const override { return m_type; }
    CoefficientList* dataCoefficients() override { return m_type == L"KvDataStep" ? &results : nullptr; }
    bool doRunAction(KvRunStatus&) override {
        m_trace.push_back(std::to_wstring(stepNumber()));
        finish();
        return false;
    }

    CoefficientList results;

private:
    std::wstring m_type;
    std::vector<std::wstring>& m_trace;
};

// A formula token by token: numbers, names (a variable or a result) and the operators "+" and "<".
inline SmartCountedPtr<QuorbitFormula> FormulaOf(std::initializer_list<std::wstring> parts) {
    auto formula = MakeCounted<QuorbitFormula>();
    for (const std::wstring& part : parts) {
        if (part == L"+")
            formula->appendToken(MakeCounted<QuorbitFormulaTokenOperatorAddition>());
        else if (part == L"<")
            formula->appendToken(MakeCounted<QuorbitFormulaTokenConditionalLess>());
        else if (iswdigit(part.front()) || part.front() == L'-')
            formula->appendToken(MakeCounted<QuorbitFormulaTokenNumber4>(part));
        else
            formula->appendToken(MakeCounted<QuorbitFormulaTokenCoefficient>(part));
    }
    return formula;
}

// A formula read from its text.
inline SmartCountedPtr<QuorbitFormula> FormulaText(const std::wstring& text) {
    auto formula = MakeCounted<QuorbitFormula>();
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    formula->setText(text, error, nullptr);
    return formula;
}

// A formula that never solves: an operator without its second operand.
inline SmartCountedPtr<QuorbitFormula> Unsolvable() {
    return FormulaText(L"2+");
}

// A test of real flow-control steps between trace steps, run through the engine; the current test's
// queries installed for the formulas, the debug log kept.
class FlowStepTest : public MotionStepTest {
protected:
    using Settings = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

    void SetUp() override {
        MotionStepTest::SetUp();
        WriteIniString(IniFileName, L"Options", L"ContinueOnException", L"0");
        newTest();
    }
    void TearDown() override {
        ResetMassScale();
        MotionStepTest::TearDown();
    }

    void newTest() {
        m_trace.clear();
        m_test = MakeCounted<KvTest>();
        m_test->setTestFilePath(L"Tests\\T.vnttestdef");
        m_test->setCurrentRun(MakeCounted<KvRun>());
        gKvTestPtr = m_test;
    }
    KvTestStepPtr add(const KvTestStepPtr& step, std::int32_t indent = 0) {
        step->setStepNo(static_cast<std::int32_t>(m_test->steps().size()) + 1);
        step->setIndentLevel(indent);
        m_test->steps().push_back(step);
        return step;
    }
    KvTestStepPtr plain(std::int32_t indent = 0, const wchar_t* type = L"KvTellStep") {
        return add(MakeCounted<TraceStep>(type, m_trace), indent);
    }
    // A step of the stored type with its settings as key and value text.
    KvTestStepPtr real(const std::wstring& type, const Settings& settings = {}, std::int32_t indent = 0) {
        return add(makeStep(type, settings), indent);
    }
    static void setFormula(const KvTestStepPtr& step, const SmartCountedPtr<QuorbitFormula>& formula) {
        step->findCoefficient(ZendalDataGuid(L"CoefFormula")).dynamicCast<KvFormulaCoefficient>()->setFormula(formula);
    }
    void opening() { plain(0, L"KvPreTestStep"); }
    void closing() {
        plain(0, L"KvDataStep");
        plain(0, L"KvPostTestStep");
    }
    // Ticks until the test stops, `beforeTick` first at each; false when it still runs after 200.
    bool runToEnd(const std::function<void()>& beforeTick = {}) {
        for (int tick = 0; tick < 200 && m_test->isRunning(); ++tick) {
            if (beforeTick)
                beforeTick();
            m_test->performRunAction();
        }
        return !m_test->isRunning();
    }
    std::size_t logCount(const std::wstring& line) const {
        return static_cast<std::size_t>(std::count(m_log.lines.begin(), m_log.lines.end(), line));
    }
    bool logged(const std::wstring& line) const { return logCount(line) > 0; }
    static StreamMessagePtr Sample(std::int32_t stepNo, std::int32_t status, std::int32_t io) {
        const StreamMessagePtr made = MakeSample();
        made->m_sn = stepNo;
        made->m_s = status;
        made->m_i = io;
        return made;
    }
    using Trace = std::vector<std::wstring>;

    CurrentTestQueries m_queries;
    ZendalInstanceSeam<TestEngineAccess>::Scoped m_useQueries{&m_queries};
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useContext{&m_queries};
    KvTestPtr m_test;
    Trace m_trace;
};

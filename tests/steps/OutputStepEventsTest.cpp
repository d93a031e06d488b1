#include "InputLineSettingsManager.h"
#include "KvOutputStep.h"
#include "RunListFixture.h"
#include "WideTextFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Sent = std::vector<std::wstring>;

// The test "Spring" saving its runs with output steps after its pre-test; lines 5 and 10 are outputs
// for the length of a test.
class OutputEventsTest : public RunListTest {
protected:
    void SetUp() override {
        RunListTest::SetUp();
        for (const wchar_t* key : {L"IOType5", L"IOType10"}) {
            m_savedLines.emplace_back(key, lines()->fieldText(ZendalDataGuid(key)));
            lines()->setFieldText(ZendalDataGuid(key), L"IOOutput");
        }
    }
    void TearDown() override {
        for (const auto& [key, text] : m_savedLines)
            lines()->setFieldText(ZendalDataGuid(key), text);
        RunListTest::TearDown();
    }
    static InputLineSettingsManager::RecordPtr lines() {
        return InputLineSettingsManager::instance().firstRecord("InputLineSettings");
    }

    // An output step placed after the pre-test, without the coefficient `without` when one is given.
    KvTestStepPtr addOutput(const wchar_t* trigger, const wchar_t* line, const wchar_t* level,
                            const wchar_t* without = nullptr) {
        const KvTestStepPtr step = MakeCounted<KvOutputStep>();
        for (const auto& [key, text] :
             {std::pair{L"CoefOutputTrigger", trigger}, {L"CoefOutputLine", line}, {L"CoefIOState", level}})
            step->findCoefficient(ZendalDataGuid(key))->setValueText(text);
        if (without)
            std::erase_if(step->inputCoefficients(), [without](const KvCoefficientPtr& coefficient) {
                return coefficient->getCoefficientId() == ZendalDataGuid(without);
            });
        test().steps().insert(test().steps().end() - 2, step);
        return step;
    }
    // A new current run with a result outside its tolerances, and an error when `failed`.
    KvRunPtr runToSave(bool failed) {
        const KvRunPtr run = makeNumberedRun(0);
        const KvCoefficientPtr peak = Result(L"Peak", 0, L"25");
        peak->addTolerance(MakeCounted<CoefficientField>(L"t0", L"10", 1));
        peak->addTolerance(MakeCounted<CoefficientField>(L"t1", L"20", 1));
        run->coefficients().push_back(peak);
        if (failed)
            run->setError(true, L"", L"", L"Exception, Load Limit", __FILE__, __LINE__);
        test().setCurrentRun(run);
        return run;
    }
    Sent takeSent() {
        Sent texts;
        for (const ControllerCommandSink::SentCommand& sent : m_commands.sent())
            texts.push_back(
                FormatWideText(L"%d(%g,%g,%g)", sent.m_code, sent.m_data1, sent.m_data2, sent.m_data3));
        m_commands.clearSent();
        return texts;
    }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_savedLines;
};

TEST_F(OutputEventsTest, ASavedRunSetsTheLinesOfItsToleranceThenOfItsErrorEachOnItsOwn) {
    // The error's step comes first in the test: the order sent is that of the events, not of the steps.
    addOutput(L"TriggerTestFail", L"InputLine10", L"OutputActiveLow");
    addOutput(L"TriggerTolFail", L"InputLine5", L"OutputActiveHigh");
    addOutput(L"TriggerAlways", L"InputLine5", L"OutputActiveLow");
    runToSave(true);
    test().saveRun(1);
    EXPECT_EQ(takeSent(), (Sent{L"1036(2,1,0)", L"1036(7,0,0)"}));

    // A run within its tolerances and without an error sets no line.
    const KvRunPtr clean = makeNumberedRun(0);
    test().setCurrentRun(clean);
    test().saveRun(2);
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(OutputEventsTest, AnOutputStepStoredWithoutASettingSendsNothingAndTheRunIsKept) {
    for (const wchar_t* missing : {L"CoefOutputTrigger", L"CoefOutputLine", L"CoefIOState"}) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(missing));
        test().steps().erase(test().steps().begin() + 1, test().steps().end() - 2);
        test().runs().clear();
        m_workers.requests().clear();
        addOutput(L"TriggerTolFail", L"InputLine5", L"OutputActiveHigh", missing);
        addOutput(L"TriggerTestFail", L"InputLine10", L"OutputActiveLow", missing);
        const KvRunPtr run = runToSave(true);
        test().saveRun(1);
        EXPECT_TRUE(takeSent().empty());
        EXPECT_EQ(test().runs(), std::vector<KvRunPtr>{run});
        ASSERT_EQ(m_workers.requests().size(), 1u);
        EXPECT_EQ(m_workers.requests()[0].kind, RunWorkers::Kind::RunFileWriter);
        EXPECT_EQ(m_workers.requests()[0].run, run);
    }
}

} // namespace

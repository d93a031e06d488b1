/*
 * Checks how KvTest::updateRunCoefficients turns the coefficients defined on a data step into
 * results held by a run. The fixture makes a test with one step and one run current, and counting
 * results tell through their counter and text which of them were computed. Computed text has to
 * end up in the run's coefficient, while the defining one goes back to its own text, even after an
 * exception.
 */
#include "KvDataStep.h"
#include "KvTest.h"
#include "RunEngineSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A result that takes a value of its own when computed, counting its computations; one that throws
// changes itself first, as a half-done computation would.
class CountingResult : public KvCoefficient {
public:
    CountingResult(const std::wstring& label, bool throws) : m_throws(throws) {
        setValueHolder(MakeCounted<CoefficientField>(L"CoefCounting", L"defined", 1));
        setLabel(label);
    }
    // The copy takes over the label and the throwing flag; its counter and its text start afresh.
    KvCoefficient* clone() const override { return new CountingResult(label(), m_throws); }
    void computeWithoutSamples(const ZendalDataGuid&) override {
        ++computed;
        setValueText(L"computed " + std::to_wstring(computed));
        if (m_throws)
            throw std::runtime_error("computation failed");
    }
    int computed = 0;

private:
    bool m_throws;
};

class RunResultsUpdateTest : public RunEngineTest {
protected:
    void SetUp() override {
        RunEngineTest::SetUp();
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->steps().push_back(m_step);
        gKvTestPtr->runs().push_back(m_run);
        *m_step->dataCoefficients() = {m_fresh, m_stale};
    }
    std::wstring runText(const wchar_t* label) const {
        return m_run->findCoefficientByName(label)->valueHolder()->toWideString();
    }

    SmartCountedPtr<KvDataStep> m_step{new KvDataStep};
    KvRunPtr m_run = MakeCounted<KvRun>();
    SmartCountedPtr<CountingResult> m_fresh{new CountingResult(L"Fresh", false)};
    SmartCountedPtr<CountingResult> m_stale{new CountingResult(L"Stale", false)};
};

TEST_F(RunResultsUpdateTest, RecomputesOnlyStaleOrForcedResultsAndLeavesTheDefinitions) {
    gKvTestPtr->updateRunCoefficients(m_run, false);
    EXPECT_EQ(runText(L"Fresh"), L"computed 1");
    m_stale->setRevisionNo(m_stale->getRevisionNo() + 1);

    gKvTestPtr->updateRunCoefficients(m_run, false);
    EXPECT_EQ(m_fresh->computed, 1);
    EXPECT_EQ(m_stale->computed, 2);

    // Forcing recomputes both whatever their revision: Fresh goes from 1 to 2, Stale from 2 to 3.
    gKvTestPtr->updateRunCoefficients(m_run, true);
    EXPECT_EQ(m_fresh->computed, 2);
    EXPECT_EQ(runText(L"Stale"), L"computed 3");
    for (const KvCoefficientPtr& defined : *m_step->dataCoefficients())
        EXPECT_EQ(defined->valueHolder()->toWideString(), L"defined");
}

TEST_F(RunResultsUpdateTest, AFailedComputationStillLeavesTheDefinition) {
    const SmartCountedPtr<CountingResult> failing(new CountingResult(L"Failing", true));
    *m_step->dataCoefficients() = {failing};
    EXPECT_THROW(gKvTestPtr->updateRunCoefficients(m_run, false), std::runtime_error);
    // The count of 1 proves that the value was already overwritten when the exception came, so
    // "defined" below is a restored text, not an untouched one.
    EXPECT_EQ(failing->computed, 1);
    EXPECT_EQ(failing->valueHolder()->toWideString(), L"defined");
}

} // namespace

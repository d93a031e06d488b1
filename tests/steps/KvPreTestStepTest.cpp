/*
 * Checks the pre-test step, which verifies the load cell, sends the starting commands and sampling
 * rate, applies display formats and asks for batch steps. The fixture keeps a stand for the cell
 * and display and puts a new step into a fresh current test. Each check sets coefficients by key,
 * performs a single run action and reads the outcome from the step, the sent commands, the display
 * or the status record.
 */
#include "ControllerCommandCodes.h"
#include "KvPreTestStep.h"
#include "KvTest.h"
#include "PreTestStand.h"
#include "RecordSamplingRate.h"
#include "RunEngineSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A current test holding the step, on the stand of PreTestStand.
class KvPreTestStepTest : public RunEngineTest {
protected:
    void SetUp() override {
        RunEngineTest::SetUp();
        gKvTestPtr = KvTestPtr(new KvTest);
        // The step is built only after the new test has become current; the stand is a plain
        // member and exists before SetUp runs.
        m_step = SmartCountedPtr<KvPreTestStep>(new KvPreTestStep);
        m_step->setStepNo(1);
        gKvTestPtr->steps().push_back(m_step);
    }
    static void connectLoadCell(bool connected) { PreTestStand::connectLoadCell(connected); }
    // The key must be one of the step's own settings, as the coefficient found is used without a
    // null check.
    void set(const wchar_t* key, const std::wstring& text) {
        m_step->findCoefficient(ZendalDataGuid(key))->valueHolder()->fromWideString(text);
    }
    std::wstring display(const wchar_t* item) { return m_stand.display(item); }
    // One run action: whether the step is still busy, and the status record it filled.
    bool run(KvRunStatus& status) { return m_step->doRunAction(status); }

    PreTestStand m_stand;
    SmartCountedPtr<KvPreTestStep> m_step;
};

TEST_F(KvPreTestStepTest, ChecksTheLoadCellBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        const wchar_t* cell;
        bool connected;
        const wchar_t* error;
    };
    // "Any" asks just for some connected cell, while a named cell must be the one on the stand,
    // here Cell500.
    const Case cases[] = {
        {"any cell, connected", L"LoadCellAny", true, L""},
        {"any cell, none connected", L"LoadCellAny", false, L"No Load Cell for Test"},
        {"the current cell", L"Cell500", true, L""},
        {"another cell", L"Cell100", true, L"Incorrect Load Cell for Test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_step->reset();
        connectLoadCell(c.connected);
        set(L"CoefLoadCell", c.cell);
        KvRunStatus status;
        EXPECT_FALSE(run(status));
        EXPECT_EQ(m_step->m_failed, *c.error != L'\0');
        // An empty error text is found in any string, so for the passing cases the check of
        // m_failed above is the one that counts.
        EXPECT_NE(m_step->m_errorText.find(c.error), std::wstring::npos) << m_step->m_errorText;
        // A refused cell must leave nothing sent at all, while an accepted one sends commands in
        // the same action. Taking the codes also keeps them out of the next case.
        EXPECT_EQ(takeCodes().empty(), *c.error != L'\0');
    }
}

TEST_F(KvPreTestStepTest, SendsTheRateAndAppliesTheTestsFormats) {
    struct Case {
        const wchar_t* rate;
        float sent;
        std::int32_t recorded;
    };
    set(L"CoefLoadDecimals", L"2");
    set(L"CoefDistanceDecimals", L"0");
    // A rate of 100 is sent and recorded as it is. The rate 0.5 is raised to 1 for the controller,
    // while the record keeps a whole number and holds 0.
    for (const Case& c : {Case{L"100", 100.0f, 100}, Case{L"0.5", 1.0f, 0}}) {
        m_step->reset();
        set(L"CoefSamplingRate", c.rate);
        // Moves the clock on for each rate, so a record left by the previous one would show an old
        // tick and fail the check.
        advanceClock(250);
        KvRunStatus status;
        EXPECT_FALSE(run(status));
        EXPECT_TRUE(m_step->m_done);
        std::vector<std::int32_t> codes;
        float rateSent = 0;
        // Goes through the full commands because the rate travels in the first data value, which a
        // list of codes does not hold.
        for (const ControllerCommandSink::SentCommand& sent : m_commands.sent()) {
            codes.push_back(sent.m_code);
            if (sent.m_code == cControllerCommand_setStreamingRate)
                rateSent = sent.m_data1;
        }
        m_commands.clearSent();
        // The rate belongs inside the group, after the step number and before the group is closed.
        EXPECT_EQ(codes, (std::vector<std::int32_t>{cControllerCommand_beginCommandGroup,
                                                    cControllerCommand_resetFoundLimits, cControllerCommand_setStepNo,
                                                    cControllerCommand_setStreamingRate,
                                                    cControllerCommand_endCommandGroup}));
        EXPECT_EQ(rateSent, c.sent);
        EXPECT_EQ(LastRecordedSamplingRate().rate, c.recorded);
        EXPECT_EQ(LastRecordedSamplingRate().tick, m_clock->now);
    }
    // Two decimals give a format of 0.01; none gives a whole 1, with a blank in front of it.
    EXPECT_EQ(display(L"FormatLoad"), L"0.01");
    EXPECT_EQ(display(L"FormatDistance"), L" 1");
}

TEST_F(KvPreTestStepTest, HeightModeAndBatchRequests) {
    struct Case {
        const char* name;
        const wchar_t* heightMode;
        const wchar_t* lastBatchStep;
        bool batchStepsDone;
        const wchar_t* displayAfter;
        bool batchRequest;
    };
    // A batch request needs both a last batch step and batch steps already done. With 4 and done
    // the status asks for steps up to 4; if either is missing it stays without a request and with
    // step 0.
    const Case cases[] = {
        {"distance test in height display", L"No", L"", false, L"DistanceModeButton", false},
        {"height test keeps the display", L"Yes", L"", false, L"HeightModeButtonActive", false},
        {"first run of a batch", L"Yes", L"4", false, L"HeightModeButtonActive", false},
        {"later run of a batch", L"Yes", L"4", true, L"HeightModeButtonActive", true},
        {"no last batch step", L"Yes", L"", true, L"HeightModeButtonActive", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_step->reset();
        // Each case starts in height display, so a change to distance display can only come from
        // the step.
        DisplayFormatManager::setHeightModeButtonActive();
        set(L"CoefHeightMode", c.heightMode);
        set(L"LastBatchStep", c.lastBatchStep);
        gKvTestPtr->setBatchStepsDone(c.batchStepsDone);
        KvRunStatus status;
        EXPECT_FALSE(run(status));
        EXPECT_EQ(display(L"CurrentHeightMode"), c.displayAfter);
        EXPECT_EQ(status.executeBatchSteps_, c.batchRequest);
        EXPECT_EQ(status.batchToStep_, c.batchRequest ? 4 : 0);
    }
}

TEST_F(KvPreTestStepTest, HoldsItsTwentySevenSettingsAndGainsMissingOnes) {
    ASSERT_EQ(m_step->inputCoefficients().size(), 27u);
    EXPECT_EQ(m_step->inputCoefficients().front()->getCoefficientId(), ZendalDataGuid(L"CoefRunNo"));
    EXPECT_EQ(m_step->inputCoefficients().back()->getCoefficientId(), ZendalDataGuid(L"CoefMassScalar"));
    // Height mode sits on the last of nine rows, index 8. Switching it on adds the fixture length,
    // which takes over that row and makes ten.
    EXPECT_EQ(m_step->rowCount(0), 9);
    EXPECT_EQ(m_step->coefficientAt(0, 8, 0)->getCoefficientId(), ZendalDataGuid(L"CoefHeightMode"));
    set(L"CoefHeightMode", L"Yes");
    EXPECT_EQ(m_step->rowCount(0), 10);
    EXPECT_EQ(m_step->coefficientAt(0, 8, 0)->getCoefficientId(), ZendalDataGuid(L"CoefDatumFixtureLength"));
    // Section 1 has nothing at this row, and the answer is a null pointer.
    EXPECT_FALSE(m_step->coefficientAt(1, 8, 0));

    // Refers to the step's own list, so the size read further down includes what was added back.
    auto& list = m_step->inputCoefficients();
    list.erase(list.end() - 1);
    // The first call restores the erased last setting at the end of the list; the second must find
    // nothing missing and add no duplicate.
    m_step->addMissingCoefficients();
    m_step->addMissingCoefficients();
    EXPECT_EQ(list.size(), 27u);
    EXPECT_EQ(list.back()->getCoefficientId(), ZendalDataGuid(L"CoefMassScalar"));

    // Expanding one section must not expand the other.
    m_step->toggleSectionExpanded(1);
    EXPECT_TRUE(m_step->isSectionExpanded(1));
    EXPECT_FALSE(m_step->isSectionExpanded(0));
}

} // namespace

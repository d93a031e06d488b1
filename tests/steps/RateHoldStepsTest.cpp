/*
 * Checks the steps that move to a load at a given rate and those that hold a load or a distance.
 * doRunAction sends a step's set-up group, and handleNotify then takes status bits and an I/O word
 * and decides whether the step goes on, completes or fails. The set-up and status tables feed the
 * shared suites MotionSetupTest and MotionStatusTest; the tests below them cover what needs
 * several calls in order, such as the hold timer. The last target load is carried from one step to
 * the next, so the test that depends on it clears it first.
 */
#include "LoadMotionStep.h"
#include "MotionStepsSupport.h"
#include "QuorbitChannelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- The set-up group ----

const Settings kRateAll{{L"CoefTargetLoad", L"100"},
                        {L"CoefRate", L"5"},
                        {L"CoefDistanceLimit", L"30"},
                        {L"CoefBreakPercent", L"50"},
                        {L"CoefMinBreak", L"10"}};
// Written out in full, as this group has no kLimits. It is the expected result for a duration that
// cannot be resolved: the error is reported, yet the hold command and the closing kEnd have still
// gone out.
const std::vector<std::wstring> kHoldDistance{kBegin, kWatches, L"1009(0,0,0)", kStepNo, kEnd};

// In 1058 the values are target, direction (0 pull, 1 push) and rate, with 0 for an unset rate.
// Limits depend on the direction: a pull sends 1015 for distance and 1013 for load, a push 1014
// and 1012. Break and burst steps aim at 1e+06 or -1e+06 and send their load limit a second time
// after the move; without one, the break step sends 1013(1e+06,0,0) and the burst step nothing. A
// missing target or an invalid line stops the step before its first command, whereas an unknown
// target name still leaves a complete group.
const SetupCase kRateHoldSetupCases[] = {
    {"PullAtRateWithoutTarget",
     L"KvPullToLoadAtRateStep",
     {{L"CoefRate", L"5"}},
     {},
     L"Missing target load",
     false,
     false,
     0.0f},
    {"PullAtRateEverySetting", L"KvPullToLoadAtRateStep", kRateAll,
     Group({L"1017(50,0,0)", L"1016(10,0,0)", L"1015(30,0,0)", L"1058(100,0,5)"}), L"", true, true, 100.0f},
    {"PullAtRateWithoutRate",
     L"KvPullToLoadAtRateStep",
     {{L"CoefTargetLoad", L"100"}},
     Group({L"1058(100,0,0)"}),
     L"",
     true,
     true,
     100.0f},
    // The distance limit of a push is the minimum distance of its move.
    {"PushAtRateMovesDown",
     L"KvPushToLoadAtRateStep",
     {{L"CoefTargetLoad", L"-100"}, {L"CoefRate", L"5"}, {L"CoefDistanceLimit", L"-20"}},
     Group({L"1014(-20,0,0)", L"1058(-100,1,5)"}),
     L"",
     true,
     true,
     -100.0f},
    {"PullAtRateUnknownName",
     L"KvPullToLoadAtRateStep",
     {{L"CoefTargetLoad", L"Nowhere"}},
     Group({}),
     L"Cannot find formula / variable 'Nowhere'",
     true,
     false,
     0.0f},
    {"BreakRateUnreachableMaximum",
     L"KvPullToBreakLoadRateStep",
     {{L"CoefBreakPercent", L"50"}, {L"CoefMinBreak", L"10"}, {L"CoefRate", L"5"}},
     Group({L"1017(50,0,0)", L"1016(10,0,0)", L"1058(1e+06,0,5)", L"1013(1e+06,0,0)"}),
     L"",
     true,
     false,
     0.0f},
    {"BreakRateLimits",
     L"KvPullToBreakLoadRateStep",
     {{L"CoefMinBreak", L"10"}, {L"CoefLoadLimit", L"500"}, {L"CoefDistanceLimit", L"30"}},
     Group({L"1016(10,0,0)", L"1013(500,0,0)", L"1015(30,0,0)", L"1058(1e+06,0,0)", L"1013(500,0,0)"}),
     L"",
     true,
     false,
     0.0f},
    {"BurstRateWithoutLoadLimit",
     L"KvPushToBurstLoadRateStep",
     {{L"CoefMinBreak", L"-10"}, {L"CoefRate", L"5"}},
     Group({L"1016(-10,0,0)", L"1058(-1e+06,1,5)"}),
     L"",
     true,
     false,
     0.0f},
    {"BurstRateLimits",
     L"KvPushToBurstLoadRateStep",
     {{L"CoefMinBreak", L"-10"}, {L"CoefLoadLimit", L"-500"}, {L"CoefDistanceLimit", L"-30"}},
     Group({L"1016(-10,0,0)", L"1012(-500,0,0)", L"1014(-30,0,0)", L"1058(-1e+06,1,0)", L"1012(-500,0,0)"}),
     L"",
     true},
    {"HoldDistance",
     L"KvHoldDistanceStep",
     {{L"CoefDuration", L"30"}, {L"CoefBreakPercent", L"50"}, {L"CoefMinBreak", L"10"}},
     {kBegin, kWatches, L"1017(50,0,0)", L"1016(10,0,0)", L"1009(0,0,0)", kStepNo, kEnd},
     L"",
     true,
     false,
     0.0f},
    {"HoldDistanceNoDuration",
     L"KvHoldDistanceStep",
     {{L"CoefMinBreak", L"10"}},
     {kBegin, kWatches, L"1016(10,0,0)", kStepNo, kEnd},
     L"",
     false,
     false,
     0.0f},
    {"HoldDistanceUnknownDuration",
     L"KvHoldDistanceStep",
     {{L"CoefDuration", L"Nowhere"}},
     kHoldDistance,
     L"Cannot find formula / variable 'Nowhere'",
     true,
     false,
     0.0f},
    {"HoldLoadFirstLoadStep",
     L"KvHoldLoadStep",
     {{L"CoefDuration", L"30"}, {L"CoefTravelLimit", L"5"}, {L"CoefDistanceLimit", L"40"}},
     Group({L"1053(5,0,0)", L"1008(0,0,0)"}),
     L"",
     true,
     false,
     0.0f},
    {"HoldLoadNoDuration",
     L"KvHoldLoadStep",
     {{L"CoefTravelLimit", L"5"}, {L"CoefBreakPercent", L"50"}},
     Group({L"1017(50,0,0)", L"1053(5,0,0)"}),
     L"",
     false,
     false,
     0.0f},
    {"HoldIODistance",
     L"KvHoldIODistanceStep",
     {{L"CoefInputLine", L"InputLine5"}, {L"CoefLoadLimit", L"500"}, {L"CoefMinBreak", L"10"}},
     Group({L"1016(10,0,0)", L"1013(500,0,0)", L"1009(0,0,0)"}),
     L"",
     true,
     false,
     0.0f},
    {"HoldIOLoad",
     L"KvHoldIOLoadStep",
     {{L"CoefInputLine", L"InputLine5"}, {L"CoefDistanceLimit", L"30"}},
     Group({L"1015(30,0,0)", L"1008(0,0,0)"}),
     L"",
     true,
     false,
     0.0f},
    {"HoldIOOnAnOutputLine",
     L"KvHoldIOLoadStep",
     {{L"CoefInputLine", L"InputLine4"}},
     {},
     L"Invalid Line No",
     false},
    {"HoldIOOnNoSuchLine",
     L"KvHoldIODistanceStep",
     {{L"CoefInputLine", L"InputLine11"}},
     {},
     L"Invalid Line No",
     false},
};

INSTANTIATE_TEST_SUITE_P(RateHold, MotionSetupTest, ::testing::ValuesIn(kRateHoldSetupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After a pull to 500 N the load holds keep that target; before any load target, the present load.
TEST_F(MotionStepTest, LoadHoldsKeepTheLastTargetSent) {
    setLineType(5, L"IOInput");
    struct Case {
        const wchar_t* type;
        Settings settings;
    };
    const Case cases[] = {{L"KvHoldLoadStep", {{L"CoefDuration", L"10"}}},
                          {L"KvHoldIOLoadStep", {{L"CoefInputLine", L"InputLine5"}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.type)));
        for (const wchar_t* pull : {L"KvPullToLoadStep", L"KvPullToLoadAtRateStep"}) {
            // The target outlives the step that sent it. Without this, the second pull type would
            // start with the 500 left by the first, and the hold would send 1038 where 1008 is
            // expected.
            LastTargetLoad().clear();
            const KvTestStepPtr first = makeStep(c.type, c.settings);
            first->doRunAction(m_status);
            const std::vector<std::wstring> before = takeSent();
            // The hold command stands third from the end, ahead of the two commands that close the
            // group; in the five of kHoldDistance that is index 5 - 3 = 2. Counting from the end
            // keeps the index right whatever limits come before.
            EXPECT_EQ(before[before.size() - 3], L"1008(0,0,0)");

            makeStep(pull, {{L"CoefTargetLoad", L"500"}})->doRunAction(m_status);
            // Throws the pull's own commands away, so that the list read below holds those of the
            // second hold alone.
            takeSent();
            const KvTestStepPtr hold = makeStep(c.type, c.settings);
            hold->doRunAction(m_status);
            const std::vector<std::wstring> after = takeSent();
            EXPECT_EQ(after[after.size() - 3], L"1038(500,0,0)");
        }
    }
}

// ---- The status bits ----

const Settings kBreakAll{{L"CoefBreakPercent", L"50"},
                         {L"CoefMinBreak", L"10"},
                         {L"CoefLoadLimit", L"500"},
                         {L"CoefDistanceLimit", L"30"}};
const Settings kHoldLoadAll{{L"CoefDuration", L"30"},
                            {L"CoefTravelLimit", L"5"},
                            {L"CoefDistanceLimit", L"40"},
                            {L"CoefBreakPercent", L"50"},
                            {L"CoefMinBreak", L"10"}};
// A distance hold is limited by load and the load hold below by distance. The status table uses
// this to send them the neighbouring bit, 0x40 or 0x100, which they must ignore.
const Settings kHoldIODistance{{L"CoefInputLine", L"InputLine5"}, {L"CoefLoadLimit", L"500"}};
const Settings kHoldIOLoad{{L"CoefInputLine", L"InputLine5"}, {L"CoefDistanceLimit", L"30"}};

// The bits are 0x800 percent drop, 0x400 minimum break, 0x200 and 0x100 distance, 0x80 and 0x40
// load. Several may arrive together and the break wins: 0x840 is drop plus load and ends in the
// break exception, and 0x700 gives Min Break although both distance bits are up. A row with true
// is a normal end; false with an empty text is a bit the step ignores, such as a drop without
// CoefBreakPercent. For a break or burst step the break itself is the normal end and the load
// limit the exception.
const StatusCase kRateHoldStatusCases[] = {
    {"PullAtRateBreakBeatsTarget", L"KvPullToLoadAtRateStep", kRateAll, 0x840, false,
     L"Exception, Break After %Drop"},
    {"PushAtRateBreakBeatsTarget", L"KvPushToLoadAtRateStep", kRateAll, 0x840, false,
     L"Exception, Break After %Drop"},
    {"PullAtRateMinBreak", L"KvPullToLoadAtRateStep", kRateAll, 0x400, false, L"Exception, Min Break"},
    {"PullAtRateDistanceLimit", L"KvPullToLoadAtRateStep", kRateAll, 0x200, false,
     L"Exception, Distance Limit"},
    {"PullAtRateTargetAtEitherBit", L"KvPullToLoadAtRateStep", kRateAll, 0x80, true, L""},
    {"PushAtRateTargetAtEitherBit", L"KvPushToLoadAtRateStep", kRateAll, 0x80, true, L""},
    {"PushAtRateTarget", L"KvPushToLoadAtRateStep", kRateAll, 0x40, true, L""},
    {"BreakRateBreak", L"KvPullToBreakLoadRateStep", kBreakAll, 0xC00, true, L""},
    {"BreakRateLoadLimitAtEitherBit", L"KvPullToBreakLoadRateStep", kBreakAll, 0x40, false,
     L"Exception, Load Limit"},
    {"BreakRateLoadLimit", L"KvPullToBreakLoadRateStep", kBreakAll, 0x80, false, L"Exception, Load Limit"},
    {"BreakRateDistanceLimit", L"KvPullToBreakLoadRateStep", kBreakAll, 0x100, false,
     L"Exception, Distance Limit"},
    {"BurstRateMinBreak", L"KvPushToBurstLoadRateStep", kBreakAll, 0x400, true, L""},
    {"BurstRateIgnoresTheMaximumBit", L"KvPushToBurstLoadRateStep", kBreakAll, 0x80, false, L""},
    {"BurstRateLoadLimit", L"KvPushToBurstLoadRateStep", kBreakAll, 0x40, false, L"Exception, Load Limit"},
    {"BurstRateDistanceLimit", L"KvPushToBurstLoadRateStep", kBreakAll, 0x200, false,
     L"Exception, Distance Limit"},
    {"HoldPercentDropUnset", L"KvHoldDistanceStep", {{L"CoefDuration", L"30"}}, 0x800, false, L""},
    {"HoldPercentDrop",
     L"KvHoldDistanceStep",
     {{L"CoefDuration", L"30"}, {L"CoefBreakPercent", L"50"}},
     0x800,
     false,
     L"Exception, Break %Drop"},
    {"HoldDistanceHasNoDistanceLimit",
     L"KvHoldDistanceStep",
     {{L"CoefDuration", L"30"}, {L"CoefLoadLimit", L"5"}},
     0x3C0,
     false,
     L""},
    {"HoldLoadMinBreak", L"KvHoldLoadStep", kHoldLoadAll, 0x700, false, L"Exception, Min Break"},
    {"HoldLoadTravelBeforeDistance", L"KvHoldLoadStep", kHoldLoadAll, 0x100, false, L"Travel Limit"},
    {"HoldLoadDistanceWithoutTravel",
     L"KvHoldLoadStep",
     {{L"CoefDuration", L"30"}, {L"CoefDistanceLimit", L"40"}},
     0x200,
     false,
     L"Exception, Distance Limit"},
    {"HoldIODistanceOtherLoadBit", L"KvHoldIODistanceStep", kHoldIODistance, 0x40, false, L""},
    {"HoldIODistanceLoadLimit", L"KvHoldIODistanceStep", kHoldIODistance, 0x80, false,
     L"Exception, Load Limit"},
    {"HoldIOLoadOtherDistanceBit", L"KvHoldIOLoadStep", kHoldIOLoad, 0x100, false, L""},
    {"HoldIOLoadDistanceLimit", L"KvHoldIOLoadStep", kHoldIOLoad, 0x200, false, L"Exception, Distance Limit"},
};

INSTANTIATE_TEST_SUITE_P(RateHold, MotionStatusTest, ::testing::ValuesIn(kRateHoldStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the break step writes how it ended; the burst step logs its statuses alone.
TEST_F(MotionStepTest, BreakRateStepLogsHowItEnded) {
    struct Case {
        std::int32_t status;
        const wchar_t* line;
    };
    for (const Case& c : std::vector<Case>{{0x800, L"Completed: CoefBreakPercent\n"},
                                           {0x400, L"Completed: CoefMinBreak\n"},
                                           {0x40, L"Exception: CoefLoadLimit\n"},
                                           {0x200, L"Exception: CoefDistanceLimit\n"}}) {
        for (const wchar_t* type : {L"KvPullToBreakLoadRateStep", L"KvPushToBurstLoadRateStep"}) {
            const bool breakStep = std::wstring(type) == L"KvPullToBreakLoadRateStep";
            const KvTestStepPtr step = makeStep(type, kBreakAll);
            step->doRunAction(m_status);
            // Drops the lines written while starting, so that the first one left is that of the
            // notify.
            m_log.lines.clear();
            step->handleNotify(c.status, 0);
            ASSERT_FALSE(m_log.lines.empty());
            EXPECT_EQ(m_log.lines.front(), FormatWideText(L"%ls::handleNotify(%d, 0)\n", type, c.status));
            // One check for both types: the closing line must be there for the break step and must
            // not be for the burst step. For 0x800 the first line ends in handleNotify(2048, 0),
            // as the status is logged in decimal, and the break step's last is "Completed:
            // CoefBreakPercent".
            EXPECT_EQ(m_log.lines.back() == c.line, breakStep) << c.status;
        }
    }
}

TEST_F(MotionStepTest, BreakAndBurstRatesNeedAMinimumBreak) {
    const EnglishPhrases phrases{{L"CannotRunMinBreakRequired", L"A minimum break is required"}};
    for (const wchar_t* type : {L"KvPullToBreakLoadRateStep", L"KvPushToBurstLoadRateStep"}) {
        m_messages.posted.clear();
        const KvTestStepPtr step = makeStep(type, {});
        EXPECT_FALSE(step->isValid());
        // The refusal is not remembered: a second call posts its message again, which makes two,
        // and the valid call further down adds none.
        EXPECT_FALSE(step->isValid());
        ASSERT_EQ(m_messages.posted.size(), 2u) << "one message per call";
        EXPECT_EQ(m_messages.posted[1], L"PermanentError|A minimum break is required|");
        step->findCoefficient(ZendalDataGuid(L"CoefMinBreak"))->setValueText(L"10");
        EXPECT_TRUE(step->isValid());
        EXPECT_EQ(m_messages.posted.size(), 2u);
    }
    // The steps with a target have no such requirement. An empty one passes as valid here and
    // reports its missing target load when it is run.
    EXPECT_TRUE(makeStep(L"KvPullToLoadAtRateStep", {})->isValid());
}

// The stored text is compared as a whole with the old name. "Width" becomes "Breadth", but
// "Width*2" keeps its old name inside the formula and "Widths" is not taken for a match.
TEST_F(MotionStepTest, RenameReachesTheTargetOnlyAsAWholeText) {
    struct Case {
        const wchar_t* target;
        const wchar_t* renamed;
    };
    for (const Case& c :
         std::vector<Case>{{L"Width", L"Breadth"}, {L"Width*2", L"Width*2"}, {L"Widths", L"Widths"}}) {
        for (const wchar_t* type : {L"KvPullToLoadAtRateStep", L"KvPushToLoadAtRateStep"}) {
            const KvTestStepPtr step = makeStep(type, {{L"CoefTargetLoad", c.target}});
            step->renameReference(L"Width", L"Breadth");
            EXPECT_EQ(step->findCoefficient(ZendalDataGuid(L"CoefTargetLoad"))->valueHolder()->toWideString(),
                      c.renamed);
        }
    }
}

// ---- The hold timer ----

class HoldTimerTest : public MotionStepTest, public ::testing::WithParamInterface<const wchar_t*> {
protected:
    // Ticks of one second with a replayed sample each; the step's done flag afterwards.
    bool tick(KvTestStep& step, std::int32_t seconds) {
        // The clock moves before the notify, so the n-th notify sees n seconds gone by. A hold
        // that ended early also returns true at the end, which is why callers check the second
        // before the end as well as the end itself.
        for (std::int32_t i = 0; i < seconds; ++i) {
            advanceClock(1000);
            step.handleNotify(0, -1);
        }
        return step.m_done;
    }
};

// Even a duration of 0 starts as a running step: doRunAction returns true, and the end comes with
// the first notify although the clock has not moved.
TEST_P(HoldTimerTest, AZeroHoldEndsAtTheNextNotify) {
    const KvTestStepPtr step = makeStep(GetParam(), {{L"CoefDuration", L"0"}});
    EXPECT_TRUE(step->doRunAction(m_status));
    EXPECT_FALSE(step->m_done);
    step->handleNotify(0, -1);
    EXPECT_TRUE(step->m_done);
    EXPECT_FALSE(step->doRunAction(m_status));
}

// Traced for 30 s: 10 s of hold leave 20, the 10 s of pause leave them at 20, 19 more leave 1, and
// the next tick ends the step after 40 s on the clock. If paused time counted, the hold would be
// over during the 19 ticks.
TEST_P(HoldTimerTest, APauseAddsItsTimeAndHoldsTheRemainingTime) {
    const KvTestStepPtr step = makeStep(GetParam(), {{L"CoefDuration", L"30"}});
    double seconds = -1;
    EXPECT_FALSE(step->remainingTime(seconds)) << "not started";
    step->doRunAction(m_status);
    takeSent();
    EXPECT_FALSE(tick(*step, 10));
    ASSERT_TRUE(step->remainingTime(seconds));
    EXPECT_DOUBLE_EQ(seconds, 20.0);

    // The engine's pass at the moment of the pause, and of the resume, takes it in.
    m_desktop.paused = true;
    step->handleNotify(0, -1);
    EXPECT_FALSE(tick(*step, 10));
    ASSERT_TRUE(step->remainingTime(seconds));
    EXPECT_DOUBLE_EQ(seconds, 20.0) << "stands still while paused";

    m_desktop.paused = false;
    step->handleNotify(0, -1);
    EXPECT_FALSE(tick(*step, 19));
    EXPECT_TRUE(tick(*step, 1)) << "30 s of hold in 40 s";
    // Once the step is done there is no remaining time to report, but the value is still set to 0,
    // not left at the 20 from before.
    EXPECT_FALSE(step->remainingTime(seconds));
    EXPECT_EQ(seconds, 0.0);
    EXPECT_TRUE(takeSent().empty()) << "the end of a hold sends nothing";
}

// The duration is looked up as a variable when its text is no number: Soak is 5, so the fourth
// tick leaves the hold running and the fifth ends it.
TEST_P(HoldTimerTest, ADurationNamesAVariable) {
    m_test->setVariableValue(L"Soak", 5.0);
    const KvTestStepPtr step = makeStep(GetParam(), {{L"CoefDuration", L"Soak"}});
    step->doRunAction(m_status);
    EXPECT_FALSE(tick(*step, 4));
    EXPECT_TRUE(tick(*step, 1));
}

INSTANTIATE_TEST_SUITE_P(Steps, HoldTimerTest, ::testing::Values(L"KvHoldDistanceStep", L"KvHoldLoadStep"),
                         [](const auto& info) {
                             // Index 6 is the first letter after "KvHold", D or L. The type name
                             // is a wide string and gtest wants a narrow name that is unique
                             // within the suite.
                             return std::string(info.param[6] == L'D' ? "Distance" : "Load");
                         });

// ---- Holding until an input line ----

struct HoldLineCase {
    const char* name;
    const wchar_t* type;
    const wchar_t* level;
    // The I/O words of the samples in turn; the last one ends the step.
    std::vector<std::int32_t> samples;
};

class HoldLineTest : public MotionStepTest, public ::testing::WithParamInterface<HoldLineCase> {};

// The -1 of a call without a sample has bit two set like the rest, so the step has to tell it
// apart from a real I/O word; otherwise the cases waiting for a high line would end on it.
TEST_P(HoldLineTest, StopsWhenTheLineReachesItsLevel) {
    const HoldLineCase& c = GetParam();
    setLineType(5, L"IOInput");
    const KvTestStepPtr step =
        makeStep(c.type, {{L"CoefInputLine", L"InputLine5"}, {L"CoefIOState", c.level}});
    ASSERT_TRUE(step->doRunAction(m_status));
    takeSent();
    // The engine's call without a sample never ends the step.
    step->handleNotify(0, -1);
    // Feeds the samples except the last, none when there is just one. The list must not be empty,
    // as its last element is read below.
    for (std::size_t i = 0; i + 1 < c.samples.size(); ++i)
        step->handleNotify(0, c.samples[i]);
    EXPECT_FALSE(step->m_done);
    EXPECT_TRUE(takeSent().empty());
    step->handleNotify(0, c.samples.back());
    EXPECT_TRUE(step->m_done);
    // Unlike a timed hold, whose end sends nothing, reaching the line's level sends these five
    // commands, in this order.
    EXPECT_EQ(takeSent(),
              Commands({L"1021(0,0,0)", L"1001(0,0,0)", L"1024(0,0,0)", L"1004(0,0,0)", L"1022(0,0,0)"}));
    EXPECT_FALSE(step->doRunAction(m_status));
}

// InputLine5 is bit two of the I/O word, value 4. 0xFB has the other seven bits of the byte set
// and that one clear, so it must not end a wait for high, while 4 does. For low, a word of 0 ends
// the step at the first sample.
const HoldLineCase kHoldLineCases[] = {
    {"DistanceHighOnBitTwo", L"KvHoldIODistanceStep", L"OutputActiveHigh", {0, 0xFB, 4}},
    {"LoadHighOnBitTwo", L"KvHoldIOLoadStep", L"OutputActiveHigh", {1, 0x04}},
    {"LowAtOnce", L"KvHoldIOLoadStep", L"OutputActiveLow", {0}},
};

INSTANTIATE_TEST_SUITE_P(Steps, HoldLineTest, ::testing::ValuesIn(kHoldLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionStepTest, HoldLoadStoredWithoutTravelLimitUsesItsDistanceLimit) {
    const KvTestStepPtr step =
        makeStep(L"KvHoldLoadStep", {{L"CoefDuration", L"30"}, {L"CoefDistanceLimit", L"40"}});
    EXPECT_EQ(step->coefficientAt(1, 0, 0)->getCoefficientId().text(), L"CoefTravelLimit");
    auto& coefficients = step->inputCoefficients();
    // Index 2 is the travel limit, as the ASSERT below confirms. The list is held by reference, so
    // the erase changes the step itself and its table cell falls back to the distance limit.
    coefficients.erase(coefficients.begin() + 2);
    ASSERT_FALSE(step->findCoefficient(ZendalDataGuid(L"CoefTravelLimit")));
    EXPECT_EQ(step->coefficientAt(1, 0, 0)->getCoefficientId().text(), L"CoefDistanceLimit");
    step->doRunAction(m_status);
    // The distance limit goes out as 1015(40,0,0), in the place where a step with a travel limit
    // of 5 sends 1053(5,0,0).
    EXPECT_EQ(takeSent(), Group({L"1015(40,0,0)", L"1008(0,0,0)"}));
}

} // namespace

namespace {

// ---- Names and pictures ----

TEST_F(MotionStepTest, NamesAndPicturesOfTheRateAndHoldSteps) {
    const EnglishPhrases phrases{
        {L"PullAtRateStepTabName", L"At rate"},     {L"PullAtRateStepName", L"Load at rate"},
        {L"BreakAtRateStepTabName", L"Break Rate"}, {L"BreakAtRateStepName", L"Break Rate"},
        {L"BurstAtRateStepTabName", L"Burst Rate"}, {L"BurstAtRateStepName", L"Burst Rate"},
        {L"HoldDistanceStepTabName", L"Hold"},      {L"HoldDistanceStepName", L"Hold distance"},
        {L"HoldHeightStepTabName", L"Hold"},        {L"HoldHeightStepName", L"Hold height"},
        {L"HoldLoadStepTabName", L"Hold"},          {L"HoldLoadStepName", L"Hold load"}};
    struct Case {
        const wchar_t* type;
        const wchar_t* name;
        // In a test in height mode.
        const wchar_t* heightName;
        std::int32_t picture;
        std::int32_t collectingPicture;
    };
    const Case cases[] = {
        {L"KvPullToLoadAtRateStep", L"Load at rate", L"Load at rate", 623, 624},
        {L"KvPushToLoadAtRateStep", L"Load at rate", L"Load at rate", 625, 626},
        {L"KvPullToBreakLoadRateStep", L"Break Rate", L"Break Rate", 634, 634},
        {L"KvPushToBurstLoadRateStep", L"Burst Rate", L"Burst Rate", 633, 633},
        {L"KvHoldDistanceStep", L"Hold distance", L"Hold height", 512, 459},
        {L"KvHoldLoadStep", L"Hold load", L"Hold load", 511, 460},
        {L"KvHoldIODistanceStep", L"Hold distance", L"Hold height", 531, 528},
        {L"KvHoldIOLoadStep", L"Hold load", L"Hold load", 530, 529},
    };
    // One pre-test serves the whole loop and keeps its height mode from the first pass on, so the
    // plain name has to be read while it is not among the test's steps.
    const KvTestStepPtr preTest = MakeByType(L"KvPreTestStep");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.type)));
        const KvTestStepPtr step = makeStep(c.type, {});
        // Without a pre-test there is no height mode, and the distance holds use their distance
        // name. With it back in place, the same step object answers with the height name, so the
        // mode is looked up at the call and not kept from creation.
        m_test->steps().clear();
        EXPECT_EQ(step->stepName(), c.name);
        m_test->steps() = {preTest};
        preTest->findCoefficient(ZendalDataGuid(L"CoefHeightMode"))->setValueText(L"Yes");
        EXPECT_EQ(step->stepName(), c.heightName);
        EXPECT_FALSE(step->tabName().empty());
        step->findCoefficient(ZendalDataGuid(L"CoefCollectData"))->setValueText(L"No");
        // The picture follows CoefCollectData; break and burst steps have the same one either way,
        // 634 and 633.
        EXPECT_EQ(step->imageId(), c.picture);
        step->findCoefficient(ZendalDataGuid(L"CoefCollectData"))->setValueText(L"Yes");
        EXPECT_EQ(step->imageId(), c.collectingPicture);
        EXPECT_TRUE(step->isRemovable());
    }
}

} // namespace

namespace {

// Without a distance channel to compare with its limit the burst step still closes its group.
TEST_F(MotionStepTest, BurstStepClosesItsGroupWhenTheReadingFails) {
    QuorbitChannelManager channels;
    channels.clear();
    // Declared after the manager, so it is released first and does not refer to a destroyed
    // object.
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped useChannels{&channels};
    const KvTestStepPtr step =
        makeStep(L"KvPushToBurstLoadRateStep", {{L"CoefMinBreak", L"-10"}, {L"CoefLoadLimit", L"-500"}});
    // The failed reading is recorded as an error but does not stop the start: the step returns
    // true and counts as started. The limit is still sent before and after the move, as with a
    // working channel, and the group is closed.
    EXPECT_TRUE(step->doRunAction(m_status));
    EXPECT_EQ(takeSent(),
              Group({L"1016(-10,0,0)", L"1012(-500,0,0)", L"1058(-1e+06,1,0)", L"1012(-500,0,0)"}));
    EXPECT_EQ(step->m_errorText, L"At step #3 Cannot find formula / variable '-500'");
    EXPECT_TRUE(step->m_started);
}

} // namespace

/*
 * Runs motion steps against a recorded command sink and checks three stages of their life: the
 * group sent by the first doRunAction, the reaction of handleNotify to status bits and I/O words,
 * and the layout of a newly made step. Tables of cases feed parameterized tests: each makes a step
 * by its stored type name, runs it and compares the commands as text such as "1006(100,0,50)".
 * takeSent empties the sink, so a check sees just what was sent since the call before it, and the
 * order of the calls matters. Managers, hardware and the log are replaced through scoped seams or
 * install calls and put back afterwards. The last tests cover the notify log line, input lines,
 * the minimum break and the extensometer limit.
 */
#include "CoefficientTestContext.h"
#include "CurrentTestQueries.h"
#include "DebugLogKeeper.h"
#include "EvaluateCoefficientValue.h"
#include "Hardware.h"
#include "HardwareManager.h"
#include "InputLineMotionStep.h"
#include "LoadMotionStep.h"
#include "MotionManager.h"
#include "MotionStepsSupport.h"
#include "OOP3d.h"
#include "QuorbitChannelManager.h"
#include "StepServices.h"
#include "ZendalInstanceSeam.h"
#include "ZendalOSServices.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Gives a value to each limit and break setting of the load steps, so that the status cases can
// raise any of these bits. It stands above the case tables because they copy it while they are
// initialized, and initialization within a file runs from top to bottom.
const Settings kLoadAll{{L"CoefTargetLoad", L"100"},   {L"CoefSpeed", L"50"},   {L"CoefDistanceLimit", L"30"},
                        {L"CoefBreakPercent", L"50"}, {L"CoefMinBreak", L"10"}};

// The order is fixed: variables and line types must be in place before doRunAction, because the
// step looks up names and checks its input line while it builds the group.
TEST_P(MotionSetupTest, SendsItsGroupOnce) {
    const SetupCase& c = GetParam();
    // Read by the row with "-Width": the minus sign negates the variable, so 20 arrives as a
    // target of -20 in "1006(-20,0,50)".
    m_test->setVariableValue(L"Width", 20.0);
    setLineType(5, L"IOInput");
    setLineType(3, L"IOUnused");
    setLineType(4, L"IOOutput");
    const KvTestStepPtr step = makeStep(c.type, c.settings);
    // The answer and the failure are checked apart, because they can differ: an unknown target
    // name fails the step but still answers true, as its group has gone out, while an unknown
    // speed answers false with nothing sent.
    EXPECT_EQ(step->doRunAction(m_status), c.answer);
    EXPECT_EQ(takeSent(), c.sent);
    // An empty error text means that no failure is expected. The pointer is read here, so a row
    // must give L"" and not null.
    EXPECT_EQ(step->m_failed, c.error[0] != 0);
    if (c.error[0]) {
        EXPECT_EQ(step->m_errorText, L"At step #3 " + std::wstring(c.error));
    }
    // SetUp clears the last target, so a set flag can come only from this step. The rows expect it
    // for load steps whose target could be evaluated, and not for distance, break, IO or home
    // steps.
    EXPECT_EQ(LastTargetLoad().isSet, c.lastTargetSet);
    if (c.lastTargetSet) {
        EXPECT_EQ(LastTargetLoad().load, c.lastTarget);
    }
    // A started step sends nothing more.
    if (c.answer) {
        // Checks the started state: the second call must still answer true, but with an empty
        // sink. Rows that answer false are left out, since their step did not start.
        EXPECT_TRUE(step->doRunAction(m_status));
        EXPECT_TRUE(takeSent().empty());
    }
}

// Group adds the opening and closing commands, so a row lists just the middle. In
// PullLoadEverySetting, percent 50, minimum 10 and distance 30 become 1017, 1016 and 1015,
// followed by the move 1006 with target 100, 0 for pull and speed 50. Push rows carry 1 in place
// of that 0. Without a target the move is 1005 with direction and speed, and without a speed the
// rows expect 1524. An unknown target drops the move but keeps the group; an unknown speed leaves
// no group at all, written as {}.
const SetupCase kSetupCases[] = {
    {"PullLoadEverySetting", L"KvPullToLoadStep", kLoadAll,
     Group({L"1017(50,0,0)", L"1016(10,0,0)", L"1015(30,0,0)", L"1006(100,0,50)"}), L"", true, true, 100.0f},
    {"PullLoadTargetAndSpeed", L"KvPullToLoadStep", {{L"CoefTargetLoad", L"100"}, {L"CoefSpeed", L"50"}},
     Group({L"1006(100,0,50)"}), L"", true, true, 100.0f},
    {"PullLoadNoSpeed", L"KvPullToLoadStep", {{L"CoefTargetLoad", L"100"}}, Group({L"1006(100,0,1524)"}), L"", true,
     true, 100.0f},
    {"PullLoadNoTarget", L"KvPullToLoadStep", {{L"CoefSpeed", L"50"}}, Group({L"1005(0,50,0)"}), L"", true, false,
     0.0f},
    {"PullLoadNothingSet", L"KvPullToLoadStep", {}, Group({L"1005(0,1524,0)"}), L"", true, false, 0.0f},
    {"PullLoadUnknownName", L"KvPullToLoadStep", {{L"CoefTargetLoad", L"Nowhere"}, {L"CoefDistanceLimit", L"30"}},
     Group({L"1015(30,0,0)"}), L"Cannot find formula / variable 'Nowhere'", true, false, 0.0f},
    {"PullLoadNegatedVariable", L"KvPullToLoadStep", {{L"CoefTargetLoad", L"-Width"}, {L"CoefSpeed", L"50"}},
     Group({L"1006(-20,0,50)"}), L"", true, true, -20.0f},
    {"PushLoadMovesDown", L"KvPushToLoadStep",
     {{L"CoefTargetLoad", L"-100"}, {L"CoefSpeed", L"50"}, {L"CoefDistanceLimit", L"-20"}},
     Group({L"1014(-20,0,0)", L"1006(-100,1,50)"}), L"", true, true, -100.0f},
    {"PushLoadNoTargetMovesDown", L"KvPushToLoadStep", {{L"CoefSpeed", L"50"}}, Group({L"1005(1,50,0)"}), L"", true,
     false, 0.0f},
    {"PullDistance", L"KvPullToDistanceStep",
     {{L"CoefTargetDistance", L"25"}, {L"CoefSpeed", L"100"}, {L"CoefLoadLimit", L"500"}},
     Group({L"1013(500,0,0)", L"1007(25,100,0)"}), L"", true, false, 0.0f},
    {"PushDistance", L"KvPushToDistanceStep",
     {{L"CoefTargetDistance", L"25"}, {L"CoefSpeed", L"100"}, {L"CoefLoadLimit", L"500"}},
     Group({L"1012(500,0,0)", L"1007(25,100,0)"}), L"", true, false, 0.0f},
    {"PushDistanceNoTarget", L"KvPushToDistanceStep", {{L"CoefSpeed", L"100"}}, Group({L"1005(1,100,0)"}), L"", true,
     false, 0.0f},
    {"PullDistanceUnknownName", L"KvPullToDistanceStep", {{L"CoefTargetDistance", L"Nowhere"}}, Group({}), 
     L"Cannot find formula / variable 'Nowhere'", true, false, 0.0f},
    {"PullBreak", L"KvPullToBreakStep", {{L"CoefBreakPercent", L"50"}, {L"CoefMinBreak", L"10"}, {L"CoefSpeed", L"20"}},
     Group({L"1017(50,0,0)", L"1016(10,0,0)", L"1005(0,20,0)"}), L"", true, false, 0.0f},
    {"PullBreakLimits", L"KvPullToBreakStep", {{L"CoefLoadLimit", L"500"}, {L"CoefDistanceLimit", L"30"}},
     Group({L"1013(500,0,0)", L"1015(30,0,0)", L"1005(0,1524,0)"}), L"", true, false, 0.0f},
    {"PushBreakLimitsMovesDown", L"KvPushToBreakStep", {{L"CoefLoadLimit", L"-500"}, {L"CoefDistanceLimit", L"-30"}},
     Group({L"1012(-500,0,0)", L"1014(-30,0,0)", L"1005(1,1524,0)"}), L"", true, false, 0.0f},
    {"PullIONoMoveInSetup", L"KvPullToIOStep", {{L"CoefInputLine", L"InputLine5"}, {L"CoefSpeed", L"30"}}, Group({}),
     L"", true, false, 0.0f},
    {"PushIOLimits", L"KvPushToIOStep",
     {{L"CoefInputLine", L"InputLine5"}, {L"CoefDistanceLimit", L"-30"}, {L"CoefLoadLimit", L"-500"}},
     Group({L"1014(-30,0,0)", L"1012(-500,0,0)"}), L"", true, false, 0.0f},
    {"IONoLineChosen", L"KvPullToIOStep", {}, {}, L"Invalid Line No", false, false, 0.0f},
    {"IOUnusedLine", L"KvPushToIOStep", {{L"CoefInputLine", L"InputLine3"}}, {}, L"Invalid Line No", false, false, 0.0f},
    {"IONoSuchLine", L"KvPullToIOStep", {{L"CoefInputLine", L"InputLine11"}}, {}, L"Invalid Line No", false, false,
     0.0f},
    {"HomeWithoutHome", L"KvPushToHomeStep", {{L"CoefSpeed", L"200"}}, {},
     L"Cannot Return to Home, No Home Set", false, false, 0.0f},
    // A speed that names nothing known is found out before the group, which is then never begun.
    {"PullBreakUnknownSpeed", L"KvPullToBreakStep", {{L"CoefMinBreak", L"10"}, {L"CoefSpeed", L"Nowhere"}},
     {},
     L"Cannot find formula / variable 'Nowhere'", false, false, 0.0f},
    {"PushBreakUnknownSpeed", L"KvPushToBreakStep",
     {{L"CoefLoadLimit", L"-500"}, {L"CoefSpeed", L"-Nowhere"}}, {},
     L"Cannot find formula / variable '-Nowhere'", false, false, 0.0f},
    {"PullLoadUnknownSpeed", L"KvPullToLoadStep", {{L"CoefTargetLoad", L"100"}, {L"CoefSpeed", L"Nowhere"}},
     {},
     L"Cannot find formula / variable 'Nowhere'", false, false, 0.0f},
    {"PushLoadNoTargetUnknownSpeed", L"KvPushToLoadStep", {{L"CoefSpeed", L"Nowhere"}}, {},
     L"Cannot find formula / variable 'Nowhere'", false, false, 0.0f},
    {"PullDistanceUnknownSpeed", L"KvPullToDistanceStep",
     {{L"CoefTargetDistance", L"25"}, {L"CoefLoadLimit", L"500"}, {L"CoefSpeed", L"Nowhere"}}, {},
     L"Cannot find formula / variable 'Nowhere'", false, false, 0.0f},
};

// The row's name becomes part of the test name, so it must be unique within the table and hold
// only letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Steps, MotionSetupTest, ::testing::ValuesIn(kSetupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers both sides of the home step: a drive to the distance recorded by setHome, and a refusal
// with a posted message when the current test has no home.
TEST_F(MotionStepTest, HomeDrivesToTheRecordedHome) {
    m_test->setHome();
    // The distance is not a fixed number here, so the expected command is built from the test
    // itself, with the same %g that takeSent uses. A different format could make equal values
    // differ as text.
    const std::wstring home = FormatWideText(L"1011(%g,200,0)", static_cast<float>(m_test->homeDistance()));
    const KvTestStepPtr step = makeStep(L"KvPushToHomeStep", {{L"CoefSpeed", L"200"}, {L"CoefLoadLimit", L"-50"}});
    EXPECT_TRUE(step->doRunAction(m_status));
    EXPECT_EQ(takeSent(), Group({L"1012(-50,0,0)", home.c_str()}));
    // Must hold before the second half, which counts posted messages from zero.
    EXPECT_TRUE(m_messages.posted.empty());
    EXPECT_FALSE(step->collectsData());

    // The step is made while the test with a home is current and is run after that test has been
    // replaced. The refusal shows that the home is looked up when the action runs, not when the
    // step is made.
    const KvTestStepPtr homeless = makeStep(L"KvPushToHomeStep", {});
    m_test = MakeCounted<KvTest>();
    gKvTestPtr = m_test;
    EXPECT_FALSE(homeless->doRunAction(m_status));
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(m_messages.posted.size(), 1u);
    // Compares only the first 15 characters, the length of "PermanentError|", and leaves the
    // wording of the message open.
    EXPECT_EQ(m_messages.posted[0].substr(0, 15), L"PermanentError|");
}

// A home step evaluates its speed in doRunAction, a line step only at its first sample. In both
// places the speed must be known before the group is begun, or a begun group would be left without
// its move.
TEST_F(MotionStepTest, UnknownSpeedOfAHomeOrALineMoveBeginsNoGroup) {
    // Without a home the step would be refused for that reason, and the speed would not be what is
    // tested.
    m_test->setHome();
    const KvTestStepPtr home =
        makeStep(L"KvPushToHomeStep", {{L"CoefSpeed", L"Nowhere"}, {L"CoefLoadLimit", L"-50"}});
    // The load limit of -50 could be sent, but the unknown speed comes first, so not even the 1012
    // command appears.
    EXPECT_FALSE(home->doRunAction(m_status));
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(home->m_errorText, L"At step #3 Cannot find formula / variable 'Nowhere'");

    // The line step sends its move at the first sample: there the speed is found out first.
    setLineType(5, L"IOInput");
    const KvTestStepPtr line = makeStep(L"KvPullToIOStep", {{L"CoefInputLine", L"InputLine5"},
                                                            {L"CoefIOState", L"OutputActiveHigh"},
                                                            {L"CoefSpeed", L"Nowhere"}});
    // The set-up succeeds although the speed is unknown, because it contains no move and so does
    // not need the speed yet.
    ASSERT_TRUE(line->doRunAction(m_status));
    EXPECT_EQ(takeSent(), Group({}));
    // With an I/O word of 0 the line is not at its level, so the move is due at this sample, and
    // this is where the speed is evaluated and fails.
    line->handleNotify(0, 0);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_TRUE(line->m_failed);
    EXPECT_EQ(line->m_errorText, L"At step #3 Cannot find formula / variable 'Nowhere'");
    // A failed step must stay silent: a further sample neither tries the move again nor sends
    // anything else.
    line->handleNotify(0, 0);
    EXPECT_TRUE(takeSent().empty());
}

// A target given as a variable must be read afresh on each pass of a loop. A value kept from the
// first pass would send 40 again.
TEST_F(MotionStepTest, LoopPassReevaluatesTheTarget) {
    m_test->setVariableValue(L"Target", 40.0);
    const KvTestStepPtr step = makeStep(L"KvPullToLoadStep", {{L"CoefTargetLoad", L"Target"}, {L"CoefSpeed", L"5"}});
    step->doRunAction(m_status);
    EXPECT_EQ(takeSent(), Group({L"1006(40,0,5)"}));
    // The text has twelve decimals and comes from the evaluated value, not from the name "Target"
    // in the setting.
    EXPECT_EQ(step->targetLoadText(), L"40.000000000000");
    m_test->setVariableValue(L"Target", 60.0);
    // Needed before the second run: a started step answers a repeated doRunAction without sending
    // anything.
    step->resetForLoop();
    step->doRunAction(m_status);
    EXPECT_EQ(takeSent(), Group({L"1006(60,0,5)"}));
    EXPECT_EQ(LastTargetLoad().load, 60.0f);
}

// Names in coefficients evaluated through the current test, as in the program.
class CurrentTestLookup {
public:
    // The queries are installed as the context before the lookup that evaluates names is put in
    // place.
    CurrentTestLookup() {
        CoefficientTestContext::install(&m_queries);
        InstallCoefficientValueLookup();
    }
    // Takes the two down in the reverse order. The context was given the address of m_queries, so
    // it must be cleared before that member is destroyed.
    ~CurrentTestLookup() {
        CurrentTestQueries::installValueLookup(nullptr);
        CoefficientTestContext::install(nullptr);
    }
    // A copy would clear the installed lookup and context in its own destructor while the first
    // object still relied on them.
    CurrentTestLookup(const CurrentTestLookup&) = delete;
    CurrentTestLookup& operator=(const CurrentTestLookup&) = delete;

private:
    CurrentTestQueries m_queries;
};

// The limit caps both a speed read from a variable and one written as a number. A speed below the
// limit passes unchanged.
TEST_F(MotionStepTest, AStepSpeedNeverGoesAboveTheSpeedLimitInForce) {
    MotionManager motion;
    // Declared after the manager it points to, so it is undone first, and the seam does not
    // outlast the object.
    ZendalInstanceSeam<MotionManager>::Scoped useMotion(&motion);
    CurrentTestLookup lookup;
    m_test->setVariableValue(L"Fast", 5000.0);
    struct Case {
        const wchar_t* maxVelocity;
        const wchar_t* speed;
        const wchar_t* sent;
    };
    // Fast is 5000, so a limit of 762 gives 762, while a speed of 100 stays 100. A limit of "nan"
    // cannot cap anything, and the row expects 1524 in its place.
    const Case cases[] = {
        {L"1524.0", L"Fast", L"1006(40,0,1524)"}, {L"762", L"Fast", L"1006(40,0,762)"},
        {L"762", L"5000", L"1006(40,0,762)"},     {L"nan", L"Fast", L"1006(40,0,1524)"},
        {L"762", L"100", L"1006(40,0,100)"},
    };
    for (const Case& c : cases) {
        // The limit is changed on the same manager for each case, and a new step is made after it,
        // since a started step would send nothing more.
        motion.at(0)->setFieldText(L"MaxVelocity", c.maxVelocity);
        const KvTestStepPtr step =
            makeStep(L"KvPullToLoadStep", {{L"CoefTargetLoad", L"40"}, {L"CoefSpeed", c.speed}});
        step->doRunAction(m_status);
        EXPECT_EQ(takeSent(), Group({c.sent})) << Vantrel::Text::ToUtf8(c.speed);
    }
}

// Each bad speed is combined with each kind of moving step, so the refusal must hold on every path
// that sends a move, not just in one step class.
TEST_F(MotionStepTest, ASpeedNotAboveZeroFailsEveryMovingStepBeforeItsMove) {
    MotionManager motion;
    ZendalInstanceSeam<MotionManager>::Scoped useMotion(&motion);
    motion.at(0)->setFieldText(L"MaxVelocity", L"762");
    CurrentTestLookup lookup;
    // The home step needs a home and the line step a usable line. Otherwise they would fail
    // earlier, with another error than the one about the speed.
    m_test->setHome();
    setLineType(5, L"IOInput");
    // The variable field is the value given to Fast. It has no effect in the row whose text is the
    // number -5000.
    struct Speed {
        const wchar_t* text;
        double variable;
        const wchar_t* error;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The message quotes a name together with its value, but shows a plain number without quotes.
    // Positive infinity is refused as well, although it is above 0, and "-Fast" with infinity is
    // reported as -inf, so the sign is applied before the check. Zero is refused too.
    const Speed speeds[] = {
        {L"Fast", -5000.0, L"Speed 'Fast' is -5000, not a speed above 0"},
        {L"Fast", -1e300, L"Speed 'Fast' is -1e+300, not a speed above 0"},
        {L"Fast", std::numeric_limits<double>::quiet_NaN(), L"Speed 'Fast' is nan, not a speed above 0"},
        {L"Fast", inf, L"Speed 'Fast' is inf, not a speed above 0"},
        {L"-Fast", inf, L"Speed '-Fast' is -inf, not a speed above 0"},
        {L"Fast", 0.0, L"Speed 'Fast' is 0, not a speed above 0"},
        {L"-5000", 0.0, L"Speed -5000 is not a speed above 0"},
    };
    struct Kind {
        const wchar_t* type;
        Settings settings;
        // The line step sends its set-up at once and its move at the first sample.
        bool setupBeforeMove;
    };
    // The targets and limits here are valid, so the speed is the only thing that can fail.
    const Kind kinds[] = {
        {L"KvPullToLoadStep", {{L"CoefTargetLoad", L"40"}}, false},
        {L"KvPushToLoadStep", {}, false},
        {L"KvPushToDistanceStep", {{L"CoefTargetDistance", L"-5"}}, false},
        {L"KvPullToBreakStep", {{L"CoefMinBreak", L"10"}}, false},
        {L"KvPushToHomeStep", {}, false},
        {L"KvPullToIOStep", {{L"CoefInputLine", L"InputLine5"}, {L"CoefIOState", L"OutputActiveHigh"}}, true},
    };
    for (const Speed& speed : speeds) {
        m_test->setVariableValue(L"Fast", speed.variable);
        for (const Kind& kind : kinds) {
            const std::string context = Vantrel::Text::ToUtf8(std::wstring(kind.type) + L" " + speed.error);
            Settings settings = kind.settings;
            // Works on a copy of the row's settings, because the same row is used again for the
            // next speed.
            settings.emplace_back(L"CoefSpeed", speed.text);
            const KvTestStepPtr step = makeStep(kind.type, settings);
            step->doRunAction(m_status);
            // Lets the line step reach its move. The other kinds have failed by now, and the
            // sample must not make them send anything.
            step->handleNotify(0, 0);
            // Only the line step has its set-up group in the sink, without a move. For the other
            // kinds nothing may have been sent.
            EXPECT_EQ(takeSent(), kind.setupBeforeMove ? Group({}) : Commands({})) << context;
            EXPECT_TRUE(step->m_failed) << context;
            EXPECT_EQ(step->m_errorText, L"At step #3 " + std::wstring(speed.error)) << context;
        }
    }
}

// ---- What a new step holds ----

struct MadeCase {
    const wchar_t* type;
    // The coefficients in stored order, each with its load type.
    const wchar_t* coefficients;
    // The rows of the three editor sections, and what keyCoefficient 0 and 1 answer.
    const wchar_t* layout;
    bool waitsForSamples;
};

// Writes each coefficient as "TargetLoad:0 ", in list order. The first four characters of the id,
// "Coef", are cut off; an id shorter than that would make substr throw. Each entry ends with a
// space, so the expected texts do too.
std::wstring Coefficients(const KvTestStep& step) {
    std::wstring text;
    for (const KvCoefficientPtr& coefficient : step.inputCoefficients())
        text += coefficient->getCoefficientId().text().substr(4) + L":" + std::to_wstring(coefficient->getLoadType()) + L" ";
    return text;
}

// Writes the visible rows of each section, closing each section with "| ", and then the key
// coefficients. Only rows below rowCount appear, so a stored coefficient that the editor does not
// show is missing here.
std::wstring Layout(const KvTestStep& step) {
    std::wstring text;
    for (std::int32_t section = 0; section < step.sectionCount(); ++section) {
        for (std::int32_t row = 0; row < step.rowCount(section); ++row)
            text += step.coefficientAt(section, row, 7)->getCoefficientId().text().substr(4) + L" ";
        text += L"| ";
    }
    // Asks for one more than the two key coefficients a step may have. The third must be empty and
    // shows as "- ", as in "Speed - - " for the home step.
    for (std::int32_t n = 0; n < 3; ++n)
        text += step.keyCoefficient(n) ? step.keyCoefficient(n)->getCoefficientId().text().substr(4) + L" " : L"- ";
    return text;
}

// The order of the list is part of what is checked, so a coefficient that is moved, added or
// dropped in a step shows up as a different text.
TEST_F(MotionStepTest, NewStepsHoldTheirCoefficientsInStoredOrder) {
    // The two texts of a row differ on purpose. BreakAfterDrop is held by each step here but
    // appears in no layout; the home step holds DistanceLimit and shows only LoadLimit; and
    // ExtensometerLimit stays hidden in the distance step, as no extensometer is active. The load
    // types also differ between pull and push: MinBreak is 0 in KvPullToLoadStep and 2 in
    // KvPushToLoadStep.
    const MadeCase cases[] = {
        {L"KvPullToLoadStep",
         L"TargetLoad:0 Speed:0 DistanceLimit:0 BreakPercent:0 MinBreak:0 BreakAfterDrop:2 CollectData:0 ",
         L"TargetLoad Speed | DistanceLimit BreakPercent MinBreak | CollectData | TargetLoad Speed - ", true},
        {L"KvPushToLoadStep",
         L"TargetLoad:2 Speed:0 DistanceLimit:2 BreakPercent:0 MinBreak:2 BreakAfterDrop:0 CollectData:0 LoadLimit:2 ",
         L"TargetLoad Speed | DistanceLimit BreakPercent MinBreak | CollectData | TargetLoad Speed - ", true},
        {L"KvPushToDistanceStep",
         L"TargetDistance:2 Speed:0 LoadLimit:2 BreakPercent:0 MinBreak:2 BreakAfterDrop:0 CollectData:0 "
         L"ExtensometerLimit:0 ",
         L"TargetDistance Speed | LoadLimit BreakPercent MinBreak | CollectData | TargetDistance Speed - ", true},
        {L"KvPullToBreakStep",
         L"BreakPercent:0 MinBreak:0 BreakAfterDrop:2 Speed:0 DistanceLimit:0 LoadLimit:0 CollectData:0 ",
         L"BreakPercent MinBreak Speed | DistanceLimit LoadLimit | CollectData | BreakPercent Speed - ", true},
        {L"KvPushToIOStep",
         L"InputLine:0 IOState:0 Speed:0 DistanceLimit:0 LoadLimit:0 BreakPercent:0 MinBreak:0 BreakAfterDrop:0 "
         L"CollectData:0 ",
         L"InputLine IOState Speed | DistanceLimit LoadLimit BreakPercent MinBreak | CollectData | InputLine IOState - ",
         true},
        {L"KvPushToHomeStep", L"Speed:0 DistanceLimit:0 LoadLimit:0 BreakPercent:0 BreakAfterDrop:0 CollectData:0 ",
         L"Speed | LoadLimit | CollectData | Speed - - ", false},
        {L"KvPullToLoadAtRateStep",
         L"TargetLoad:0 Rate:0 DistanceLimit:0 BreakPercent:0 MinBreak:0 BreakAfterDrop:2 CollectData:0 ",
         L"TargetLoad Rate | DistanceLimit BreakPercent MinBreak | CollectData | TargetLoad Rate - ", true},
        {L"KvPushToLoadAtRateStep",
         L"TargetLoad:2 Rate:0 DistanceLimit:0 BreakPercent:0 MinBreak:0 BreakAfterDrop:2 CollectData:0 ",
         L"TargetLoad Rate | DistanceLimit BreakPercent MinBreak | CollectData | TargetLoad Rate - ", true},
        {L"KvPullToBreakLoadRateStep",
         L"BreakPercent:0 MinBreak:0 BreakAfterDrop:2 Rate:0 DistanceLimit:0 LoadLimit:0 CollectData:0 ",
         L"BreakPercent MinBreak Rate | DistanceLimit LoadLimit | CollectData | BreakPercent Rate - ", true},
        {L"KvPushToBurstLoadRateStep",
         L"BreakPercent:0 MinBreak:2 BreakAfterDrop:0 Rate:0 DistanceLimit:2 LoadLimit:2 CollectData:0 ",
         L"BreakPercent MinBreak Rate | DistanceLimit LoadLimit | CollectData | BreakPercent Rate - ", true},
        {L"KvHoldDistanceStep",
         L"Duration:0 LoadLimit:0 BreakPercent:0 MinBreak:0 BreakAfterDrop:0 CollectData:0 ",
         L"Duration | BreakPercent MinBreak | CollectData | Duration - - ", true},
        {L"KvHoldLoadStep",
         L"Duration:0 DistanceLimit:0 TravelLimit:0 BreakPercent:0 MinBreak:0 BreakAfterDrop:0 CollectData:0 ",
         L"Duration | TravelLimit BreakPercent MinBreak | CollectData | Duration - - ", true},
        {L"KvHoldIODistanceStep",
         L"InputLine:0 IOState:0 LoadLimit:0 BreakPercent:0 MinBreak:0 BreakAfterDrop:0 CollectData:0 ",
         L"InputLine IOState | LoadLimit BreakPercent MinBreak | CollectData | InputLine IOState - ", true},
        {L"KvHoldIOLoadStep",
         L"InputLine:0 IOState:0 DistanceLimit:0 BreakPercent:0 MinBreak:0 BreakAfterDrop:0 CollectData:0 ",
         L"InputLine IOState | DistanceLimit BreakPercent MinBreak | CollectData | InputLine IOState - ", true},
    };
    for (const MadeCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.type)));
        const KvTestStepPtr step = MakeByType(c.type);
        EXPECT_EQ(Coefficients(*step), c.coefficients);
        EXPECT_EQ(Layout(*step), c.layout);
        // waitsForSamples is asked after a reset and without a run; among these rows only the home
        // step answers false.
        step->reset();
        EXPECT_EQ(step->waitsForSamples(), c.waitsForSamples);
        EXPECT_TRUE(step->isSectionExpanded(0));
        EXPECT_FALSE(step->isSectionExpanded(1));
        // Section 0 has at most three rows in these cases, so a row far past the end must give an
        // empty pointer.
        EXPECT_FALSE(step->coefficientAt(0, 5, 0));
        EXPECT_EQ(step->sectionStyle(1).m_red, 255);
        EXPECT_EQ(step->sectionStyle(0).m_red, 0);
    }
    // A push step made without a test measures its distances upwards.
    gKvTestPtr.reset();
    // With a current test, the table above expects DistanceLimit:2 for KvPushToBurstLoadRateStep;
    // without one, both push steps have DistanceLimit:0, while LoadLimit stays 2. The type is
    // therefore settled when the step is made, and making a step must work without a current test.
    EXPECT_EQ(Coefficients(*MakeByType(L"KvPushToBreakStep")),
              L"BreakPercent:0 MinBreak:2 BreakAfterDrop:0 Speed:0 DistanceLimit:0 LoadLimit:2 CollectData:0 ");
    EXPECT_EQ(Coefficients(*MakeByType(L"KvPushToBurstLoadRateStep")),
              L"BreakPercent:0 MinBreak:2 BreakAfterDrop:0 Rate:0 DistanceLimit:0 LoadLimit:2 CollectData:0 ");
}

// ---- The status bits ----

TEST_P(MotionStatusTest, FirstWatchedBitEndsTheStep) {
    // One sample with one status decides the outcome: done, failed with an exception, or still
    // running.
    const StatusCase& c = GetParam();
    setLineType(5, L"IOInput");
    // The home rows could not start without it, and the assertion on doRunAction would stop them.
    m_test->setHome();
    const KvTestStepPtr step = makeStep(c.type, c.settings);
    ASSERT_TRUE(step->doRunAction(m_status));
    // Throws away the set-up group, so that the check below sees only what the sample caused.
    takeSent();
    step->handleNotify(c.status, 0);
    // Done and failed exclude each other in the table, yet both must end the motion with the same
    // commands.
    const bool ended = c.done || c.exception[0];
    EXPECT_EQ(step->m_done, c.done);
    EXPECT_EQ(step->m_failed, c.exception[0] != 0);
    if (c.exception[0]) {
        EXPECT_EQ(step->m_errorText, L"At step #3 " + std::wstring(c.exception));
    }
    const std::vector<std::wstring> sent = takeSent();
    // Line steps are exempt from the check for silence: with an I/O word of 0 they send their move
    // at this first sample, which is no sign of an end.
    if (ended) {
        EXPECT_EQ(sent, kEndMotion);
    } else if (std::wstring(c.type).find(L"IO") == std::wstring::npos) {
        EXPECT_TRUE(sent.empty());
    }
}

// Used for pull and push alike, so that the same settings show which bit each direction watches.
const Settings kPullBreakAll{{L"CoefBreakPercent", L"50"}, {L"CoefMinBreak", L"10"}, {L"CoefLoadLimit", L"500"},
                             {L"CoefDistanceLimit", L"30"}};
const Settings kDistanceAll{{L"CoefTargetDistance", L"25"}, {L"CoefLoadLimit", L"500"}};
const Settings kIOLimits{{L"CoefInputLine", L"InputLine5"}, {L"CoefDistanceLimit", L"30"}, {L"CoefLoadLimit", L"30"}};

// Several rows set two bits to fix the order of the checks. 0x840 is 0x800 and 0x40: for the push
// load step 0x40 alone reaches the target, but together with 0x800 the break wins. The meaning of
// a bit depends on the step: the distance limit is 0x100 for KvPullToLoadStep and 0x200 for
// KvPullToBreakStep, and 0x400 is an exception in a load step but the normal end of a break step.
// A bit whose setting is not given is ignored.
const StatusCase kStatusCases[] = {
    {"PullLoadBreakBeatsTarget", L"KvPullToLoadStep", kLoadAll, 0x840, false, L"Exception, Break After %Drop"},
    {"PushLoadBreakBeatsTarget", L"KvPushToLoadStep", kLoadAll, 0x840, false, L"Exception, Break %Drop"},
    {"PullLoadPercentDropUnset", L"KvPullToLoadStep", {{L"CoefTargetLoad", L"100"}}, 0x800, false, L""},
    {"PullLoadMinBreak", L"KvPullToLoadStep", kLoadAll, 0x400, false, L"Exception, Min Break"},
    {"PullLoadDistanceLimit", L"KvPullToLoadStep", kLoadAll, 0x100, false, L"Exception, Distance Limit"},
    {"PullLoadTargetReached", L"KvPullToLoadStep", kLoadAll, 0x80, true, L""},
    {"PushLoadTargetReached", L"KvPushToLoadStep", kLoadAll, 0x40, true, L""},
    {"PullLoadNoTargetKeepsMoving", L"KvPullToLoadStep", {{L"CoefSpeed", L"5"}}, 0xC0, false, L""},
    {"PullDistanceLoadLimitBeatsTarget", L"KvPullToDistanceStep", kDistanceAll, 0x280, false, L"Exception, Load Limit"},
    {"PushDistanceTargetAtPullLoadBit", L"KvPushToDistanceStep", kDistanceAll, 0x280, true, L""},
    {"PushDistanceLoadLimit", L"KvPushToDistanceStep", kDistanceAll, 0x40, false, L"Exception, Load Limit"},
    {"PullDistanceNoTargetKeepsMoving", L"KvPullToDistanceStep", {}, 0x300, false, L""},
    {"PullBreakPercentFirst", L"KvPullToBreakStep", kPullBreakAll, 0xC00, true, L""},
    {"PushBreakMinBreak", L"KvPushToBreakStep", kPullBreakAll, 0x400, true, L""},
    {"PullBreakOtherDistanceBit", L"KvPullToBreakStep", kPullBreakAll, 0x100, false, L""},
    {"PullBreakDistanceLimit", L"KvPullToBreakStep", kPullBreakAll, 0x200, false, L"Exception, Distance Limit"},
    {"PushBreakDistanceLimit", L"KvPushToBreakStep", kPullBreakAll, 0x100, false, L"Exception, Distance Limit"},
    {"PullBreakOtherLoadBit", L"KvPullToBreakStep", kPullBreakAll, 0x40, false, L""},
    {"PullBreakLoadLimit", L"KvPullToBreakStep", kPullBreakAll, 0x80, false, L"Exception, Load Limit"},
    {"PushBreakLoadLimit", L"KvPushToBreakStep", kPullBreakAll, 0x40, false, L"Exception, Load Limit"},
    {"PushBreakOtherLoadBit", L"KvPushToBreakStep", kPullBreakAll, 0x80, false, L""},
    {"PullIOOtherDistanceBit", L"KvPullToIOStep", kIOLimits, 0x100, false, L""},
    {"PushIODistanceLimit", L"KvPushToIOStep", kIOLimits, 0x100, false, L"Exception, Distance Limit"},
    {"PullIOLoadLimit", L"KvPullToIOStep", kIOLimits, 0x80, false, L"Exception, Load Limit"},
    {"PushIOLoadLimit", L"KvPushToIOStep", kIOLimits, 0x40, false, L"Exception, Load Limit"},
    {"HomeDistanceReached", L"KvPushToHomeStep", {}, 0x100, true, L""},
    {"HomeOtherDistanceBit", L"KvPushToHomeStep", {}, 0x200, true, L""},
    {"HomeLoadLimitUnset", L"KvPushToHomeStep", {}, 0x40, false, L""},
    {"HomeLoadLimit", L"KvPushToHomeStep", {{L"CoefLoadLimit", L"-50"}}, 0x40, false, L"Exception, Load Limit"},
    {"HomeMaximumLoadBit", L"KvPushToHomeStep", {{L"CoefLoadLimit", L"-50"}}, 0x80, false, L""},
};

INSTANTIATE_TEST_SUITE_P(Steps, MotionStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Samples come often, so a step writes a log line only for a status that is not 0 and has the bit
// 0x2 clear.
TEST_F(MotionStepTest, LogsOnlyStatusesWorthALine) {
    const KvTestStepPtr step = makeStep(L"KvPullToLoadStep", {});
    step->handleNotify(0x40, 5);
    EXPECT_TRUE(m_log.lines.empty()) << "nothing before the step started";
    step->doRunAction(m_status);
    takeSent();
    // Starting the step may have logged something of its own, which must not count below.
    m_log.lines.clear();
    // 0x42 is 0x40 with 0x2 added. The same 0x40 alone is logged further down, so it is the added
    // bit that keeps the line out.
    for (const std::int32_t status : {0, 0x2, 0x42})
        step->handleNotify(status, 5);
    EXPECT_TRUE(m_log.lines.empty());
    EXPECT_TRUE(takeSent().empty());
    step->handleNotify(0x40, 5);
    // The status is written in decimal, so 0x40 appears as 64. The comparison covers the whole log
    // and so also proves that there is just one line.
    EXPECT_EQ(m_log.lines, std::vector<std::wstring>{L"KvPullToLoadStep::handleNotify(64, 5)\n"});
}

// A line like the one before is written from what was made for it; every change of the class, the
// status or the word still shows, also a class of the same length or one that begins another's name.
TEST(StepNotifyLine, EachNotifyWritesItsOwnLine) {
    // A null line means that the call must write nothing.
    struct Call {
        std::wstring_view className;
        std::int32_t status;
        std::int32_t io;
        const wchar_t* line;
    };
    // Neighbouring rows change one part at a time. KvIfStep and KvIoStep have the same length,
    // KvIoSte is the beginning of KvIoStep, and KvIoStepX extends it, so comparing only lengths or
    // prefixes would reuse a wrong line. Status 2 writes nothing, and the row after it must still
    // be right. -3 has the bit 0x2 clear and is therefore logged. The lowest integer is written as
    // -2147483647 - 1 because 2147483648 does not fit the type.
    const Call calls[] = {
        {L"KvIfStep", 1, 0, L"KvIfStep::handleNotify(1, 0)\n"},
        {L"KvIfStep", 1, 0, L"KvIfStep::handleNotify(1, 0)\n"},
        {L"KvIfStep", 1, 7, L"KvIfStep::handleNotify(1, 7)\n"},
        {L"KvIfStep", 5, 7, L"KvIfStep::handleNotify(5, 7)\n"},
        {L"KvIfStep", 2, 7, nullptr},
        {L"KvIfStep", 5, 7, L"KvIfStep::handleNotify(5, 7)\n"},
        {L"KvIoStep", 5, 7, L"KvIoStep::handleNotify(5, 7)\n"},
        {L"KvIoSte", 5, 7, L"KvIoSte::handleNotify(5, 7)\n"},
        {L"KvIoStepX", 5, 7, L"KvIoStepX::handleNotify(5, 7)\n"},
        {L"", 5, 7, L"::handleNotify(5, 7)\n"},
        {L"KvIfStep", -3, -2147483647 - 1, L"KvIfStep::handleNotify(-3, -2147483648)\n"},
        {L"KvIfStep", 1, 0, L"KvIfStep::handleNotify(1, 0)\n"},
    };
    DebugLogKeeper log;
    ZendalOSServices& previous = ZendalOSServices::installed();
    ZendalOSServices::install(&log);
    std::vector<std::wstring> expected;
    for (const Call& call : calls) {
        LogStepNotify(call.className, call.status, call.io);
        if (call.line)
            expected.emplace_back(call.line);
    }
    // Put back before the comparison, as the keeper is a local object and must not stay installed
    // after the test.
    ZendalOSServices::install(&previous);
    EXPECT_EQ(log.lines, expected);
}

// A step's own kept line and the shared one, over runs of repeated and changing statuses and words,
// write what a line made afresh at every notify says.
TEST(StepNotifyLine, AKeptLineSaysWhatALineMadeAfreshSays) {
    // Of these, 0, 2, 3 and -1 write nothing: 0 by itself, the others because they contain the bit
    // 0x2. The lowest integer has that bit clear and is written, with the longest number there is.
    const std::int32_t statuses[] = {0, 1, 2, 3, 4, 5, 0x40, -1, std::numeric_limits<std::int32_t>::min()};
    // The words differ in sign and length. 7 and 70 begin alike, so a leftover digit from a longer
    // number would show.
    const std::int32_t words[] = {0, -1, 7, 70, std::numeric_limits<std::int32_t>::max()};
    constexpr std::wstring_view kClass = L"KvIfStep";
    std::vector<std::pair<std::int32_t, std::int32_t>> calls;
    // A fixed start value gives the same calls in each run, so a failure can be repeated. The
    // arithmetic is unsigned, where overflow simply wraps around.
    std::uint32_t seed = 12345;
    for (int call = 0; call < 2000; ++call) {
        seed = seed * 1103515245u + 12345u;
        // Runs of the same notify, as a step in wait sees them, between changes of one part or both.
        if (!calls.empty() && (seed >> 16) % 3 != 0) {
            // Taken when the tested bits leave a remainder of 1 or 2 by three, so about two calls
            // in three repeat the one before. The first call cannot repeat anything, which is why
            // the list is checked for being empty.
            calls.push_back(calls.back());
            continue;
        }
        // Status and word are picked from different bits of the seed, so that one can change while
        // the other stays the same.
        const std::int32_t status = statuses[(seed >> 8) % std::size(statuses)];
        calls.emplace_back(status, words[(seed >> 20) % std::size(words)]);
    }
    // Builds each line from scratch with the plain rule, independent of any kept text, and leaves
    // out calls that should write nothing.
    std::vector<std::wstring> expected;
    for (const auto& [status, io] : calls)
        if (status != 0 && (status & 0x2) == 0)
            expected.push_back(std::wstring(kClass) + L"::handleNotify(" + std::to_wstring(status) + L", " +
                               std::to_wstring(io) + L")\n");
    // Three logs keep the writers apart: the step's own line, the shared line, and the calls for
    // other classes, which are not compared.
    DebugLogKeeper kept;
    DebugLogKeeper shared;
    DebugLogKeeper other;
    ZendalOSServices& previous = ZendalOSServices::installed();
    StepNotifyLine line(kClass);
    for (std::size_t call = 0; call < calls.size(); ++call) {
        const auto [status, io] = calls[call];
        // The log is switched before each write, because both writers send their text to whatever
        // service is installed at that moment.
        ZendalOSServices::install(&kept);
        line.write(status, io);
        ZendalOSServices::install(&shared);
        LogStepNotify(kClass, status, io);
        // Now and then another class between two notifies of the same: the shared line is made for it.
        if (call % 7 == 0) {
            // Calls 0 and 14 use the shorter name and call 7 the longer one. They go to their own
            // log, yet they disturb the shared line, which must then be made again for kClass at
            // the next call.
            ZendalOSServices::install(&other);
            LogStepNotify(call % 2 == 0 ? L"KvIfSte" : L"KvIfStepX", status, io);
        }
    }
    ZendalOSServices::install(&previous);
    EXPECT_EQ(kept.lines, expected);
    EXPECT_EQ(shared.lines, expected);
}

// ---- The input line ----

struct LineCase {
    const char* name;
    const wchar_t* line;
    const wchar_t* level;
    // The I/O words of the samples in turn; the last one ends the step.
    std::vector<std::int32_t> samples;
    // False when the first sample already shows the level: the step then ends without having
    // moved.
    bool moves;
};

class InputLineTest : public MotionStepTest, public ::testing::WithParamInterface<LineCase> {};

// Follows a line step from its set-up through the move to the stop. The samples before the last
// must leave it running, and the last one must end it.
TEST_P(InputLineTest, MovesAtTheFirstSampleAndStopsAtTheLevel) {
    const LineCase& c = GetParam();
    setLineType(5, L"IOInput");
    setLineType(10, L"IOOutput");
    const KvTestStepPtr step =
        makeStep(L"KvPullToIOStep", {{L"CoefInputLine", c.line}, {L"CoefIOState", c.level}, {L"CoefSpeed", L"30"}});
    ASSERT_TRUE(step->doRunAction(m_status));
    EXPECT_EQ(takeSent(), Group({}));
    // The engine's call without a sample neither moves nor ends the step.
    step->handleNotify(0, -1);
    EXPECT_TRUE(takeSent().empty());
    // Leaves out the last sample. Adding 1 to the index, instead of subtracting 1 from the size,
    // avoids wrapping around at zero. With a single sample the loop does not run.
    for (std::size_t i = 0; i + 1 < c.samples.size(); ++i) {
        step->handleNotify(0, c.samples[i]);
        EXPECT_FALSE(step->m_done);
    }
    std::vector<std::wstring> expected;
    if (c.moves)
        expected = {L"1021(0,0,0)", L"1005(0,30,0)", L"1022(0,0,0)"};
    // The sink was last emptied before the loop, so this holds everything the earlier samples
    // sent: one move group even when there were two samples, and nothing when there were none.
    EXPECT_EQ(takeSent(), expected);
    step->handleNotify(0, c.samples.back());
    EXPECT_TRUE(step->m_done);
    // The stop at the level has a command more than kEndMotion: 1004 stands between 1024 and 1022.
    EXPECT_EQ(takeSent(), Commands({L"1021(0,0,0)", L"1001(0,0,0)", L"1024(0,0,0)", L"1004(0,0,0)", L"1022(0,0,0)"}));
}

const LineCase kLineCases[] = {
    {"HighOnLineFive", L"InputLine5", L"OutputActiveHigh", {0, 0, 4}, true},
    {"AlreadyHigh", L"InputLine5", L"OutputActiveHigh", {4}, false},
    {"LowOnLineTen", L"InputLine10", L"OutputActiveLow", {0xFF, 0x80, 0x7F}, true},
};

INSTANTIATE_TEST_SUITE_P(Steps, InputLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The status is checked before the move is sent. A break at the very first sample must give the
// end group alone, with no 1005 before it.
TEST_F(MotionStepTest, InputLineBreakBeforeTheMoveNeverMoves) {
    setLineType(5, L"IOInput");
    const KvTestStepPtr step = makeStep(L"KvPushToIOStep", {{L"CoefInputLine", L"InputLine5"}, {L"CoefBreakPercent", L"5"}});
    step->doRunAction(m_status);
    takeSent();
    step->handleNotify(0x800, 0);
    EXPECT_EQ(takeSent(), kEndMotion);
    EXPECT_EQ(step->m_errorText, L"At step #3 Exception, Break %Drop");
    // This sample would start the move of a step still waiting; the failed step must ignore it.
    step->handleNotify(0, 0);
    EXPECT_TRUE(takeSent().empty());
    // The number may have two digits. The prefix is matched with its capital letters, and a text
    // that does not fit gives -1.
    EXPECT_EQ(InputLineNumberFromChoice(L"InputLine10"), 10);
    EXPECT_EQ(InputLineNumberFromChoice(L"inputline3"), -1);
}

// Checks that a break step without a minimum break is invalid and says so, and that giving the
// value is enough to make it valid.
TEST_F(MotionStepTest, BreakStepNeedsAMinimumBreak) {
    // The object must have a name: a temporary would be destroyed at the end of the line and would
    // take the replaced phrases with it.
    const EnglishPhrases phrases{{L"CannotRunMinBreakRequired", L"Set a minimum break"}};
    const KvTestStepPtr step = makeStep(L"KvPullToBreakStep", {});
    EXPECT_FALSE(step->isValid());
    // Asked twice because the message is posted at each failed check and not just at the first.
    EXPECT_FALSE(step->isValid());
    const std::wstring message = L"PermanentError|Set a minimum break|";
    EXPECT_EQ(m_messages.posted, (std::vector<std::wstring>{message, message}));
    EXPECT_EQ(m_messages.numbers, (std::vector<int>{300, 300}));
    step->findCoefficient(ZendalDataGuid(L"CoefMinBreak"))->setValueText(L"10");
    EXPECT_TRUE(step->isValid());
    // Still two messages, so a check that succeeds posts nothing.
    EXPECT_EQ(m_messages.posted.size(), 2u);
}

TEST_F(MotionStepTest, ExtensometerLimitIsAddedOnce) {
    const KvTestStepPtr step = makeStep(L"KvPullToDistanceStep", {});
    // A reference to the step's own list, so that removing an entry changes the step and the
    // additions below are seen here.
    auto& coefficients = step->inputCoefficients();
    // The extensometer limit is the last of the stored coefficients, so this leaves a step without
    // it. The assertion below makes sure that it was the right entry.
    coefficients.pop_back();
    ASSERT_FALSE(step->findCoefficient(ZendalDataGuid(L"CoefExtensometerLimit")));
    step->addMissingCoefficients();
    // The second call must find the limit present. Adding it again would give nine coefficients
    // instead of eight.
    step->addMissingCoefficients();
    EXPECT_EQ(coefficients.size(), 8u);
    EXPECT_TRUE(step->findCoefficient(ZendalDataGuid(L"CoefExtensometerLimit")));
    // No extensometer here: section 1 shows three rows, the limit still sits at row 3.
    EXPECT_EQ(step->rowCount(1), 3);
    EXPECT_TRUE(step->coefficientAt(1, 3, 0));
}

class ExtensometerStand : public Hardware {
public:
    // The distance step shows its fourth row in section 1 only when this is true.
    bool isExtensometerActive() override { return true; }
};

// The limit is compared with the magnitude of the reading, and reaching it is enough to trip. This
// ends the step as an exception, with the usual end commands.
TEST_F(MotionStepTest, ExtensometerLimitTripsAtItsReading) {
    HardwareManager hardware{SmartCountedPtr<Hardware>(new ExtensometerStand)};
    // Each seam is declared after the object it points to and is therefore undone before that
    // object is destroyed.
    ZendalInstanceSeam<HardwareManager>::Scoped useHardware{&hardware};
    QuorbitChannelManager channels;
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped useChannels{&channels};
    OOP3d positions;
    ZendalInstanceSeam<OOP3d>::Scoped usePositions{&positions};
    struct Case {
        const wchar_t* count;
        bool trips;
    };
    // With a limit of 0.5, a count of 499 passes and 500 trips, which fits a reading of one
    // thousandth per count: 0.499 is below the limit and 0.5 is on it. The negative counts give
    // the same results, so the sign does not matter.
    for (const Case& c : std::vector<Case>{{L"499", false}, {L"500", true}, {L"-500", true}, {L"-499", false}}) {
        const KvTestStepPtr step = makeStep(L"KvPullToDistanceStep", {{L"CoefExtensometerLimit", L"0.5"}});
        // One row more than the three shown without an active extensometer.
        EXPECT_EQ(step->rowCount(1), 4);
        step->doRunAction(m_status);
        takeSent();
        // Set after the step has started, so the trip comes from the reading at the sample and not
        // from the set-up. The count left by the case before is overwritten here.
        channels.channelAt(2)->atKey(ZendalDataGuid(L"ChannelCurrentCount"))->fromWideString(c.count);
        // Also the engine's call without a sample checks it.
        step->handleNotify(0, -1);
        EXPECT_EQ(step->m_failed, c.trips) << ::testing::PrintToString(std::wstring(c.count));
        if (c.trips) {
            EXPECT_EQ(step->m_errorText, L"At step #3 Exception, Extensometer Break");
            EXPECT_EQ(takeSent(), kEndMotion);
        }
    }
}

} // namespace

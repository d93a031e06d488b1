/*
 * Runs scripts of controller commands against an emulated stage on a fake clock and checks the
 * status words, final load and final distance. Each script becomes one test with its own fixture,
 * so no stage state passes from one script to the next. Steps run strictly in order, and a status
 * is compared right after its step, before the next one can alter it.
 */
#include "DemoStageFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Lies outside the range of status words, so a step can still demand a status of 0.
constexpr int kUnchecked = -1;

// One line of a command script: a command, a run of periods, or the window's "Break" button; the
// status word of the next sample is checked where one is given.
struct ScriptStep {
    enum class Kind { Command, RunFor, RunUntilChange, PressBreak };
    Kind m_kind;
    std::int32_t m_code{0};
    float m_d1{0};
    float m_d2{0};
    float m_d3{0};
    int m_periods{0};
    // Wider than the 32-bit status word, so that -1 can't be mistaken for a word with all bits
    // set.
    std::int64_t m_status{kUnchecked};
};

ScriptStep Command(std::int32_t code, float d1 = 0, float d2 = 0, float d3 = 0) {
    return {ScriptStep::Kind::Command, code, d1, d2, d3};
}
// The status comes first so that d1 and d2 can keep their defaults. The two zeros after d2 fill
// m_d3 and m_periods: the braces go by field order, so a new field in ScriptStep must not shift
// them.
ScriptStep CommandThenStatus(std::int64_t status, std::int32_t code, float d1 = 0, float d2 = 0) {
    return {ScriptStep::Kind::Command, code, d1, d2, 0, 0, status};
}
ScriptStep RunFor(int periods, std::int64_t status) {
    return {ScriptStep::Kind::RunFor, 0, 0, 0, 0, periods, status};
}
ScriptStep RunUntilChange(int periods, std::int64_t status) {
    return {ScriptStep::Kind::RunUntilChange, 0, 0, 0, 0, periods, status};
}
ScriptStep PressBreak() {
    return {ScriptStep::Kind::PressBreak};
}

struct Script {
    const char* m_name;
    std::vector<ScriptStep> m_steps;
    float m_load;     // l of the last sample
    float m_distance; // d of the last sample
};

// GoogleTest finds this through the namespace of Script and prints the name for a failing
// parameter instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Script& script) {
    return out << script.m_name;
}

// Slope 1 N/mm, noise 0, 50 ms periods: 600 mm/min moves 0.5 mm and 0.5 N per period.
const Script kScripts[] = {
    {"GotoLoadStopsAtTarget",
     {Command(1000), Command(1006, 100, 0, 600), RunUntilChange(300, 0x80), RunFor(20, 0x80)},
     100,
     100},
    {"GotoLoadAtCurrentLoadMovesDownAndStopsAtOnce",
     {Command(1006, 0, 0, 600), RunUntilChange(1, 0x40)},
     -0.0005f,
     -0.5f},
    {"GotoDistanceDown", {Command(1007, -5, 600), RunUntilChange(20, 0x100), RunFor(5, 0x100)}, -5, -5},
    {"GotoWorldDistanceAtTargetAnswersAtOnce",
     {CommandThenStatus(0x300, 1011, 0, 60), CommandThenStatus(0, 1001), Command(1011, 2, 600),
      RunUntilChange(10, 0x200)},
     2,
     2},
    {"BreakAfterPercentInTension",
     {Command(1016, 10), Command(1017, 50), Command(1005, 0, 600), RunFor(80, 0), PressBreak(),
      RunUntilChange(100, 0x800), RunFor(5, 0x800)},
     20,
     60},
    {"BreakAfterPercentInCompression",
     {Command(1016, -10), Command(1017, 50), Command(1005, 1, 600), RunFor(80, 0), PressBreak(),
      RunUntilChange(100, 0x800)},
     -20,
     -60},
    {"BreakAfterDrop",
     {Command(1016, 10), Command(1018, -15), Command(1005, 0, 600), RunFor(60, 0), PressBreak(),
      RunUntilChange(100, 0x1000)},
     15,
     45},
    {"NoBreakWithoutMinimumBreak",
     {Command(1017, 50), Command(1005, 0, 600), RunFor(80, 0), PressBreak(), RunFor(100, 0)},
     -10,
     90},
    {"GripBlocksFurtherPullButNotRelease",
     {Command(1040, 25), Command(1005, 0, 600), RunUntilChange(100, 0x10), Command(1005, 0, 600),
      RunFor(10, 0x10), Command(1005, 1, 600), RunFor(1, 0x10)},
     24.5f,
     24.5f},
    {"TeachFinishesAndPresetsDistance", {Command(1044, 5, 600, 10), RunUntilChange(100, 0x20)}, 5, 10},
    {"TeachWaitsForTestNumberZero", {Command(1023, 3), Command(1044, 5, 600, 10), RunFor(30, 0)}, 15, 15},
    {"HoldLoadKeepsLoadWhileDistanceMoves",
     {Command(1005, 0, 600), RunFor(10, 0), Command(1008), RunFor(10, 0)},
     5,
     10},
    {"StatusKeepsEarlierBitsUntilResetWatches",
     {Command(1006, 0, 0, 600), RunUntilChange(1, 0x40), Command(1011, -0.5f, 60), RunFor(1, 0x340),
      CommandThenStatus(0, 1001)},
     -0.0005f,
     -0.5f},
    {"LoadRateMoveAfterStop", {Command(1004), Command(1058, 10, 0, 10), RunUntilChange(40, 0x80)}, 10, 10},
};

} // namespace

class CommandScriptTest : public DemoStageFixture, public ::testing::WithParamInterface<Script> {};

// A script passes only if its statuses, both final values and the log all agree. The step number
// is counted from 1 and put in the messages, since all scripts share these checks.
TEST_P(CommandScriptTest, StatusWordsFollowTheScript) {
    const Script& script = GetParam();
    int line = 0;
    for (const ScriptStep& step : script.m_steps) {
        ++line;
        switch (step.m_kind) {
        case ScriptStep::Kind::Command:
            command(step.m_code, step.m_d1, step.m_d2, step.m_d3);
            break;
        // A run after a stop shows that the stage stays put: in GotoLoadStopsAtTarget, 20 more
        // periods at 0.5 mm would carry the distance from 100 to 110.
        case ScriptStep::Kind::RunFor:
            runPeriods(step.m_periods);
            break;
        // The period count is an upper limit here. GotoDistanceDown needs 10 periods for 5 mm and
        // is allowed 20.
        case ScriptStep::Kind::RunUntilChange: {
            EXPECT_GT(runUntilStatusChanges(step.m_periods), 0) << "no status change, line " << line;
            break;
        }
        // From here the load falls as the distance grows. In BreakAfterPercentInTension 80 periods
        // build up 40 N at 40 mm; a loss of 50 percent is reached 40 periods later, at 20 N and 60
        // mm.
        case ScriptStep::Kind::PressBreak:
            stage().breakSpecimen();
            break;
        }
        if (step.m_status != kUnchecked) {
            EXPECT_EQ(sample().m_s, step.m_status) << "line " << line;
        }
    }
    const StreamMessage last = sample();
    EXPECT_NEAR(last.m_l, script.m_load, 0.002) << "load";
    EXPECT_NEAR(last.m_d, script.m_distance, 0.002) << "distance";
    EXPECT_EQ(m_log.m_text.find("BUG"), std::string::npos) << m_log.m_text;
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so m_name
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Scripts, CommandScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.m_name); });

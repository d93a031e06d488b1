/*
 * Runs preset steps and output steps and compares the commands they send, as texts, with the
 * expected sequences. A case builds its step with makeStep, starts it with doRunAction and
 * collects the commands with takeSent, which hands over what was sent since the call before.
 * Preset cases first write an INI, because the mass channel and the TTL extensometer are switched
 * on there. Output cases first give the lines their types, because a step refuses a line that is
 * no output, and then also drive the step through testEvent.
 */
#include "Hardware.h"
#include "HardwareManager.h"
#include "MassChannelSetting.h"
#include "MotionStepsSupport.h"
#include "TtlExtensometerSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The stand's INI file as a case gives it, and a hardware manager without a stand for the mass channel.
class PresetStepTest : public MotionStepTest {
protected:
    void SetUp() override {
        MotionStepTest::SetUp();
        std::filesystem::create_directories(dataDir() + "/Settings");
        ini("");
    }
    void TearDown() override {
        ForgetMassChannelSetting();
        ForgetTtlExtensometerSetting();
        MotionStepTest::TearDown();
    }
    // Replaces the whole INI, then drops both remembered settings so that the next reader takes in
    // the new text. Without that, the later cases of a loop would still see the first one's mass
    // channel.
    void ini(const std::string& text) {
        writeDataFile("Settings/Vantrel.ini", text);
        ForgetMassChannelSetting();
        ForgetTtlExtensometerSetting();
    }

    HardwareManager m_hardware{SmartCountedPtr<Hardware>()};

private:
    // Declared after m_hardware and therefore destroyed before it, so the manager is still alive
    // when the seam lets go of its address.
    ZendalInstanceSeam<HardwareManager>::Scoped m_useHardware{&m_hardware};
};

// ---- The preset step ----

struct PresetCase {
    const char* name;
    const char* ini;
    Settings settings;
    // The commands before the end-of-motion group, which always follows.
    std::vector<std::wstring> sent;
    // The mass preset afterwards; 0 untouched.
    float mass;
};

class PresetRunTest : public PresetStepTest, public ::testing::WithParamInterface<PresetCase> {};

// The first call sends the whole sequence, leaves the step done and returns false; a second call
// must send nothing more.
TEST_P(PresetRunTest, SendsOneGroupAndFinishes) {
    const PresetCase& c = GetParam();
    ini(c.ini);
    const KvTestStepPtr step = makeStep(L"KvPresetStep", c.settings);
    EXPECT_FALSE(step->doRunAction(m_status));
    std::vector<std::wstring> expected = c.sent;
    expected.insert(expected.end(), kEndMotion.begin(), kEndMotion.end());
    EXPECT_EQ(takeSent(), expected);
    EXPECT_EQ(m_hardware.massPreset(), c.mass);
    EXPECT_TRUE(step->m_done);
    EXPECT_FALSE(step->m_failed);
    EXPECT_FALSE(step->doRunAction(m_status));
    EXPECT_TRUE(takeSent().empty());
}

// The order is datum, load, distance. kWatches comes along when a load or a distance is preset,
// not for a datum or a mass alone. A load of 0.0 counts as set and sends 1028(0,0,0), whereas an
// unset one sends nothing. DatumE sends 1056, or 1059 with the TTL extensometer enabled; no choice
// sends 1027(0,0,0), and an unknown choice sends no datum command but does not fail.
const PresetCase kPresetCases[] = {
    {"EveryValueDatumOne",
     "",
     {{L"CoefDatumChoice", L"Datum1"},
      {L"CoefPresetLoad", L"50"},
      {L"CoefPresetDistance", L"12.5"},
      {L"CoefPresetMass", L"2.5"}},
     {kBegin, kLimits, kWatches, L"1027(1,0,0)", L"1028(50,0,0)", L"1029(12.5,0,0)", kStepNo, kEnd},
     2.5f},
    {"NothingDatumZero", "", {}, {kBegin, kLimits, L"1027(0,0,0)", kStepNo, kEnd}, 0.0f},
    {"OnlyDistance",
     "",
     {{L"CoefPresetDistance", L"-3"}},
     {kBegin, kLimits, kWatches, L"1027(0,0,0)", L"1029(-3,0,0)", kStepNo, kEnd},
     0.0f},
    {"LoadZeroIsAValue",
     "",
     {{L"CoefPresetLoad", L"0.0"}},
     {kBegin, kLimits, kWatches, L"1027(0,0,0)", L"1028(0,0,0)", kStepNo, kEnd},
     0.0f},
    {"ExtensometerOne",
     "",
     {{L"CoefDatumChoice", L"DatumE"}, {L"CoefPresetLoad", L"5"}},
     {kBegin, kLimits, kWatches, L"1056(0,0,0)", L"1028(5,0,0)", kStepNo, kEnd},
     0.0f},
    {"ExtensometerTwoWithTtl",
     "[Hardware]\nTTLExtEnable=1\n",
     {{L"CoefDatumChoice", L"DatumE"}},
     {kBegin, kLimits, L"1059(0,0,0)", kStepNo, kEnd},
     0.0f},
    {"OnlyMassNeedsNoWatches",
     "",
     {{L"CoefPresetMass", L"7"}},
     {kBegin, kLimits, L"1027(0,0,0)", kStepNo, kEnd},
     7.0f},
    {"UnknownDatum", "", {{L"CoefDatumChoice", L"Datum9"}}, {kBegin, kLimits, kStepNo, kEnd}, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Steps, PresetRunTest, ::testing::ValuesIn(kPresetCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::wstring KeyOf(const KvCoefficientPtr& coefficient) {
    return coefficient ? coefficient->getCoefficientId().text() : L"-";
}

// Keys are the presets that have a value, in the order load, distance, mass. With the mass channel
// off there are 3 rows and a stored mass is no key: distance 1 with mass 2 gives
// CoefPresetDistance and then nothing. DatumE cuts that step to its datum row, which becomes the
// one key even with a load set; with the channel on, the 4 rows stay.
TEST_F(PresetStepTest, RowsAndKeysFollowTheMassChannel) {
    struct Case {
        const char* ini;
        Settings settings;
        std::int32_t rows;
        const wchar_t* key0;
        const wchar_t* key1;
    };
    const Case cases[] = {
        {"[MassChannel]\nEnabled=1\n",
         {{L"CoefPresetDistance", L"1"}, {L"CoefPresetMass", L"2"}},
         4,
         L"CoefPresetDistance",
         L"CoefPresetMass"},
        {"[MassChannel]\nEnabled=1\n", {{L"CoefDatumChoice", L"DatumE"}}, 4, L"-", L"-"},
        {"", {{L"CoefDatumChoice", L"DatumE"}, {L"CoefPresetLoad", L"1"}}, 1, L"CoefDatumChoice", L"-"},
        {"",
         {{L"CoefPresetLoad", L"1"}, {L"CoefPresetDistance", L"1"}},
         3,
         L"CoefPresetLoad",
         L"CoefPresetDistance"},
        {"", {{L"CoefPresetDistance", L"1"}, {L"CoefPresetMass", L"2"}}, 3, L"CoefPresetDistance", L"-"},
    };
    for (const Case& c : cases) {
        ini(c.ini);
        const KvTestStepPtr step = makeStep(L"KvPresetStep", c.settings);
        EXPECT_EQ(step->rowCount(0), c.rows) << c.ini;
        EXPECT_TRUE(step->coefficientAt(0, c.rows - 1, 0));
        EXPECT_FALSE(step->coefficientAt(0, c.rows, 0));
        EXPECT_EQ(KeyOf(step->keyCoefficient(0)), c.key0) << c.ini;
        EXPECT_EQ(KeyOf(step->keyCoefficient(1)), c.key1) << c.ini;
    }
}

TEST_F(PresetStepTest, AStepStoredWithoutTheMassPresetGainsIt) {
    const KvTestStepPtr step = makeStep(L"KvPresetStep", {{L"CoefPresetLoad", L"5"}});
    step->inputCoefficients().pop_back();
    EXPECT_THROW(step->doRunAction(m_status), BaseException);
    EXPECT_TRUE(takeSent().empty()) << "nothing sent before the missing preset shows";
    step->addMissingCoefficients();
    // The second call must change nothing: the size stays at 4 instead of growing to 5.
    step->addMissingCoefficients();
    ASSERT_EQ(step->inputCoefficients().size(), 4u);
    EXPECT_TRUE(step->findCoefficient(ZendalDataGuid(L"CoefPresetMass"))->isUndefined());
}

// ---- The output step ----

struct OutputCase {
    const char* name;
    const wchar_t* trigger;
    const wchar_t* line;
    const wchar_t* level;
    // What the step's run action sends, and what each test event sends on its own (always, failed run,
    // run out of tolerance, step error).
    std::vector<std::wstring> run;
    std::vector<std::wstring> events[4];
};

class OutputStepTest : public MotionStepTest, public ::testing::WithParamInterface<OutputCase> {};

const std::vector<std::wstring> kNone;
const std::vector<std::wstring> kLineFiveHigh{L"1036(2,1,0)"};

// The group an output step sends when run, with its line command between kStepNo and kEnd. An
// empty list leaves the other five commands, for a trigger that does not fire on a run or a step
// without line or level.
std::vector<std::wstring> RunGroup(std::initializer_list<const wchar_t*> output) {
    std::vector<std::wstring> group{kBegin, kWatches, kLimits, kStepNo};
    group.insert(group.end(), output.begin(), output.end());
    group.emplace_back(kEnd);
    return group;
}

TEST_P(OutputStepTest, SetsItsLineWhenItsTriggerFires) {
    const OutputCase& c = GetParam();
    setLineType(5, L"IOOutput");
    setLineType(10, L"IOOutput");
    const KvTestStepPtr step =
        makeStep(L"KvOutputStep",
                 {{L"CoefOutputTrigger", c.trigger}, {L"CoefOutputLine", c.line}, {L"CoefIOState", c.level}});
    EXPECT_FALSE(step->doRunAction(m_status));
    EXPECT_EQ(takeSent(), c.run);
    EXPECT_FALSE(step->m_failed);
    EXPECT_TRUE(step->m_done);
    // Raises one flag per pass, so a step that listens to the wrong event shows up. An event sends
    // the bare 1036 command without a group around it; no trigger in the table answers the fourth
    // flag.
    for (std::size_t flag = 0; flag < 4; ++flag) {
        step->testEvent(flag == 0, flag == 1, flag == 2, flag == 3);
        EXPECT_EQ(takeSent(), c.events[flag]) << "flag " << flag;
    }
    EXPECT_FALSE(step->m_failed);
}

// The controller's line number is here the input line's minus 3: 5 gives 2 and 10 gives 7. A line
// not chosen or an empty level suppresses the command yet is no error, so the step still ends done
// and not failed.
const OutputCase kOutputCases[] = {
    {"AlwaysHigh",
     L"TriggerAlways",
     L"InputLine5",
     L"OutputActiveHigh",
     RunGroup({L"1036(2,1,0)"}),
     {kLineFiveHigh, kNone, kNone, kNone}},
    {"AlwaysLow",
     L"TriggerAlways",
     L"InputLine5",
     L"OutputActiveLow",
     RunGroup({L"1036(2,0,0)"}),
     {{L"1036(2,0,0)"}, kNone, kNone, kNone}},
    {"LineTenIsControllerLineSeven",
     L"TriggerAlways",
     L"InputLine10",
     L"OutputActiveHigh",
     RunGroup({L"1036(7,1,0)"}),
     {{L"1036(7,1,0)"}, kNone, kNone, kNone}},
    {"OutOfTolerance",
     L"TriggerTolFail",
     L"InputLine5",
     L"OutputActiveHigh",
     RunGroup({}),
     {kNone, kNone, kLineFiveHigh, kNone}},
    {"FailedRun",
     L"TriggerTestFail",
     L"InputLine5",
     L"OutputActiveHigh",
     RunGroup({}),
     {kNone, kLineFiveHigh, kNone, kNone}},
    {"NoLineChosen",
     L"TriggerAlways",
     L"InputLineChooseOne",
     L"OutputActiveHigh",
     RunGroup({}),
     {kNone, kNone, kNone, kNone}},
    {"NoLevel", L"TriggerAlways", L"InputLine5", L"", RunGroup({}), {kNone, kNone, kNone, kNone}},
};

INSTANTIATE_TEST_SUITE_P(Steps, OutputStepTest, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers a line typed as input, a number that has no line, and a text without the InputLine
// prefix. The run fails before a single command goes out, kBegin included.
TEST_F(MotionStepTest, OutputStepRefusesALineThatIsNoOutput) {
    setLineType(4, L"IOInput");
    for (const wchar_t* line : {L"InputLine4", L"InputLine11", L"Output5"}) {
        const KvTestStepPtr step = makeStep(L"KvOutputStep", {{L"CoefOutputLine", line}});
        EXPECT_FALSE(step->doRunAction(m_status));
        EXPECT_TRUE(takeSent().empty());
        EXPECT_EQ(step->m_errorText, L"At step #3 Invalid Line No");
        // A test event fires silently.
        step->m_failed = false;
        step->testEvent(true, true, true, true);
        EXPECT_TRUE(takeSent().empty());
        EXPECT_FALSE(step->m_failed);
    }
}

TEST_F(MotionStepTest, OutputStepShowsItsLineByNameWithItsLevel) {
    const EnglishPhrases phrases{{L"InputLineChooseOne", L"Choose a line"},
                                 {L"OutputActiveHigh", L"high"},
                                 {L"TriggerAlways", L"Always"}};
    // Kept to be put back below, so that a later test does not meet "Clamp". The EXPECTs in
    // between do not leave the function, so the restore also runs after a mismatch.
    const std::wstring name = lines()->fieldText(ZendalDataGuid(L"InputLine5"));
    lines()->setFieldText(ZendalDataGuid(L"InputLine5"), L"Clamp");
    const KvTestStepPtr step = makeStep(L"KvOutputStep", {{L"CoefOutputLine", L"InputLine5"}});
    EXPECT_EQ(step->keyValueText(0), L"Always");
    EXPECT_EQ(step->keyValueText(1), L"Clamp (high)");
    lines()->setFieldText(ZendalDataGuid(L"InputLine5"), name);
    step->findCoefficient(ZendalDataGuid(L"CoefOutputLine"))->setValueText(L"InputLineChooseOne");
    EXPECT_EQ(step->keyValueText(1), L"Choose a line");
    EXPECT_EQ(step->rowCount(0), 3);
    EXPECT_EQ(KeyOf(step->coefficientAt(0, 2, 0)), L"CoefIOState");
    EXPECT_FALSE(step->keyCoefficient(2));
}

} // namespace

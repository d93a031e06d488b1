/*
 * Runs the functions that prepare the controller and compares the exact sequence of commands they
 * send. The fixture puts its own settings managers, hardware manager and recording controller in
 * place through ZendalInstanceSeam, so these free functions read the tables a test fills and their
 * output lands in one list. A test fills the tables or the load cell's chip, calls one function
 * and compares the list, clearing it first where earlier events could be in it.
 */
#include "../settings/app/SettingsFileFixture.h"

#include "ControllerCommandSink.h"
#include "ControllerPreparation.h"
#include "ExtensometerCorrectionsManager.h"
#include "HardwareManager.h"
#include "InputLineSettingsManager.h"
#include "LECSettingsManager.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "MotionManager.h"
#include "TedsChips.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Sent = ControllerCommandSink::SentCommand;
// A chip channel selection among the commands: {kSelect, channel}.
constexpr std::int32_t kSelect = -1;

// The commands and the chip selections, in the order they happened.
class RecordingController : public ControllerCommandSink, public TedsChannelSelection {
public:
    void send(std::int32_t code, float data1, float data2, float data3) override {
        m_events.push_back({code, data1, data2, data3});
    }
    // The channel goes into the first data field, so a selection compares like any command:
    // channel 1 is {kSelect, 1}.
    void select(std::uint8_t channel) override { m_events.push_back({kSelect, static_cast<float>(channel)}); }
    std::vector<Sent> m_events;
};

// A stand with a board: the chip selections reach it.
class BoardStand : public Hardware {};

// Stand settings of their own, a recording controller and an emulated stand unless a board is fitted.
class ControllerPreparationTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        // The chips and the identified flag are not members of the fixture, so a cell connected by
        // an earlier test in the same process would otherwise still be there.
        ResetTedsChips();
        SetLoadCellIdentifiedFlag(false);
    }
    void TearDown() override {
        SetLoadCellIdentifiedFlag(false);
        ResetTedsChips();
        SettingsFileTest::TearDown();
    }

    void fitBoard() { m_hardware.setHardware(SmartCountedPtr<Hardware>(new BoardStand)); }

    // Lines 4 and 7 drive outputs (4 wakes high), 5 is an input; the corrections all on but the
    // extensometer's; pinch 25 N, grip -40 N.
    void setStandTable() {
        const auto lines = m_lines.at(0);
        lines->setFieldText(L"IOType4", L"IOOutput");
        lines->setFieldText(L"IOWakeup4", L"IOWakeupHigh");
        lines->setFieldText(L"IOType5", L"IOInput");
        lines->setFieldText(L"IOWakeup5", L"IOWakeupHigh");
        lines->setFieldText(L"IOType7", L"IOOutput");
        setCorrections(L"Yes", L"Yes", L"1000");
        m_lec.at(0)->setFieldText(L"EnabledFlagCellCalibrations", L"Yes");
        m_loads.at(0)->setFieldText(L"PinchLoad", L"25");
        m_loads.at(0)->setFieldText(L"GripLoad", L"-40");
    }
    void setCorrections(const wchar_t* lec, const wchar_t* deflection, const wchar_t* force) {
        const auto record = m_lec.at(0);
        record->setFieldText(L"EnabledFlagLEC", lec);
        record->setFieldText(L"DistanceLECStandard", L"100");
        record->setFieldText(L"DistanceLECObserved", L"99.5");
        record->setFieldText(L"EnabledFlagDeflection", deflection);
        record->setFieldText(L"DeflectionDistance", L"0.2");
        record->setFieldText(L"DeflectionForce", force);
    }
    // The load cell's chip reports `model`; the frame capacity is then `frameCapacity`.
    static void connectLoadCell(std::uint8_t model, float frameCapacity) {
        TedsTwoPages pages{};
        // The model number is split over two bytes: its low two bits become the top bits of byte 2
        // and the rest goes into byte 3. Model 63 gives 0xC0 and 15, model 44 gives 0 and 11.
        pages[2] = static_cast<std::uint8_t>((model & 3) << 6);
        pages[3] = static_cast<std::uint8_t>(model >> 2);
        DecodeBasicTeds(pages, 0);
        SetFrameCapacity(frameCapacity);
    }

    const std::vector<Sent>& sent() const { return m_controller.m_events; }

    LoadsManager m_loads;
    MotionManager m_motion;
    InputLineSettingsManager m_lines;
    LECSettingsManager m_lec;
    ExtensometerCorrectionsManager m_extensometer;
    // Starts without hardware, which is the emulated stand, until fitBoard() is called.
    HardwareManager m_hardware{SmartCountedPtr<Hardware>()};
    RecordingController m_controller;

private:
    // These scopes must stay below the objects they point to. Members are destroyed in reverse
    // order, so each scope ends while its manager still exists.
    ZendalInstanceSeam<LoadsManager>::Scoped m_useLoads{&m_loads};
    ZendalInstanceSeam<MotionManager>::Scoped m_useMotion{&m_motion};
    ZendalInstanceSeam<InputLineSettingsManager>::Scoped m_useLines{&m_lines};
    ZendalInstanceSeam<LECSettingsManager>::Scoped m_useLec{&m_lec};
    ZendalInstanceSeam<ExtensometerCorrectionsManager>::Scoped m_useExtensometer{&m_extensometer};
    ZendalInstanceSeam<HardwareManager>::Scoped m_useHardware{&m_hardware};
    ZendalInstanceSeam<ControllerCommandSink>::Scoped m_useSink{&m_controller};
    // The same object as the command sink, so selections and commands share one list and their
    // relative order can be checked.
    ZendalInstanceSeam<TedsChannelSelection>::Scoped m_useSelection{&m_controller};
};

// Standard over observed distance from setCorrections(), divided as doubles and then narrowed to
// float: 100 / 99.5 is about 1.005.
const float kLecFactor = static_cast<float>(100 / 99.5);
// Deflection distance over deflection force: 0.2 / 1000 = 0.0002.
const float kDeflection = static_cast<float>(0.2 / 1000);

// The corrections of the stand table; each 1050 right after its chip's selection on a board.
std::vector<Sent> Corrections(bool board) {
    std::vector<Sent> commands{{1048, kLecFactor}, {1049, kDeflection}};
    if (board)
        commands.push_back({kSelect, 1});
    // The argument of 1050 is an on/off flag, not a channel. This first one is the extensometer's,
    // which the stand table leaves off.
    commands.push_back({1050, 0});
    if (board)
        commands.push_back({kSelect, 0});
    // The second 1050 is for the load cell's calibration, which the stand table switches on, with
    // channel 0 selected.
    commands.push_back({1050, 1});
    return commands;
}

// 1035, 1034 and 1040 of the stand table.
std::vector<Sent> LoadLimits() {
    // The pinch load is stored as 25 and sent as -25, while the grip load is stored as -40 and
    // keeps its sign. The stand table sets no field for the 100 of 1035, so that is the value of
    // untouched settings.
    return {{1035, 100}, {1034, -25}, {1040, -40}};
}

// 1037 for lines 3 to 10: 4 and 7 are outputs.
std::vector<Sent> LineTypes() {
    return {{1037, 0, 0}, {1037, 1, 1}, {1037, 2, 0}, {1037, 3, 0},
            {1037, 4, 1}, {1037, 5, 0}, {1037, 6, 0}, {1037, 7, 0}};
}

std::vector<Sent> Joined(std::initializer_list<std::vector<Sent>> parts) {
    std::vector<Sent> all;
    for (const std::vector<Sent>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST_F(ControllerPreparationTest, InitialisationSendsTheWholeSetUpInOrder) {
    // The emulated stand has to come first, as nothing takes a board off again within the test.
    // The board adds only the two selections in Corrections().
    for (const bool board : {false, true}) {
        SCOPED_TRACE(board ? "board" : "emulated stand");
        if (board)
            fitBoard();
        setStandTable();
        // Called with 5 so that the zero expected at the end is the work of InitializeController()
        // and not just the starting value.
        m_hardware.zeroMass(5.0f);
        // Without this the second round would still hold the commands of the first.
        m_controller.m_events.clear();
        InitializeController();
        const std::vector<Sent> expected = Joined({
            {{1033, 3},
             {1004},
             {1021},
             {1047},
             {1010, 20},
             {1000},
             {1001},
             {1002},
             {1023, 0},
             {1024, 0},
             {1052, 1}},
            Corrections(board),
            {{1025}, {1026}, {1056}, {1059}, {1027, 0}},
            LoadLimits(),
            {{1051, 1524}},
            LineTypes(),
            {{1036, 1, 1}, {1036, 4, 0}, {1031, 0, 0, 0}, {1022}},
        });
        EXPECT_EQ(sent(), expected);
        EXPECT_EQ(m_hardware.massPreset(), 0.0f) << "the mass channel is zeroed";
    }
}

TEST_F(ControllerPreparationTest, TheHeartbeatIntervalComesFromTheIniFile) {
    // The test above writes no such entry and expects 3 in 1033, so 1.5 can only come from this
    // file.
    writeDataFile("Settings/Vantrel.ini", "[Controller]\nMinHeartBeatInterval=1.5\n");
    InitializeController();
    // front() on an empty vector is undefined, so the test has to end here if nothing was sent.
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().front(), (Sent{1033, 1.5f}));
}

TEST_F(ControllerPreparationTest, TheStandSettingsGroupResendsCorrectionsLimitsAndLineTypes) {
    fitBoard();
    setStandTable();
    ResendStandSettings();
    // 1021 opens the group and 1022 closes it. Unlike the full initialisation, the resend carries
    // no 1036 wake levels.
    EXPECT_EQ(sent(), Joined({{{1021}}, Corrections(true), LoadLimits(), LineTypes(), {{1022}}}));
}

TEST_F(ControllerPreparationTest, CorrectionsSendNeutralValuesWhenSwitchedOff) {
    struct Case {
        const wchar_t* lec;
        const wchar_t* deflection;
        const wchar_t* force;
        float lecSent;
        float deflectionSent;
    };
    // The flag text must match exactly: lower-case "yes" counts as off and gives the neutral
    // factor 1. The last row has a deflection force of 0, where 0 is sent instead of a quotient.
    const Case cases[] = {
        {L"Yes", L"Yes", L"1000", kLecFactor, kDeflection},
        {L"No", L"Yes", L"1000", 1.0f, kDeflection},
        {L"yes", L"No", L"1000", 1.0f, 0.0f},
        {L"Yes", L"Yes", L"0", kLecFactor, 0.0f},
    };
    for (const Case& c : cases) {
        setCorrections(c.lec, c.deflection, c.force);
        // The reverse of the stand table: the extensometer is on and the cell calibrations are not
        // set, so the two 1050 commands carry 1 and then 0. With no board fitted, no selection
        // comes between them.
        m_extensometer.at(0)->setFieldText(L"EnabledFlagExtensometer", L"Yes");
        m_controller.m_events.clear();
        ConfigureLoadCellCorrections();
        EXPECT_EQ(sent(),
                  (std::vector<Sent>{{1048, c.lecSent}, {1049, c.deflectionSent}, {1050, 1}, {1050, 0}}))
            << c.lec << " " << c.deflection << " " << c.force;
    }
}

TEST_F(ControllerPreparationTest, StageLoadLimitsFollowTheIdentifiedLoadCell) {
    struct Case {
        const char* name;
        std::uint8_t model;
        float frameCapacity;
        std::vector<Sent> sent;
        const wchar_t* storedCapacity;
        const wchar_t* currentCell;
        double capacity;
    };
    // A 50000 N frame is raised to 52000, sent as 1039 and stored, while a 10000 N frame is stored
    // unchanged. 1019 follows the cell and not the frame: 50000 N gives 2.5 and 1000 N gives 0.05,
    // the same ratio in both rows.
    const Case cases[] = {
        {"50000 N frame",
         63,
         50000.0f,
         {{1021}, {1039, 52000}, {1019, 2.5f}, {1022}},
         L"52000.000000000000",
         L"PanCell50000N",
         50000.0},
        {"other frame",
         44,
         10000.0f,
         {{1021}, {1019, 0.05f}, {1022}},
         L"10000.000000000000",
         L"CanCell1000N",
         1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectLoadCell(c.model, c.frameCapacity);
        m_controller.m_events.clear();
        SendStageLoadLimits();
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(m_loads.at(0)->fieldText(L"FrameCapacity"), c.storedCapacity);
        EXPECT_EQ(m_loads.at(0)->fieldText(L"CurLoadCell"), c.currentCell);
        EXPECT_TRUE(LoadCellIdentifiedFlag());
        EXPECT_EQ(SelectedLoadCellCapacity(), c.capacity);
    }
    // The raised capacity no longer equals the old one: no second 1039.
    connectLoadCell(63, 50000.0f);
    // This call raises 50000 to 52000 and its commands are thrown away. The next call starts from
    // the raised value and is the one compared.
    SendStageLoadLimits();
    m_controller.m_events.clear();
    SendStageLoadLimits();
    EXPECT_EQ(sent(), (std::vector<Sent>{{1021}, {1019, 2.5f}, {1022}}));
}

TEST_F(ControllerPreparationTest, NoCellOrAnUnknownModelSendsNoStageLimits) {
    // Model 0 leaves the chip pages all zero, while 99 is a number that matches no known cell. The
    // list is not cleared between them, since neither may add anything.
    for (const std::uint8_t model : {0, 99}) {
        connectLoadCell(model, 50000.0f);
        SendStageLoadLimits();
        EXPECT_TRUE(sent().empty()) << int(model);
        EXPECT_FALSE(LoadCellIdentifiedFlag()) << int(model);
        // This is the untouched default text; a stored capacity would have twelve decimals.
        EXPECT_EQ(m_loads.at(0)->fieldText(L"FrameCapacity"), L"0.0") << int(model);
    }
}

TEST_F(ControllerPreparationTest, TheSingleCommandsCarryTheirFixedArguments) {
    // Press and release share code 1031 and differ only in the first argument, 1 for pressed.
    const std::pair<std::function<void()>, Sent> cases[] = {
        {ResetController, {1000}},
        {ClearWatchdogError, {1047}},
        {PressElevatorButton, {1031, 1.0f}},
        {ReleaseElevatorButton, {1031}},
    };
    for (const auto& [operation, expected] : cases) {
        m_controller.m_events.clear();
        operation();
        // Comparing the whole list also rules out extra commands around the single one, such as
        // 1021 and 1022.
        EXPECT_EQ(sent(), std::vector<Sent>{expected}) << expected.m_code;
    }
}

/*
 * Follows the controller settings from the stand's model through VNT.ini to the board and back.
 * The model picks the section name and the defaults, the file may override them,
 * ConfigureController sends the result as datagrams, and SaveControllerSettings writes it out
 * again. The first test takes one model through the whole path from an empty file; the second
 * takes a table of models and files and looks at the values that were loaded.
 */
#include "BoardStandFixture.h"
#include "ControllerSettingsFile.h"
#include "IniSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ControllerSettingsFileTest = BoardStandFixture;

// A key that is absent reads as "(missing)", which sets it apart from a key stored with an empty
// value.
std::wstring Vnt(const wchar_t* section, const wchar_t* key) {
    return ReadIniString(ControllerSettingsFile::kFileName, section, key, L"(missing)");
}

} // namespace

TEST_F(ControllerSettingsFileTest, AnEmptyFileOfATwb330GetsTheModelsValuesInOrderAndAWholeSectionBack) {
    setStandModel(12);
    writeDataFile("Settings/VNT.ini", "");
    ASSERT_TRUE(open());
    ConfigureController();
    SaveControllerSettings();

    // PID, velocity, acceleration, continuation, following limit, PWM, joystick, time, hold force; the
    // force-rate settings need a firmware that this board's is not, and the library says so.
    EXPECT_EQ(typesAmong({40, 39, 60, 41, 57, 72, 54, 74, 77}),
              (std::vector<std::uint8_t>{40, 39, 60, 41, 57, 72, 54, 74, 77}));
    EXPECT_TRUE(m_boardLog.contains("VntAxis_CNCConfigureForceRateSettings needs a firmware with force rate\n"));
    // Has to be an ASSERT, as the next check indexes the first payload.
    ASSERT_EQ(payloads(40).size(), 1u);
    // Proportional, integral, derivative and integral limit, as the board takes them.
    EXPECT_EQ(payloads(40)[0], TestBytes().u8(0).beFloat(250).beFloat(5).beFloat(0).beFloat(200).bytes());
    EXPECT_EQ(payloads(39)[0], TestBytes().u8(0).beFloat(17).bytes());
    EXPECT_EQ(payloads(54)[0], TestBytes().u8(0).be16(65520).be16(36608).be16(208).u8(0).beFloat(0.1f).bytes());
    EXPECT_EQ(payloads(77)[0], TestBytes().u8(0).beFloat(50).beFloat(1).u8(10).beFloat(0).bytes());

    // The text form differs by setting: the factor and the velocity carry six decimals, while 0.1,
    // 0.3 and the whole numbers are stored in short form.
    EXPECT_EQ(Vnt(L"TWB-330", L"Proportional Factor"), L"250.000000");
    EXPECT_EQ(Vnt(L"TWB-330", L"Max Velocity"), L"17.000000");
    EXPECT_EQ(Vnt(L"TWB-330", L"Joystick Deadband"), L"0.1");
    EXPECT_EQ(Vnt(L"TWB-330", L"Joystick Max"), L"65520");
    EXPECT_EQ(Vnt(L"TWB-330", L"PWM Per Newton"), L"0.3");
    EXPECT_EQ(Vnt(L"TWB-330", L"Hold Force Average Points(1-50)"), L"10");
    // The setting that the firmware does not support is left out of the saved section as well.
    EXPECT_EQ(Vnt(L"TWB-330", L"ForceRatePercentLoadCell"), L"(missing)");
    // The thread delay lives in the shared CNC section, not in the model's own.
    EXPECT_EQ(Vnt(L"CNC", L"Thread Delay"), L"15");
    EXPECT_EQ(m_log.count("VNT.ini section name [TWB-330]\n"), 1u);
    EXPECT_EQ(m_log.count("Proportional Factor 250\n"), 1u);
    EXPECT_EQ(m_log.count("Continuation Zone 0.005\n"), 1u);
    EXPECT_EQ(m_log.count("vnt_ini_section_name=TWB-330\n"), 1u);
    EXPECT_EQ(m_log.count("loc_board_type=3\n"), 1u);
}

TEST_F(ControllerSettingsFileTest, StoredValuesWinOverModelDefaultsAndBadOnesKeepTheDefault) {
    struct Case {
        std::uint8_t model;
        const char* file;
        const wchar_t* section;
        ControllerSettingsFile::Key key;
        double value;
    };
    using K = ControllerSettingsFile::Key;
    // Values are compared exactly, so the default velocity is given as 12.7f: widened to double it
    // is about 12.6999998, and a plain 12.7 would not match. Model 200 uses the section CNCAxis0.
    // The rejected texts cover a number that is too large (70000 where 65520 stays), a negative
    // flag, a word and nan.
    const Case cases[] = {
        {6, "[HVK-50K]\nMax Velocity=20\n", L"HVK-50K", K::kMaxVelocity, 20.0},
        {6, "", L"HVK-50K", K::kMaxVelocity, 12.7f},
        {6, "", L"HVK-50K", K::kProportional, 30.0},
        {0, "", L"TWX-500", K::kIntegralLimit, 4000.0},
        {200, "", L"CNCAxis0", K::kIntegralLimit, 1500.0},
        {200, "[CNCAxis0]\nJoystick Max=70000\n", L"CNCAxis0", K::kJoystickMax, 65520.0},
        {200, "[CNCAxis0]\nJoystick Reversed=-1\n", L"CNCAxis0", K::kJoystickReversed, 0.0},
        {12, "[TWB-330]\nProportional Factor=fast\n", L"TWB-330", K::kProportional, 250.0},
        {200, "[CNCAxis0]\nAcceleration=nan\n", L"CNCAxis0", K::kAcceleration, 100.0},
        {200, "[CNC]\nThread Delay=7\n", L"CNCAxis0", K::kThreadDelay, 7.0},
    };
    ASSERT_TRUE(open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        setStandModel(c.model);
        // Each round replaces the whole file, so what the previous round saved cannot leak into
        // this one.
        writeDataFile("Settings/VNT.ini", c.file);
        ConfigureController();
        EXPECT_EQ(ControllerSettingsFile::Values()[c.key], c.value);
        SaveControllerSettings();
        // Saving fills in the rest of the section, even where the file named a single key or none.
        EXPECT_NE(Vnt(c.section, L"Proportional Factor"), L"(missing)");
    }
    EXPECT_EQ(m_log.count("VNT.ini [CNCAxis0] Joystick Max \"70000\" is not a value of its kind; the default "
                          "65520 stays\n"),
              1u);
    EXPECT_EQ(m_log.count("Proportional Factor \"fast\""), 1u);
}

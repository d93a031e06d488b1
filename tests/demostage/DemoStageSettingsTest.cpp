/*
 * Checks how DemoStageSettings::read() treats its INI file when the file is missing, incomplete or
 * holds text that is no number. Reading also writes: absent keys are added with their defaults,
 * while text already there stays. The tests therefore look at both the values returned and the
 * file left behind.
 */
#include "DemoStageSettings.h"
#include "IniSettings.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// The file's non-blank lines, line ends and blanks around them dropped.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the \r of a CRLF line end in place, so it is trimmed with the blanks. A
        // line of blanks alone must be skipped before substr, which throws on a start of npos.
        const std::size_t begin = line.find_first_not_of(" \t\r");
        if (begin == std::string::npos)
            continue;
        lines.push_back(line.substr(begin, line.find_last_not_of(" \t\r") - begin + 1));
    }
    return lines;
}

} // namespace

using DemoStageSettingsTest = TempDataFolder;

// The file is compared as text, so the order of the keys and spellings such as 1.0 and 30.0 count,
// not just the numbers.
TEST_F(DemoStageSettingsTest, MissingFileIsRecreatedWithEveryKeyInOrder) {
    const DemoStageSettings settings = DemoStageSettings::read();
    const std::vector<std::string> expected = {
        "[ControllerEmulator]", "MaxLoad=250",       "MinDistance=-200", "MaxDistance=0", "MinVelocity=-254",
        "MaxVelocity=254",      "PercentNoise=0.01", "[Data]",           "Slope=1.0",     "Break=30.0",
    };
    EXPECT_EQ(Lines(readDataFile("Settings/DemoStage.ini")), expected);
    EXPECT_FLOAT_EQ(settings.m_maxLoad, 250);
    EXPECT_FLOAT_EQ(settings.m_minDistance, -200);
    EXPECT_FLOAT_EQ(settings.m_maxDistance, 0);
    EXPECT_FLOAT_EQ(settings.m_minVelocity, -254);
    EXPECT_FLOAT_EQ(settings.m_maxVelocity, 254);
    EXPECT_FLOAT_EQ(settings.m_percentNoise, 0.01f);
    EXPECT_FLOAT_EQ(settings.m_slope, 1);
    EXPECT_FLOAT_EQ(settings.m_break, 30);
}

// Slope has no leading number and falls back to 1, yet the file still says steep afterwards. Break
// skips its blanks, gives 12.5 and ignores the mm.
TEST_F(DemoStageSettingsTest, TextThatIsNotANumberGivesTheDefaultAndIsKept) {
    writeDataFile("Settings/DemoStage.ini", "[Data]\r\nSlope=steep\r\nBreak=  12.5mm\r\n");
    const DemoStageSettings settings = DemoStageSettings::read();
    EXPECT_FLOAT_EQ(settings.m_slope, 1);
    EXPECT_FLOAT_EQ(settings.m_break, 12.5f) << "a leading number counts, as a C scan reads it";
    EXPECT_EQ(ReadIniString(DemoStageSettings::kFileName, L"Data", L"Slope", L""), L"steep");
    EXPECT_EQ(ReadIniString(DemoStageSettings::kFileName, L"ControllerEmulator", L"MaxVelocity", L""), L"254")
        << "missing keys are added";
}

TEST_F(DemoStageSettingsTest, NumbersReadTheSameUnderAnyLocale) {
    writeDataFile("Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0.25\n");
    // A German locale uses a decimal comma, so a locale-bound scan would stop at the point and
    // read 0.25 as 0. The call answers null where that locale isn't installed, and then there is
    // nothing to undo.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const DemoStageSettings settings = DemoStageSettings::read();
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
    // Checked after the locale is set back, since the setting holds for the whole process and
    // would reach later tests.
    EXPECT_FLOAT_EQ(settings.m_percentNoise, 0.25f);
}

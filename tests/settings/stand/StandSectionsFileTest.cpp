/*
 * Fills two settings managers by field name, saves both to one settings file and checks the
 * sections in its text. New managers then load that file and are asked for the values they read.
 * Saving them again must give the same bytes, so nothing may be lost, added or reordered between a
 * save and a load.
 */
#include "../app/RecordFieldTable.h"
#include "../app/SettingsFileFixture.h"

#include "InputLineSettingsManager.h"
#include "LECSettingsManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using StandSectionsFile = SettingsFileTest;

TEST_F(StandSectionsFile, InputLinesAndCorrectionsSaveLoadAndSaveAgainByteForByte) {
    {
        // The block ends the life of this pair, so the managers of the same names below start as
        // new objects.
        InputLineSettingsManager lines;
        LECSettingsManager lec;
        lines.at(0)->setFieldText(L"IOType4", L"IOOutput");
        lines.at(0)->setFieldText(L"IOWakeup4", L"IOWakeupHigh");
        // The characters <, > and & have a meaning in the file's markup, so this text must be
        // escaped on saving and restored on loading.
        lines.at(0)->setFieldText(L"InputLine4", L"clamp <A> & B");
        lines.at(0)->setFieldText(L"VSLine9", L"note");
        lines.at(0)->setFieldText(L"InputLine10", L"");
        lec.at(0)->setFieldText(L"EnabledFlagLEC", L"Yes");
        lec.at(0)->setFieldText(L"DistanceLECStandard", L"100.000000000000");
        lec.at(0)->setFieldText(L"DistanceLECObserved", L"99.500000000000");
        lec.at(0)->setFieldText(L"LoadCellSerialNumber", L"-17");
        ASSERT_TRUE(Save(lines, lec));
    }
    // Taken now because the second save writes the file again.
    const std::string first = settingsFileBytes();
    const std::wstring text = settingsFileText();
    const std::wstring lineSection = SavedSection(text, L"inputLineSettingsManager");
    ASSERT_FALSE(lineSection.empty());
    EXPECT_NE(lineSection.find(L"<inputLineSettings>"), std::wstring::npos);
    EXPECT_NE(lineSection.find(L"<VSLine9>"), std::wstring::npos);
    EXPECT_EQ(lineSection.find(L"VSLine10"), std::wstring::npos);
    EXPECT_NE(SavedSection(text, L"lecSettingsManager").find(L"<lecSettings>"), std::wstring::npos);
    EXPECT_LT(text.find(L"<inputLineSettingsManager>"), text.find(L"<lecSettingsManager>"));

    InputLineSettingsManager lines;
    LECSettingsManager lec;
    ASSERT_TRUE(Load(lines, lec));
    EXPECT_TRUE(lines.isOutputLine(4));
    EXPECT_EQ(lines.at(0)->fieldText(L"InputLine4"), L"clamp <A> & B");
    EXPECT_FALSE(lines.isUsableLine(10));
    // The standard distance divided by the observed one: 100 / 99.5 = 1.0050251.
    EXPECT_NEAR(lec.lecFactor(), 1.005025, 1e-6);
    ASSERT_TRUE(Save(lines, lec));
    EXPECT_EQ(settingsFileBytes(), first);
}

} // namespace

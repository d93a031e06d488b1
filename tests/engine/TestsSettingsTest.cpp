/*
 * Pins down the tests settings: one record with its default fields, the noise threshold worked out
 * from it, and what survives a trip through the settings file. The fixture extends the settings
 * file fixture with a LoadsManager behind the instance seam, so a test can change the load cell
 * that noiseThreshold() depends on. The tests of incomplete sections write the file by hand before
 * loading it.
 */
#include "../settings/app/RecordFieldTable.h"
#include "../settings/app/SettingsFileFixture.h"

#include "ControllerPreparation.h"
#include "LoadsManager.h"
#include "TestsSettingsManager.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fourth column of the two rows that hold Yes or No.
const std::wstring kYesNo = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

class TestsSettingsTest : public SettingsFileTest {
protected:
    // The flag is set through a free function and outlives the fixture; left true, it could change
    // the threshold that a later test expects to be 0.1.
    void TearDown() override {
        SetLoadCellIdentifiedFlag(false);
        SettingsFileTest::TearDown();
    }

    LoadsManager m_loads;

private:
    // Declared after m_loads, whose address it takes, and so destroyed before it.
    ZendalInstanceSeam<LoadsManager>::Scoped m_useLoads{&m_loads};
};

} // namespace

TEST_F(TestsSettingsTest, AFreshRecordHoldsTheTwentyFieldsInOrder) {
    TestsSettingsManager settings;
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.at(0)->recordKey(), ZendalDataGuid(L"TestsSettings-zodi"));
    // The whole vector is compared, so an added, missing or moved field fails just as a changed
    // default does.
    const std::vector<FieldRow> expected = {
        {L"cId", L"TestsSettings-zodi", 0, L"", 500, 2},
        {L"AllowLockedTestsEdited", L"No", 5, kYesNo, 500, 2},
        {L"AllowRunsDelete", L"Yes", 0, kYesNo, 500, 2},
        {L"TestNamePrefix-zodi", L"T", 16, L"", 10, 0},
        {L"NextTestNo-zodi", L"1", 1, L"", 6, 8},
        {L"NoiseThreshold", L"0.005", 1, L"", 6, 13},
        {L"GraphDisplayDensity", L"500", 0, L"", 6, 8},
        {L"SortRecentsList", L"RecentsByName", 5, L"ListIdRecentTests", 500, 2},
        {L"SectionExpandedName", L"1", 0, L"", 500, 2},
        {L"SectionExpandedSize", L"0", 0, L"", 500, 2},
        {L"SectionExpandedWhere", L"1", 0, L"", 500, 2},
        {L"SectionExpandedColor", L"1", 0, L"", 500, 2},
        {L"SectionExpandedAlgorithm", L"1", 0, L"", 500, 2},
        {L"SectionExpandedScope", L"1", 0, L"", 500, 2},
        {L"SectionExpandedWindow", L"1", 0, L"", 500, 2},
        {L"SectionExpandedTolerance", L"0", 0, L"", 500, 2},
        {L"SectionExpandedFormat", L"0", 0, L"", 500, 2},
        {L"SectionExpandedTitle", L"1", 0, L"", 500, 2},
        {L"SectionExpandedDivider", L"1", 0, L"", 500, 2},
        {L"SectionExpandedTabs", L"1", 0, L"", 500, 2},
    };
    EXPECT_EQ(FieldRows(*settings.at(0)), expected);
}

TEST_F(TestsSettingsTest, TheNoiseThresholdIsAShareOfTheIdentifiedCellsCapacity) {
    struct Case {
        bool identified;
        const wchar_t* cell;
        const wchar_t* percent;
        double newtons;
    };
    // The field is a percentage of the cell's capacity: 500 * 0.005 / 100 = 0.025, and 50000 *
    // 0.005 / 100 = 2.5. A decimal comma reads like a point, and 0 gives a threshold of zero. With
    // no identified cell, or an unknown or empty cell name, the result is 0.1 whatever the
    // percentage.
    const Case cases[] = {
        {true, L"Cell500N", L"0.005", 0.025}, {true, L"PanCell50000N", L"0.005", 2.5},
        {true, L"Cell500N", L"0,01", 0.05},   {true, L"Cell500N", L"0", 0.0},
        {false, L"Cell500N", L"0.005", 0.1},  {false, L"Cell500N", L"1", 0.1},
        {true, L"NoSuchCell", L"0.005", 0.1}, {true, L"", L"0.005", 0.1},
    };
    TestsSettingsManager settings;
    // One manager serves all the cases, so a threshold cached from an earlier call would fail a
    // later one.
    for (const Case& c : cases) {
        SetLoadCellIdentifiedFlag(c.identified);
        m_loads.at(0)->setFieldText(L"CurLoadCell", c.cell);
        settings.at(0)->setFieldText(L"NoiseThreshold", c.percent);
        EXPECT_DOUBLE_EQ(settings.noiseThreshold(), c.newtons)
            << c.identified << " " << c.cell << " " << c.percent;
    }
}

TEST_F(TestsSettingsTest, TheSectionSavesLoadsAndSavesAgainByteForByte) {
    {
        TestsSettingsManager settings;
        const auto record = settings.at(0);
        record->setFieldText(L"AllowLockedTestsEdited", L"Yes");
        record->setFieldText(L"SortRecentsList", L"RecentsByDate");
        // Characters with a meaning in markup, which have to come back from the file unchanged.
        record->setFieldText(L"TestNamePrefix-zodi", L"Peel <A> & B");
        record->setFieldText(L"NextTestNo-zodi", L"42");
        record->setFieldText(L"SectionExpandedTolerance", L"1");
        ASSERT_TRUE(Save(settings));
    }
    // Taken now, because the second Save below rewrites the file.
    const std::string first = settingsFileBytes();
    const std::wstring section = SavedSection(settingsFileText(), L"testsSettingsManager");
    EXPECT_NE(section.find(L"<moduleVersion>3</moduleVersion>"), std::wstring::npos)
        << section.substr(0, 200);
    EXPECT_NE(section.find(L"<testsSettings>"), std::wstring::npos);

    TestsSettingsManager settings;
    // Differs from both the default 1 and the saved 42, so reading 42 afterwards shows that Load
    // replaced it.
    settings.at(0)->setFieldText(L"NextTestNo-zodi", L"7");
    ASSERT_TRUE(Load(settings));
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.at(0)->fieldText(L"TestNamePrefix-zodi"), L"Peel <A> & B");
    EXPECT_EQ(settings.at(0)->fieldText(L"NextTestNo-zodi"), L"42");
    EXPECT_EQ(settings.at(0)->fieldText(L"SortRecentsList"), L"RecentsByDate");
    ASSERT_TRUE(Save(settings));
    EXPECT_EQ(settingsFileBytes(), first);
}

TEST_F(TestsSettingsTest, AStoredRecordLackingFieldsGainsTheirDefaults) {
    // The stored record has just cId and AllowRunsDelete; its No differs from the default Yes, so
    // that value can come only from the file.
    writeSettingsFileText(SettingsFileAround(
        L"<testsSettingsManager>\r\n<moduleVersion>3</moduleVersion>\r\n<testsSettings>\r\n"
        L"<moduleVersion>3</moduleVersion>\r\n<cId><data>TestsSettings-zodi</data>\r\n</cId>\r\n"
        L"<AllowRunsDelete><data>No</data>\r\n</AllowRunsDelete>\r\n"
        L"</testsSettings>\r\n</testsSettingsManager>\r\n"));
    TestsSettingsManager settings;
    ASSERT_TRUE(Load(settings));
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.at(0)->fieldText(L"AllowRunsDelete"), L"No");
    EXPECT_EQ(settings.at(0)->fieldText(L"NoiseThreshold"), L"0.005");
    EXPECT_EQ(settings.noiseThreshold(), 0.1);
    // The field filled in from its default is named in the main log.
    EXPECT_NE(mainLogText().find(L"NoiseThreshold"), std::wstring::npos);
}

TEST_F(TestsSettingsTest, ASectionWithoutARecordKeepsTheDefaultsAndTheFile) {
    writeSettingsFileText(SettingsFileAround(
        L"<testsSettingsManager>\r\n<moduleVersion>3</moduleVersion>\r\n</testsSettingsManager>\r\n"));
    TestsSettingsManager settings;
    // Load reports false, yet the single default record stays in place.
    EXPECT_FALSE(Load(settings));
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.at(0)->fieldText(L"SortRecentsList"), L"RecentsByName");
}

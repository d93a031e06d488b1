/*
 * Tests what loading does to the display format notations of a settings file, above all to files
 * written before the mass fields existed. A test saves a catalogue with fields removed or changed,
 * loads it into a fresh one and looks at which fields were added, hidden or kept. Whether the mass
 * fields are shown depends on the MassChannel entry of the ini file. That setting is read once and
 * then kept, so the fixture forgets it before and after each test.
 */
#include "../app/SettingsFileFixture.h"

#include "DisplayFormatManager.h"
#include "IniSettings.h"
#include "MassChannelSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t* const kNotations[] = {L"NotationCurrent", L"NotationSI", L"NotationImperial"};

class DisplayFormatFile : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        // Drops a value that an earlier test may have left in memory; otherwise this test's ini
        // entry would not be read.
        ForgetMassChannelSetting();
    }
    void TearDown() override {
        ForgetMassChannelSetting();
        SettingsFileTest::TearDown();
    }

    static void EnableMassChannel(const wchar_t* enabled) {
        WriteIniString(IniFileName, L"MassChannel", L"Enabled", enabled);
    }

    // Saves a catalogue whose notations lack both mass fields, as files older than the mass channel do.
    static void SaveWithoutMassFields() {
        DisplayFormatManager old;
        for (const wchar_t* notation : kNotations) {
            old.record(notation)->removeKey(L"MassFlag");
            old.record(notation)->removeKey(L"FormatMass");
        }
        ASSERT_TRUE(Save(old));
    }

    // Counts by walking the record, because a lookup by key returns one field and would not reveal
    // a second copy.
    static int FieldsUnder(DisplayFormatSettings& record, const wchar_t* key) {
        int count = 0;
        for (int i = 0; i < record.size(); ++i)
            count += record.at(i)->key() == ZendalDataGuid(key) ? 1 : 0;
        return count;
    }
};

TEST_F(DisplayFormatFile, AnOldFileGainsTheMassFieldsShownWhenTheStandHasAMassChannel) {
    SaveWithoutMassFields();
    // Must come before the load, which settles the setting for the rest of the test.
    EnableMassChannel(L"1");
    DisplayFormatManager formats;
    ASSERT_TRUE(Load(formats));

    const struct {
        const wchar_t* notation;
        const wchar_t* massFlag;
    } expected[] = {
        {L"NotationCurrent", L"MassLB"}, {L"NotationSI", L"MassG"}, {L"NotationImperial", L"MassLB"}};
    // The added fields stand last, MassFlag at index 33 and FormatMass at 34 of 35. The unit
    // depends on the notation: grams for SI, pounds for the other two.
    for (const auto& e : expected) {
        const DisplayFormatManager::RecordPtr notation = formats.record(e.notation);
        const int count = notation->size();
        ASSERT_EQ(count, 35);
        const SettingsFieldPtr massFlag = notation->at(count - 2);
        EXPECT_EQ(massFlag->key(), ZendalDataGuid(L"MassFlag"));
        EXPECT_EQ(massFlag->toWideString(), e.massFlag);
        EXPECT_EQ(massFlag->listId(), ZendalDataGuid(L"ListIdMass"));
        EXPECT_EQ(massFlag->controlType(), 5);
        const SettingsFieldPtr formatMass = notation->at(count - 1);
        EXPECT_EQ(formatMass->key(), ZendalDataGuid(L"FormatMass"));
        EXPECT_EQ(formatMass->toWideString(), L"0.01");
        EXPECT_EQ(formatMass->controlType(), 1);
        EXPECT_EQ(formatMass->maxLen(), 12);
        EXPECT_EQ(formatMass->textType(), 0);
    }
}

TEST_F(DisplayFormatFile, WithoutAMassChannelTheMassFieldsAreHidden) {
    // Only the text 1 turns the channel on. The empty text stands for no entry at all and has to
    // come first, since later rounds leave an entry behind in the ini file.
    for (const wchar_t* enabled : {L"", L"0", L"2"}) {
        // Without this, the second and third rounds would reuse the answer of the first.
        ForgetMassChannelSetting();
        if (*enabled)
            EnableMassChannel(enabled);
        SaveWithoutMassFields();
        DisplayFormatManager formats;
        ASSERT_TRUE(Load(formats));
        for (const wchar_t* notation : kNotations) {
            EXPECT_EQ(formats.record(notation)->atKey(L"MassFlag")->controlType(), 0) << notation;
            EXPECT_EQ(formats.record(notation)->atKey(L"FormatMass")->controlType(), 0) << notation;
        }
    }
}

TEST_F(DisplayFormatFile, StoredMassFieldsKeepTheirValuesAndFollowTheMassChannel) {
    {
        DisplayFormatManager stored;
        stored.record(L"NotationSI")->setFieldText(L"MassFlag", L"MassKG");
        // Stored as hidden, to show that the control type follows the mass channel and not the
        // file.
        stored.record(L"NotationSI")->atKey(L"MassFlag")->setControlType(0);
        ASSERT_TRUE(Save(stored));
    }
    EnableMassChannel(L"1");
    DisplayFormatManager formats;
    ASSERT_TRUE(Load(formats));
    EXPECT_EQ(formats.record(L"NotationSI")->fieldText(L"MassFlag"), L"MassKG");
    EXPECT_EQ(formats.record(L"NotationSI")->atKey(L"MassFlag")->controlType(), 5);
    // The constructor's MassG came through the file. A field added by the load would read MassLB
    // here, so this proves that nothing was replaced.
    EXPECT_EQ(formats.record(L"NotationCurrent")->fieldText(L"MassFlag"), L"MassG");
}

// Only the current notation tells whether a file predates the mass fields; a stored notation that has
// them already keeps its own and gets no second copy.
TEST_F(DisplayFormatFile, ANotationThatHasTheMassFieldsAlreadyKeepsThemOnce) {
    {
        DisplayFormatManager stored;
        // Just the current notation loses its fields. That makes the load treat the file as an old
        // one while SI still has both.
        stored.record(L"NotationCurrent")->removeKey(L"MassFlag");
        stored.record(L"NotationCurrent")->removeKey(L"FormatMass");
        stored.record(L"NotationSI")->setFieldText(L"MassFlag", L"MassKG");
        ASSERT_TRUE(Save(stored));
    }
    DisplayFormatManager formats;
    ASSERT_TRUE(Load(formats));
    DisplayFormatSettings& si = *formats.record(L"NotationSI");
    EXPECT_EQ(si.fieldText(L"MassFlag"), L"MassKG");
    EXPECT_EQ(FieldsUnder(si, L"MassFlag"), 1);
    EXPECT_EQ(FieldsUnder(si, L"FormatMass"), 1);
    // The current notation did lack the field and gets the value for old files.
    EXPECT_EQ(formats.record(L"NotationCurrent")->fieldText(L"MassFlag"), L"MassLB");
}

TEST_F(DisplayFormatFile, LoadedNotationsGetTheirThicknessBackAndHideStressAndStrain) {
    {
        DisplayFormatManager stored;
        // SI lacks the field and must regain it, while Imperial has a value of its own that must
        // stay.
        stored.record(L"NotationSI")->removeKey(L"FormatThickness");
        stored.record(L"NotationImperial")->setFieldText(L"FormatThickness", L"0.01");
        // Stored as visible, so the 0 checked at the end has to come from the load.
        stored.at(0)->atKey(L"FormatStress")->setControlType(1);
        ASSERT_TRUE(Save(stored));
    }
    DisplayFormatManager formats;
    ASSERT_TRUE(Load(formats));
    const DisplayFormatManager::RecordPtr si = formats.record(L"NotationSI");
    ASSERT_TRUE(si->holdsField(L"FormatThickness"));
    EXPECT_EQ(si->at(si->size() - 1)->key(), ZendalDataGuid(L"FormatThickness"));
    EXPECT_EQ(si->fieldText(L"FormatThickness"), L"0.000001");
    EXPECT_EQ(si->atKey(L"FormatThickness")->controlType(), 1);
    EXPECT_EQ(formats.record(L"NotationImperial")->fieldText(L"FormatThickness"), L"0.01");
    EXPECT_EQ(formats.at(0)->atKey(L"FormatStress")->controlType(), 0);
}

TEST_F(DisplayFormatFile, TheCurrentNotationIsSavedAndLoadedAtIndexZeroWithItsHeightMode) {
    {
        DisplayFormatManager stored;
        stored.at(0)->setFieldText(L"CurrentHeightMode", L"HeightModeButtonActive");
        stored.at(0)->setFieldText(L"FormatLoad", L"0.5");
        ASSERT_TRUE(Save(stored));
    }
    DisplayFormatManager formats;
    // Differs from the stored 0.5, so the value checked below can only come from the file.
    formats.at(0)->setFieldText(L"FormatLoad", L"0.1");
    ASSERT_TRUE(Load(formats));
    EXPECT_EQ(formats.at(0)->fieldText(L"cId"), L"NotationCurrent");
    EXPECT_EQ(formats.at(0)->fieldText(L"FormatLoad"), L"0.5");
    EXPECT_EQ(formats.at(0)->fieldText(L"CurrentHeightMode"), L"HeightModeButtonActive");
    // Checks the raw text because the position matters: NotationCurrent has to be the first record
    // written in the section.
    EXPECT_NE(
        settingsFileText().find(L"<displayFormatSettingsManager>\r\n<moduleVersion>3</moduleVersion>\r\n"
                                L"<displayFormatSettings>\r\n<moduleVersion>3</moduleVersion>\r\n"
                                L"<cId><data>NotationCurrent</data>\r\n"),
        std::wstring::npos);
}

// A stored notation without a field that afterLoad needs fails its section, which keeps the notations
// it had before the load.
TEST_F(DisplayFormatFile, ANotationMissingAHiddenFieldFailsOnlyItsSection) {
    {
        DisplayFormatManager stored;
        // Unlike the mass and thickness fields, this one is not restored.
        stored.record(L"NotationImperial")->removeKey(L"StrainFlag");
        ASSERT_TRUE(Save(stored));
    }
    DisplayFormatManager formats;
    EXPECT_FALSE(Load(formats));
    EXPECT_NE(mainLogText().find(L"Settings section displayFormatSettingsManager could not be read"),
              std::wstring::npos);
    // The three notations are those the constructor made, still complete, so the failed load left
    // nothing half read behind.
    EXPECT_EQ(formats.size(), 3);
    EXPECT_TRUE(formats.record(L"NotationImperial")->holdsField(L"StrainFlag"));
}

TEST_F(DisplayFormatFile, TheMassChannelIsReadOnceAndKept) {
    EnableMassChannel(L"1");
    EXPECT_TRUE(IsMassChannelEnabled());
    // The ini entry has changed, but the kept answer stays until ForgetMassChannelSetting makes
    // the next call read it again.
    EnableMassChannel(L"0");
    EXPECT_TRUE(IsMassChannelEnabled());
    ForgetMassChannelSetting();
    EXPECT_FALSE(IsMassChannelEnabled());
}

} // namespace

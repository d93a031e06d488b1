/*
 * Covers the load cell correction record: its default fields, the two quotients computed from it,
 * how it survives saving and loading, and the deflection value sent from it as command 1049. The
 * cases write field text into the fixture's manager and read the results back as numbers, as saved
 * XML or as recorded commands. The last case follows the whole path from the per-cell table into
 * the current record, on to the controller, and through the settings file.
 */
#include "../app/RecordFieldTable.h"
#include "DeflectionTestSupport.h"

#include "BaseException.h"
#include "LECSettingsManager.h"
#include "SetDeflectionCompensation.h"
#include "YesNoListId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using LECSettingsTest = DeflectionTest;

TEST_F(LECSettingsTest, ANewRecordHasItsNineFieldsAndTheNeutralCorrections) {
    EXPECT_EQ(m_lec.elementName(), L"lecSettingsManager");
    ASSERT_EQ(m_lec.size(), 1);
    // Looking the record up by its key must give the same object as index 0, not a copy, or an
    // edit made through one would be missed through the other.
    EXPECT_EQ(m_lec.record(L"LECSettings-zodi").get(), m_lec.at(0).get());
    EXPECT_EQ(m_lec.at(0)->elementName(), L"lecSettings");
    EXPECT_EQ(FieldRows(*m_lec.at(0)), (std::vector<FieldRow>{
                                           {L"cId", L"LECSettings-zodi", 0, L"", 0, 0},
                                           {L"EnabledFlagLEC", L"No", 5, kYesNo, 0, 0},
                                           {L"DistanceLECStandard", L"0", 1, L"", 10, 2},
                                           {L"DistanceLECObserved", L"0", 1, L"", 10, 2},
                                           {L"EnabledFlagDeflection", L"No", 5, kYesNo, 0, 0},
                                           {L"DeflectionDistance", L"0", 1, L"", 10, 2},
                                           {L"DeflectionForce", L"0", 1, L"", 10, 1},
                                           {L"EnabledFlagCellCalibrations", L"No", 5, kYesNo, 0, 0},
                                           {L"LoadCellSerialNumber", L"", 7, L"", 10, 0},
                                       }));
    // With both distances and the force at 0 nothing is divided. The neutral results differ
    // because the first is a factor, where 1 changes nothing, and the second is a distance per
    // force, where 0 does.
    EXPECT_EQ(m_lec.lecFactor(), 1.0);
    EXPECT_EQ(m_lec.deflectionCompliance(), 0.0);
}

TEST_F(LECSettingsTest, BothCorrectionsDivideUnlessTheDivisorIsWithin5e8OfZero) {
    struct Case {
        const wchar_t* dividend;
        const wchar_t* divisor;
        double factor;     // as the distance correction: standard over observed
        double compliance; // as the deflection: distance over force
    };
    // The limit itself still counts as zero: 0.00000005 gives the neutral values, while 0.00000006
    // divides. The sign of the divisor does not matter for this check. In the last row the comma
    // is a decimal sign, so -3 over 1,5 is -2; reading it as 1 would give -3.
    const Case cases[] = {
        {L"100", L"99.5", 100 / 99.5, 100 / 99.5},
        {L"100", L"0.00000005", 1.0, 0.0},
        {L"100", L"-0.00000005", 1.0, 0.0},
        {L"100", L"0.00000006", 100 / 0.00000006, 100 / 0.00000006},
        {L"0.2", L"1000", 0.0002, 0.0002},
        {L"0.2", L"0", 1.0, 0.0},
        {L"0.2", L"not a number", 1.0, 0.0},
        {L"-3", L"1,5", -2.0, -2.0},
    };
    const SmartCountedPtr<LECSettings> record = m_lec.at(0);
    for (const Case& c : cases) {
        // The same pair of texts goes into both corrections, so one table checks both quotients
        // and shows that they differ only in their neutral value.
        record->setFieldText(L"DistanceLECStandard", c.dividend);
        record->setFieldText(L"DistanceLECObserved", c.divisor);
        record->setFieldText(L"DeflectionDistance", c.dividend);
        record->setFieldText(L"DeflectionForce", c.divisor);
        EXPECT_DOUBLE_EQ(m_lec.lecFactor(), c.factor) << c.dividend << " / " << c.divisor;
        EXPECT_DOUBLE_EQ(m_lec.deflectionCompliance(), c.compliance) << c.dividend << " / " << c.divisor;
        // What the deflection compensation sends is this record's compliance.
        EXPECT_EQ(CurrentLoadCellSource::current().deflectionPerForce(), m_lec.deflectionCompliance());
    }
    EXPECT_NEAR(100 / 99.5, 1.005025, 1e-6);

    // Near 0 the dividend is not read, so only a real division misses it.
    record->removeKey(L"DistanceLECStandard");
    record->setFieldText(L"DistanceLECObserved", L"0");
    EXPECT_EQ(m_lec.lecFactor(), 1.0);
    // A divisor of 2 is far enough from 0 to need the dividend, and the removed field now makes
    // the call throw instead of counting as 0.
    record->setFieldText(L"DistanceLECObserved", L"2");
    EXPECT_THROW(m_lec.lecFactor(), BaseException);
    // With no record at all there is no neutral fallback either: the call throws and the main log
    // names LECSettings.
    m_lec.clear();
    EXPECT_THROW(m_lec.deflectionCompliance(), BaseException);
    EXPECT_NE(mainLogText().find(L"(LECSettings)"), std::wstring::npos);
}

TEST_F(LECSettingsTest, AnOldSectionGainsAnEmptySerialNumberAsItsLastField) {
    m_lec.at(0)->setFieldText(L"DistanceLECStandard", L"100");
    // Saving without this field produces a section with eight fields, the form that loading has to
    // complete.
    m_lec.at(0)->removeKey(L"LoadCellSerialNumber");
    ASSERT_TRUE(Save(m_lec));

    LECSettingsManager loaded;
    ASSERT_TRUE(Load(loaded));
    const std::vector<FieldRow> rows = FieldRows(*loaded.at(0));
    ASSERT_EQ(rows.size(), 9u);
    // The added field has to match the one in a new record in type and length as well as in text,
    // and it goes to the end, leaving the stored fields in their order.
    EXPECT_EQ(rows.back(), (FieldRow{L"LoadCellSerialNumber", L"", 7, L"", 10, 0}));
    EXPECT_EQ(loaded.at(0)->fieldText(L"DistanceLECStandard"), L"100");

    // A stored serial number stays.
    loaded.at(0)->setFieldText(L"LoadCellSerialNumber", L"4711");
    ASSERT_TRUE(Save(loaded));
    LECSettingsManager again;
    ASSERT_TRUE(Load(again));
    EXPECT_EQ(again.at(0)->fieldText(L"LoadCellSerialNumber"), L"4711");
    // The count stays at nine, so the field is not added a second time when the section already
    // holds it.
    EXPECT_EQ(again.at(0)->size(), 9);
}

TEST_F(LECSettingsTest, AnUnreadableSectionFailsToLoadAndKeepsARecord) {
    // A section without a record gives the constructor's record back; an element that is no record
    // leaves the record as it was before the load.
    struct Case {
        const wchar_t* records;
        bool backToDefaults;
    };
    for (const Case& c : {Case{L"", true}, Case{L"<junk>1</junk>\r\n", false}}) {
        writeSettingsFileText(
            SettingsFileAround(L"<lecSettingsManager>\r\n<moduleVersion>2</moduleVersion>\r\n" +
                               std::wstring(c.records) + L"</lecSettingsManager>\r\n"));
        // Serves as a marker for what the failed load did. After the empty section the flag must
        // be back at No; after the junk element it must still read Yes.
        m_lec.at(0)->setFieldText(L"EnabledFlagLEC", L"Yes");
        const std::vector<FieldRow> before = FieldRows(*m_lec.at(0));
        EXPECT_FALSE(Load(m_lec)) << Vantrel::Text::ToUtf8(c.records);
        ASSERT_EQ(m_lec.size(), 1);
        // The section says version 2, but a load that fails must not take that number over.
        EXPECT_EQ(m_lec.moduleVersion(), 3);
        EXPECT_EQ(FieldRows(*m_lec.at(0)), c.backToDefaults ? FieldRows(*LECSettingsManager().at(0)) : before);
        EXPECT_EQ(m_lec.lecFactor(), 1.0);
    }
    EXPECT_NE(mainLogText().find(L"Settings section lecSettingsManager could not be read"), std::wstring::npos)
        << Vantrel::Text::ToUtf8(mainLogText());
}

TEST_F(LECSettingsTest, TheAttachedCellsDeflectionIsSavedWithTheSettingsAndSentOnlyWhenExactlyYes) {
    // The two texts differ only in the case of the first letter, which is enough to switch the
    // compensation off.
    for (const wchar_t* enabled : {L"Yes", L"yes"}) {
        m_table.clear();
        m_table.storeForLoadCell(L"123", true, 0.2, 1000.0);
        // Overwrites the flag after the row has been stored, so that the exact text under test
        // reaches the current record.
        m_table.at(0)->setFieldText(L"EnabledFlagDeflection", enabled);
        m_loadCell.m_serialNumber = 123;
        m_sink.clearSent();

        // Copies the row of the attached cell, number 123, into the current record. It has to run
        // before the send, which reads that record and not the table.
        m_table.applyToCurrentLoadCell();
        SetDeflectionCompensation();

        const bool on = std::wstring(enabled) == L"Yes";
        ASSERT_EQ(m_sink.sent().size(), 1u);
        EXPECT_EQ(m_sink.sent()[0], (ControllerCommandSink::SentCommand{
                                        1049, on ? static_cast<float>(0.2 / 1000.0) : 0.0f, 0, 0}));
        ASSERT_TRUE(Save(m_lec));
        const std::wstring section = SavedSection(settingsFileText(), L"lecSettingsManager");
        EXPECT_NE(section.find(L"<EnabledFlagDeflection><data>" + std::wstring(enabled) + L"</data>"),
                  std::wstring::npos)
            << Vantrel::Text::ToUtf8(section);
        LECSettingsManager loaded;
        ASSERT_TRUE(Load(loaded));
        // The compliance comes from distance and force alone, 0.2 / 1000 = 0.0002, so it is the
        // same for both flags. The flag decides what is sent, not what is stored.
        EXPECT_DOUBLE_EQ(loaded.deflectionCompliance(), 0.0002);
        EXPECT_EQ(loaded.at(0)->fieldText(L"LoadCellSerialNumber"), L"123");
        EXPECT_EQ(loaded.at(0)->fieldText(L"EnabledFlagDeflection"), enabled);
    }
    (void)m_log->takeText();
}

} // namespace

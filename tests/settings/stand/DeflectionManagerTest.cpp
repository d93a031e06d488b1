/*
 * Checks the table of deflection compensations, one entry per load cell, and its way to the
 * controller. storeForLoadCell puts an entry into the table, applyToCurrentLoadCell copies the
 * entry of the attached cell into the current load-cell record, and SetDeflectionCompensation
 * sends a command made from that record. The steps are separate calls in this order, so a test can
 * look at the record, the recorded commands and the debug log between them. The last test leaves
 * the table out and examines the built-in source of the serial number and the record.
 */
#include "DeflectionTestSupport.h"

#include "BaseException.h"
#include "SetDeflectionCompensation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests compare the captured log as a whole, line end included, so a change of wording in the
// table has to be repeated here.
const std::wstring kDisabling = L"DISABLING DEFLECTION COMP SETTINGS (no matching load cell)\n";
const std::wstring kUpdating = L"UPDATING DEFLECTION COMP SETTINGS\n";

} // namespace

TEST_F(DeflectionTest, AnEmptyTableSwitchesTheCompensationOffForTheAttachedCell) {
    // Starts from a record that is switched on and has other numbers, so the No, the zeros and the
    // serial number checked below must come from the call.
    setCurrent(L"Yes", L"0.2", L"1000", L"999");
    m_loadCell.m_serialNumber = 123;

    m_table.applyToCurrentLoadCell();

    EXPECT_EQ(m_log->takeText(), kDisabling);
    EXPECT_EQ(currentText(L"EnabledFlagDeflection"), L"No");
    EXPECT_EQ(currentNumber(L"DeflectionDistance"), 0.0);
    EXPECT_EQ(currentNumber(L"DeflectionForce"), 0.0);
    EXPECT_EQ(currentText(L"LoadCellSerialNumber"), L"123");
    // Applying changes just the record; a command goes out when SetDeflectionCompensation is
    // called.
    EXPECT_TRUE(m_sink.sent().empty());
}

TEST_F(DeflectionTest, TheEntryOfTheAttachedCellReachesTheCurrentRecord) {
    // An entry of another cell stands first, with other values, so a lookup that ignored the
    // serial number would bring No, 0.5 and 10.
    m_table.storeForLoadCell(L"77", false, 0.5, 10.0);
    m_table.storeForLoadCell(L"123", true, 0.2, 1000.0);
    m_loadCell.m_serialNumber = 123;

    m_table.applyToCurrentLoadCell();

    EXPECT_EQ(m_log->takeText(), kUpdating);
    EXPECT_EQ(currentText(L"EnabledFlagDeflection"), L"Yes");
    EXPECT_DOUBLE_EQ(currentNumber(L"DeflectionDistance"), 0.2);
    EXPECT_DOUBLE_EQ(currentNumber(L"DeflectionForce"), 1000.0);
    EXPECT_EQ(currentText(L"LoadCellSerialNumber"), L"123");
}

TEST_F(DeflectionTest, SerialNumbersMatchByTheirExactDecimalText) {
    struct Case {
        std::int32_t attached;
        const wchar_t* stored;
        bool matches;
    };
    // The attached number becomes decimal text and is compared with the stored text character by
    // character: 123 matches neither "0123" nor "123 ". 0 is a number like the others and matches
    // an entry "0". The smallest value is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit into a 32-bit int.
    const Case cases[] = {
        {0, L"0", true},
        {123, L"0123", false},
        {123, L"123 ", false},
        {-45, L"-45", true},
        {45, L"-45", false},
        {-2147483647 - 1, L"-2147483648", true},
        {2147483647, L"2147483647", true},
    };
    for (const Case& c : cases) {
        m_table.clear();
        m_table.storeForLoadCell(c.stored, true, 1.0, 2.0);
        m_loadCell.m_serialNumber = c.attached;
        m_table.applyToCurrentLoadCell();
        // Each pass expects just its own line, which works because takeText also empties the
        // capture.
        EXPECT_EQ(m_log->takeText(), c.matches ? kUpdating : kDisabling) << c.attached << " " << c.stored;
        // The record receives the attached cell's number with or without a match.
        EXPECT_EQ(currentText(L"LoadCellSerialNumber"), CurrentLoadCellSource::serialNumberText(c.attached));
    }
}

TEST_F(DeflectionTest, StoringTwiceLeavesOneNewerEntryAtTheEnd) {
    m_table.storeForLoadCell(L"123", true, 0.2, 1000.0);
    const std::wstring firstKey = m_table.at(0)->fieldText(L"cId");
    m_table.storeForLoadCell(L"77", false, 0.5, 10.0);
    // Replaces the entry of cell 123: the old one is removed and the new one appended, so the
    // order changes from 123, 77 to 77, 123.
    m_table.storeForLoadCell(L"123", false, 0.3, 500.0);

    ASSERT_EQ(storedSerialNumbers(), (std::vector<std::wstring>{L"77", L"123"}));
    const DeflectionManager::RecordPtr newer = m_table.at(1);
    EXPECT_NE(newer->fieldText(L"cId"), firstKey);
    // Each store draws one GUID from the fixture's counter, and this entry came from the third
    // store.
    EXPECT_EQ(newer->fieldText(L"cId"), L"00000003-DEF1-0001-0000-000000000016");
    EXPECT_EQ(newer->fieldText(L"EnabledFlagDeflection"), L"No");
    EXPECT_EQ(newer->fieldText(L"DeflectionDistance"), L"0.300000");
    EXPECT_EQ(newer->fieldText(L"DeflectionForce"), L"500.000000");
    // The entry is found under its new key, and the old key is gone.
    EXPECT_EQ(m_table.record(newer->fieldText(L"cId")).get(), newer.get());
    EXPECT_FALSE(m_table.record(firstKey));
    EXPECT_EQ(m_table.findBySerialNumber(L"123").get(), newer.get());
}

TEST_F(DeflectionTest, StoringWithoutASerialNumberChangesNothing) {
    m_table.storeForLoadCell(L"5", true, 1.0, 2.0);
    m_table.storeForLoadCell(L"", false, 3.0, 4.0);
    EXPECT_EQ(storedSerialNumbers(), std::vector<std::wstring>{L"5"});
    // The counter stands at 1 after two calls, so the call without a serial number returned before
    // drawing a GUID.
    EXPECT_EQ(m_osMain->m_guids, 1u);
}

TEST_F(DeflectionTest, FreshEntriesHaveTheStoredFieldForms) {
    m_table.storeForLoadCell(L"-12", true, 0.25, 80.0);
    const DeflectionManager::RecordPtr entry = m_table.at(0);
    struct Expected {
        const wchar_t* key;
        const wchar_t* value;
        std::int32_t controlType;
        const wchar_t* listId;
        std::int32_t maxLen;
        std::int32_t textType;
    };
    // The rows follow the order of the fields in the entry, since row i is compared with at(i).
    const Expected fields[] = {
        {L"cId", L"00000001-DEF1-0001-0000-000000000016", 0, L"", 0, 0},
        {L"LoadCellSerialNumber", L"-12", 1, L"", 10, 0},
        {L"EnabledFlagDeflection", L"Yes", 5, L"FF26557B-8383-4E66-B422-656FFDD7EAEB", 0, 0},
        {L"DeflectionDistance", L"0.250000", 1, L"", 10, 2},
        {L"DeflectionForce", L"80.000000", 1, L"", 10, 1},
    };
    // ASSERT, because the loop below reads five positions.
    ASSERT_EQ(entry->size(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        const Expected& want = fields[i];
        const SettingsFieldPtr field = entry->at(i);
        EXPECT_EQ(field->key().toWideString(), want.key);
        EXPECT_EQ(field->toWideString(), want.value) << want.key;
        EXPECT_EQ(field->controlType(), want.controlType) << want.key;
        EXPECT_EQ(field->listId().toWideString(), want.listId) << want.key;
        EXPECT_EQ(field->maxLen(), want.maxLen) << want.key;
        EXPECT_EQ(field->textType(), want.textType) << want.key;
        EXPECT_EQ(field->coefficientLoadType(), 0) << want.key;
    }
}

TEST(DeflectionSettings, StoredNumbersKeepSixDecimalsAndEveryDigitTheValueNeeds) {
    struct Case {
        double value;
        const wchar_t* text;
    };
    // At least six decimals are written, and more when the value would otherwise be lost: 0.2
    // becomes 0.200000, but 0.0000004 would shrink to 0.000000 and so keeps its seventh decimal.
    // Very small values are written out without an exponent, as -3e-9 shows.
    const Case cases[] = {
        {0.0, L"0.000000"},
        {0.2, L"0.200000"},
        {1000.0, L"1000.000000"},
        {-0.5, L"-0.500000"},
        {0.0000004, L"0.0000004"},
        {1.23456789, L"1.23456789"},
        {123456.125, L"123456.125000"},
        {-3e-9, L"-0.000000003"},
    };
    for (const Case& c : cases) {
        const std::wstring text = DeflectionSettings::storedNumberText(c.value);
        EXPECT_EQ(text, c.text);
        // Exact equality is meant here: the text has to read back as the same double, not as one
        // close to it.
        EXPECT_EQ(ZendalDataUnicodeString(text).toDouble(), c.value) << c.text;
    }
}

TEST_F(DeflectionTest, ASmallDeflectionIsStoredAppliedAndSentAsItIs) {
    m_table.storeForLoadCell(L"9", true, 0.0000004, 2.0);
    EXPECT_EQ(m_table.at(0)->fieldText(L"DeflectionDistance"), L"0.0000004");
    m_loadCell.m_serialNumber = 9;

    m_table.applyToCurrentLoadCell();
    SetDeflectionCompensation();

    EXPECT_DOUBLE_EQ(currentNumber(L"DeflectionDistance"), 0.0000004);
    ASSERT_EQ(m_sink.sent().size(), 1u);
    EXPECT_EQ(m_sink.sent()[0].m_code, 1049);
    // Distance divided by force, 0.0000004 / 2.0 = 2e-7, calculated in double and then narrowed to
    // float. A distance cut to six decimals would have given 0 here.
    EXPECT_EQ(m_sink.sent()[0].m_data1, static_cast<float>(0.0000004 / 2.0));
    EXPECT_EQ(m_log->takeText(), kUpdating + L"TURNING DEFLECTION COMP ON\n");
}

TEST_F(DeflectionTest, AnEntryIsSentToTheControllerAsDistancePerForce) {
    m_table.storeForLoadCell(L"31", true, 0.2, 1000.0);
    m_loadCell.m_serialNumber = 31;
    m_table.applyToCurrentLoadCell();
    SetDeflectionCompensation();

    // The load cell goes away: its entry does not match, and the compensation goes off.
    m_loadCell.m_serialNumber = 0;
    m_table.applyToCurrentLoadCell();
    SetDeflectionCompensation();

    ASSERT_EQ(m_sink.sent().size(), 2u);
    // 0.2 / 1000.0 gives 0.0002 as the first data value; the other two stay 0.
    EXPECT_EQ(m_sink.sent()[0],
              (ControllerCommandSink::SentCommand{1049, static_cast<float>(0.2 / 1000.0), 0, 0}));
    // Switching off is a command too: the same code with a ratio of 0.
    EXPECT_EQ(m_sink.sent()[1], (ControllerCommandSink::SentCommand{1049, 0, 0, 0}));
    EXPECT_EQ(m_log->takeText(),
              kUpdating + L"TURNING DEFLECTION COMP ON\n" + kDisabling + L"TURNING DEFLECTION COMP OFF\n");
}

TEST_F(DeflectionTest, TheSwitchIsCopiedAsStoredSoALowerCaseYesStaysOff) {
    m_table.storeForLoadCell(L"4", true, 0.2, 1000.0);
    // storeForLoadCell takes a bool and writes Yes or No, so any other text has to be put into the
    // field directly, as an edited settings file might hold it.
    m_table.at(0)->setFieldText(L"EnabledFlagDeflection", L"yes");
    m_loadCell.m_serialNumber = 4;

    m_table.applyToCurrentLoadCell();
    SetDeflectionCompensation();

    EXPECT_EQ(currentText(L"EnabledFlagDeflection"), L"yes");
    ASSERT_EQ(m_sink.sent().size(), 1u);
    // The switch is compared with regard to case, so "yes" does not turn the compensation on and a
    // ratio of 0 is sent although distance and force are set.
    EXPECT_EQ(m_sink.sent()[0], (ControllerCommandSink::SentCommand{1049, 0, 0, 0}));
}

TEST_F(DeflectionTest, EntriesSurviveTheSettingsFileAndOldSixDecimalTextsReadAsBefore) {
    m_table.storeForLoadCell(L"123", true, 0.0000004, 2.0);
    m_table.storeForLoadCell(L"77", false, 0.5, 10.0);
    ASSERT_TRUE(Save(m_table));
    const std::wstring saved = settingsFileText();
    EXPECT_NE(saved.find(L"<DeflectionManager2>"), std::wstring::npos);
    EXPECT_NE(saved.find(L"<DeflectionSettings>"), std::wstring::npos);
    EXPECT_NE(saved.find(L"<data>0.0000004</data>"), std::wstring::npos);

    DeflectionManager loaded;
    ASSERT_TRUE(Load(loaded));
    // ASSERT, because the loop below reads two entries from each table.
    ASSERT_EQ(loaded.count(), 2);
    for (std::int32_t i = 0; i < 2; ++i)
        for (const wchar_t* key : {L"cId", L"LoadCellSerialNumber", L"EnabledFlagDeflection",
                                   L"DeflectionDistance", L"DeflectionForce"})
            EXPECT_EQ(loaded.at(i)->fieldText(key), m_table.at(i)->fieldText(key)) << key;

    // A file written with six decimals.
    std::wstring old = saved;
    // The text to be replaced is 9 characters long. If it were not in the file, find would give
    // npos and replace would throw std::out_of_range.
    old.replace(old.find(L"0.0000004"), 9, L"0.200000");
    writeSettingsFileText(old);
    // Loaded into the table that still holds 0.0000004 for cell 123, so the 0.2 below can only
    // come from the file.
    ASSERT_TRUE(Load(m_table));
    m_loadCell.m_serialNumber = 123;
    m_table.applyToCurrentLoadCell();
    EXPECT_DOUBLE_EQ(currentNumber(L"DeflectionDistance"), 0.2);
}

TEST_F(DeflectionTest, WithTwoEntriesOfOneCellTheFirstCountsAndStoringReplacesOnlyIt) {
    m_table.storeForLoadCell(L"5", true, 1.0, 10.0);
    m_table.storeForLoadCell(L"6", true, 2.0, 10.0);
    m_table.storeForLoadCell(L"7", true, 3.0, 10.0);
    // As a settings file may bring them: two entries for one serial number.
    m_table.at(1)->setFieldText(L"LoadCellSerialNumber", L"5");
    m_loadCell.m_serialNumber = 5;

    m_table.applyToCurrentLoadCell();
    EXPECT_DOUBLE_EQ(currentNumber(L"DeflectionDistance"), 1.0);

    // The serial numbers stand as 5, 5, 7 at this point. Storing removes the first 5, with
    // distance 1.0, and appends the new entry, which gives 5, 7, 5. The remaining older entry,
    // with distance 2.0, is now the first match and is applied ahead of the 4.0 just stored.
    m_table.storeForLoadCell(L"5", false, 4.0, 10.0);
    ASSERT_EQ(storedSerialNumbers(), (std::vector<std::wstring>{L"5", L"7", L"5"}));
    EXPECT_EQ(m_table.at(0)->fieldText(L"DeflectionDistance"), L"2.000000");
    m_table.applyToCurrentLoadCell();
    EXPECT_DOUBLE_EQ(currentNumber(L"DeflectionDistance"), 2.0);
}

TEST_F(DeflectionTest, StoredEntriesAreListedInTheDebugLog) {
    m_table.storeForLoadCell(L"123", true, 0.0000004, 1000.0);
    m_table.storeForLoadCell(L"-7", false, 0.5, 12.25);
    m_table.logStored();
    // The listing shows numbers in a short form, not as the stored text: 0.0000004 is stored with
    // seven decimals but listed as 4e-07, and 1000 appears without decimals. A line of four spaces
    // closes each entry, the last one included.
    EXPECT_EQ(m_log->takeText(), L"Stored deflection compensations:\n"
                                 L"    load cell serial number = 123\n"
                                 L"    enabled                 = Yes\n"
                                 L"    deflection distance     = 4e-07\n"
                                 L"    deflection force        = 1000\n"
                                 L"    \n"
                                 L"    load cell serial number = -7\n"
                                 L"    enabled                 = No\n"
                                 L"    deflection distance     = 0.5\n"
                                 L"    deflection force        = 12.25\n"
                                 L"    \n");
}

TEST_F(DeflectionTest, AnEntryWithoutAFieldStopsTheListingAtThatField) {
    m_table.storeForLoadCell(L"1", true, 0.5, 2.0);
    m_table.at(0)->removeKey(L"DeflectionDistance");
    // The lines are written one at a time, so those before the missing field are already in the
    // log when the exception is thrown.
    EXPECT_THROW(m_table.logStored(), BaseException);
    // The exception's own main-log line follows (the main log is echoed to the debug log).
    const std::wstring written = m_log->takeText();
    const std::wstring listed = L"Stored deflection compensations:\n"
                                L"    load cell serial number = 1\n"
                                L"    enabled                 = Yes\n";
    EXPECT_EQ(written.substr(0, listed.size()), listed);
    // Not even the label appears, so the field is read before its line is written.
    EXPECT_EQ(written.find(L"deflection distance"), std::wstring::npos) << written;
}

TEST_F(DeflectionTest, AMissingCurrentRecordOrFieldIsAnError) {
    m_loadCell.m_recordMissing = true;
    EXPECT_THROW(m_table.applyToCurrentLoadCell(), BaseException);
    EXPECT_NE(mainLogText().find(L"(LECSettings)"), std::wstring::npos);
    // Both steps need the current record, and the second throws before it sends anything.
    EXPECT_THROW(SetDeflectionCompensation(), BaseException);
    EXPECT_TRUE(m_sink.sent().empty());

    // Fields set before the missing one keep their new values.
    m_loadCell.m_recordMissing = false;
    // With an empty table the record is switched off field by field: the switch and the distance
    // are written, the missing force throws, and the serial number, which comes after it, keeps
    // its old 8.
    setCurrent(L"Yes", L"0.2", L"1000", L"8");
    current()->removeKey(L"DeflectionForce");
    m_loadCell.m_serialNumber = 3;
    EXPECT_THROW(m_table.applyToCurrentLoadCell(), BaseException);
    EXPECT_EQ(currentText(L"EnabledFlagDeflection"), L"No");
    EXPECT_EQ(currentNumber(L"DeflectionDistance"), 0.0);
    EXPECT_EQ(currentText(L"LoadCellSerialNumber"), L"8");
}

namespace {
// Works on a bare data folder without TestLoadCell, so the tests meet the real
// CurrentLoadCellSource.
class BuiltInLoadCell : public TempDataFolder {};
} // namespace

TEST_F(BuiltInLoadCell, TheSerialNumberIsTheFakeOneUntilTheHardwareInstallsItsOwn) {
    LECSettingsManager settings;
    const ZendalInstanceSeam<LECSettingsManager>::Scoped useSettings(&settings);
    const CurrentLoadCellSource loadCell;
    EXPECT_EQ(loadCell.serialNumber(), 0);
    // The same object gave 0 before the file existed and gives -314 afterwards, so the number is
    // read again on each call and not kept from the first.
    writeDataFile("Settings/Vantrel.ini", "[Options]\r\nFakeSN=-314\r\n");
    EXPECT_EQ(loadCell.serialNumber(), -314);

    // The record is the load-cell settings' own, so what the compensation writes is saved with them.
    const SmartCountedPtr<SettingsRecord> record = loadCell.currentRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record.get(), settings.at(0).get());
    EXPECT_EQ(record->fieldText(L"EnabledFlagDeflection"), L"No");
    EXPECT_EQ(record->fieldText(L"LoadCellSerialNumber"), L"");
    EXPECT_EQ(loadCell.deflectionPerForce(), 0.0);

    settings.clear();
    // Without a record currentRecord returns a null pointer, which callers have to test, while
    // requireCurrentRecord throws.
    EXPECT_FALSE(loadCell.currentRecord());
    EXPECT_THROW(loadCell.requireCurrentRecord(), BaseException);
}

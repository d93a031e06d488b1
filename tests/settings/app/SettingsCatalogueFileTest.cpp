/*
 * Checks how a catalogue of records is written to the settings file and read back. Some tests save
 * a manager and load the result into a fresh one; others build the file text by hand from the
 * small helpers, to reach states that a save does not produce, such as a record without identity
 * or a section that stands twice. The sample classes count their afterLoad and upgrade calls, so
 * the tests see which steps a load ran as well as what it stored. The fixture gives each test its
 * own data folder and a fixed date, which lets whole files be compared.
 */
#include "SampleCatalogue.h"
#include "SettingsFileFixture.h"

#include "BaseException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The settings file around the given sections, as the program writes it.
std::wstring SettingsFileAround(const std::wstring& sections) {
    // The sections go in unchanged, so each must bring its own closing line break, as the helpers
    // below do.
    return L"<vantrelSettings>\r\n<header>\r\n<application>V6+</application>\r\n"
           L"<fileVersion>10117</fileVersion>\r\n</header>\r\n<settings>\r\n" +
           sections + L"</settings>\r\n</vantrelSettings>\r\n";
}

// A record holding only the given field elements.
std::wstring StoredRecord(const std::wstring& fields, const std::wstring& version = L"3") {
    // The record has a version of its own, apart from its section's, so a test can mix old and new
    // records in one section.
    return L"<sampleSettings>\r\n<moduleVersion>" + version + L"</moduleVersion>\r\n" + fields +
           L"</sampleSettings>\r\n";
}

std::wstring IdField(const std::wstring& id) {
    // The field a record takes its key from. A record stored without it cannot be read.
    return L"<cId><data>" + id + L"</data>\r\n</cId>\r\n";
}

std::wstring Section(const std::wstring& name, const std::wstring& records,
                     const std::wstring& version = L"3") {
    // The default version 3 is the sample manager's current one, so a section made without a
    // version runs no upgrade.
    return L"<" + name + L">\r\n<moduleVersion>" + version + L"</moduleVersion>\r\n" + records + L"</" +
           name + L">\r\n";
}

class SettingsCatalogueFile : public SettingsFileTest {};

// The defaults of the saved form are maxLen 500, textType 2 and controlType 0, which differ from
// those a constructor gives. A plain field with maxLen 0 and textType 0 therefore has both written
// out but no controlType, while "Blank", which matches all three and has no text, is an empty
// element.
TEST_F(SettingsCatalogueFile, ASectionIsWrittenWithOnlyTheAttributesThatDifferFromTheSavedDefaults) {
    SampleManager manager;
    ASSERT_TRUE(Save(manager));
    const std::wstring expected =
        L"<sampleManager>\r\n<moduleVersion>3</moduleVersion>\r\n"
        L"<sampleSettings>\r\n<moduleVersion>3</moduleVersion>\r\n"
        L"<cId><data>First</data>\r\n<maxLen>0</maxLen>\r\n<textType>0</textType>\r\n</cId>\r\n"
        L"<cName><data>First name</data>\r\n<maxLen>0</maxLen>\r\n<textType>0</textType>\r\n</cName>\r\n"
        L"<Choice><data>Yes</data>\r\n<controlType>5</controlType>\r\n"
        L"<listId>FF26557B-8383-4E66-B422-656FFDD7EAEB</listId>\r\n<maxLen>0</maxLen>\r\n"
        L"<textType>0</textType>\r\n</Choice>\r\n"
        L"<Label><data>a &lt; b &amp; c</data>\r\n<controlType>1</controlType>\r\n<maxLen>40</maxLen>\r\n"
        L"<textType>10</textType>\r\n</Label>\r\n"
        L"<Blank></Blank>\r\n"
        L"<Load><data>12,5</data>\r\n<controlType>1</controlType>\r\n<maxLen>12</maxLen>\r\n"
        L"<textType>13</textType>\r\n<coefficientLoadType>4</coefficientLoadType>\r\n</Load>\r\n"
        L"</sampleSettings>\r\n<sampleSettings>\r\n";
    const std::wstring text = settingsFileText();
    const std::size_t start = text.find(L"<sampleManager>");
    // Must stop the test here: substr with npos as its start would throw.
    ASSERT_NE(start, std::wstring::npos);
    // Compares from the section's tag up to the opening of the second record, so the header and
    // the later records play no part.
    EXPECT_EQ(text.substr(start, expected.size()), expected);
}

TEST_F(SettingsCatalogueFile, SavesAndLoadsBackByteForByte) {
    {
        SampleManager manager;
        OtherManager other;
        manager.at(1)->setFieldText(L"Label", L"changed <&> \"text\"");
        manager.at(1)->atKey(L"Blank")->setExtraStr(L"extra");
        ASSERT_TRUE(Save(manager, other));
    }
    // The raw enciphered bytes, taken before anything is loaded, for the comparison at the end.
    const std::string first = settingsFileBytes();

    SampleManager manager;
    OtherManager other;
    // A record that is not in the file. It must be gone after the load, which shows that loading
    // replaces the records and does not merge them.
    manager.addRecord(new SampleSettings(L"Dropped"));
    ASSERT_TRUE(Load(manager, other));
    ASSERT_EQ(manager.size(), 2);
    EXPECT_FALSE(manager.containsKey(L"Dropped"));
    EXPECT_EQ(manager.at(1)->fieldText(L"Label"), L"changed <&> \"text\"");

    const SettingsFieldPtr id = manager.at(0)->atKey(L"cId");
    EXPECT_EQ(id->maxLen(), 0); // not the saved form's 500 and 2
    EXPECT_EQ(id->textType(), 0);
    // Its element held no attributes, so the saved form's defaults fill them in: 500, 2 and 0.
    const SettingsFieldPtr blank = manager.at(0)->atKey(L"Blank");
    EXPECT_EQ(blank->toWideString(), L"");
    EXPECT_EQ(blank->maxLen(), 500);
    EXPECT_EQ(blank->textType(), 2);
    EXPECT_EQ(blank->controlType(), 0);
    EXPECT_EQ(manager.at(1)->atKey(L"Blank")->extraStr(), L"extra");
    EXPECT_EQ(manager.at(0)->atKey(L"Load")->coefficientLoadType(), 4);
    // A successful load runs afterLoad once on the manager and once on the record, and no upgrade,
    // because the stored version is the current one.
    EXPECT_EQ(manager.m_afterLoads, 1);
    EXPECT_EQ(manager.at(0)->m_afterLoads, 1);
    EXPECT_EQ(manager.m_upgrades, 0);

    ASSERT_TRUE(Save(manager, other));
    // Equal bytes need the fixture's fixed date, since the save would otherwise depend on the
    // time. Comparing inside EXPECT_TRUE keeps a failure from printing the enciphered content.
    EXPECT_TRUE(settingsFileBytes() == first);
}

TEST_F(SettingsCatalogueFile, AFileWithoutTheSectionLeavesTheConstructorsRecordsAndRunsNoAfterLoad) {
    OtherManager other;
    other.at(0)->setFieldText(L"cName", L"stored");
    // Only the other section is saved, so the file has none for the sample manager.
    ASSERT_TRUE(Save(other));

    SampleManager manager;
    // Differs from the constructor's "First name", so the check below can tell records left alone
    // from records made again.
    manager.at(0)->setFieldText(L"cName", L"kept");
    OtherManager otherAgain;
    // A missing section is no failure: the load still answers true. Code that relies on afterLoad
    // must allow for it not having run.
    ASSERT_TRUE(Load(manager, otherAgain));
    EXPECT_EQ(manager.m_afterLoads, 0);
    ASSERT_EQ(manager.size(), 2);
    EXPECT_EQ(manager.at(0)->fieldText(L"cName"), L"kept");
    EXPECT_EQ(manager.moduleVersion(), 3);
    EXPECT_EQ(otherAgain.m_afterLoads, 1);
    EXPECT_EQ(otherAgain.at(0)->fieldText(L"cName"), L"stored");
}

// Loading replaces the records: each holds exactly the stored fields, fixed records the section lacks
// are gone.
TEST_F(SettingsCatalogueFile, StoredRecordsHoldExactlyTheStoredFields) {
    writeSettingsFileText(SettingsFileAround(Section(
        L"sampleManager", StoredRecord(IdField(L"Second") + L"<Extra><data>x</data>\r\n</Extra>\r\n"))));
    SampleManager manager;
    ASSERT_TRUE(Load(manager));
    ASSERT_EQ(manager.size(), 1);
    EXPECT_FALSE(manager.containsKey(L"First"));
    const SampleManager::RecordPtr second = manager.record(L"Second");
    ASSERT_NE(second.get(), nullptr);
    // The identity and "Extra". A field the constructor does not know is kept, and the
    // constructor's own fields are not filled in, so reading one the file lacks throws.
    EXPECT_EQ(second->size(), 2);
    EXPECT_EQ(second->fieldText(L"Extra"), L"x");
    EXPECT_FALSE(second->holdsField(L"cName"));
    EXPECT_THROW(second->fieldText(L"cName"), BaseException);
}

TEST_F(SettingsCatalogueFile, TwoStoredRecordsWithOneKeyBothStayAndTheLaterIsFoundByKey) {
    const std::wstring earlier =
        StoredRecord(IdField(L"Same") + L"<cName><data>earlier</data>\r\n</cName>\r\n");
    const std::wstring later = StoredRecord(IdField(L"Same") + L"<cName><data>later</data>\r\n</cName>\r\n");
    writeSettingsFileText(SettingsFileAround(Section(L"sampleManager", earlier + later)));
    SampleManager manager;
    ASSERT_TRUE(Load(manager));
    ASSERT_EQ(manager.size(), 2);
    EXPECT_EQ(manager.at(0)->fieldText(L"cName"), L"earlier");
    // The key leads to the later record while indexOfKey answers the first in order, so with a
    // repeated key the two name different records.
    EXPECT_EQ(manager.record(L"Same")->fieldText(L"cName"), L"later");
    EXPECT_EQ(manager.indexOfKey(L"Same"), 0);
}

TEST_F(SettingsCatalogueFile, ASectionThatStandsTwiceIsLoadedFromItsFirstOccurrence) {
    writeSettingsFileText(SettingsFileAround(Section(L"sampleManager", StoredRecord(IdField(L"One"))) +
                                             Section(L"sampleManager", StoredRecord(IdField(L"Two")))));
    SampleManager manager;
    ASSERT_TRUE(Load(manager));
    ASSERT_EQ(manager.size(), 1);
    EXPECT_TRUE(manager.containsKey(L"One"));
    // One afterLoad, so the second occurrence was passed over and not loaded on top of the first.
    EXPECT_EQ(manager.m_afterLoads, 1);
}

TEST_F(SettingsCatalogueFile, ModuleVersionTwoRunsTheUpgradesAndIsSavedBackAsTwo) {
    writeSettingsFileText(SettingsFileAround(
        Section(L"sampleManager",
                StoredRecord(IdField(L"A") + L"<cName><data>a</data>\r\n</cName>\r\n", L"2") +
                    StoredRecord(IdField(L"B")),
                L"2")));
    SampleManager manager;
    ASSERT_TRUE(Load(manager));
    // The upgrades do not raise the stored version. The save below writes 2 again, so the next
    // load runs them once more, and an upgrade must tolerate records it has already treated.
    EXPECT_EQ(manager.moduleVersion(), 2);
    ASSERT_EQ(manager.size(), 2);
    EXPECT_EQ(manager.m_upgrades, 2);
    EXPECT_EQ(manager.m_upgradeSteps, 4);
    EXPECT_EQ(manager.at(0)->moduleVersion(), 2);
    EXPECT_EQ(manager.at(0)->m_upgrades, 2); // one per field of the old record
    EXPECT_EQ(manager.at(1)->moduleVersion(), 3);
    // A record's own version decides about its fields: "B" stands at 3 and counts none, although
    // its section is at 2.
    EXPECT_EQ(manager.at(1)->m_upgrades, 0);

    ASSERT_TRUE(Save(manager));
    const std::wstring text = settingsFileText();
    // The section and its first record both go back as 2; the search after it finds the second
    // record still at 3.
    EXPECT_NE(text.find(L"<sampleManager>\r\n<moduleVersion>2</moduleVersion>\r\n"
                        L"<sampleSettings>\r\n<moduleVersion>2</moduleVersion>\r\n<cId>"),
              std::wstring::npos);
    EXPECT_NE(text.find(L"</sampleSettings>\r\n<sampleSettings>\r\n<moduleVersion>3</moduleVersion>\r\n"),
              std::wstring::npos);
}

// A stored record without its identity, or a child that is no record of the catalogue, fails its
// section: the catalogue keeps the records it had before the load (here its constructor's), still runs
// afterLoad, and the file counts as not loaded so that the exit keeps it; the other sections load.
TEST_F(SettingsCatalogueFile, ASectionThatCannotBeReadKeepsItsRecordsAndTheOtherSectionsLoad) {
    const std::wstring noIdentity = StoredRecord(L"<cName><data>nameless</data>\r\n</cName>\r\n");
    const struct {
        const char* what;
        std::wstring section;
    } cases[] = {
        {"record without identity",
         StoredRecord(IdField(L"Before")) + noIdentity + StoredRecord(IdField(L"After"))},
        {"stray child", StoredRecord(IdField(L"Kept")) + L"<stray>\r\n</stray>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unreadable section comes first, so the other one has to be reached after the
        // failure.
        writeSettingsFileText(SettingsFileAround(Section(L"sampleManager", c.section) +
                                                 Section(L"otherManager", StoredRecord(IdField(L"Loaded")))));
        SampleManager manager;
        OtherManager other;
        // One failed section makes the whole load answer false, even though the other was loaded.
        // False does not mean that nothing changed.
        EXPECT_FALSE(Load(manager, other));
        ASSERT_EQ(manager.size(), 2);
        EXPECT_TRUE(manager.containsKey(L"First"));
        EXPECT_TRUE(manager.containsKey(L"Second"));
        EXPECT_EQ(manager.m_afterLoads, 1);
        ASSERT_EQ(other.size(), 1);
        EXPECT_TRUE(other.containsKey(L"Loaded"));
        EXPECT_EQ(other.m_afterLoads, 1);
        EXPECT_NE(mainLogText().find(L"Settings section sampleManager could not be read"), std::wstring::npos);
    }
}

} // namespace

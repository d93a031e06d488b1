/*
 * Covers the program's event log: how entries are added, which fields they have, and how the log
 * presents itself as a table of time, type and message. An adder creates an entry with a fresh
 * GUID as its key, the current time, a fixed type key and the given text, and appends it. The type
 * key is stored untranslated; its phrase is looked up for the table cell. The journal fixture
 * supplies the time kNow and the phrases, while each test starts with a new, empty log.
 */
#include "JournalFixture.h"
#include "ZendalLogManager.h"

#include "BaseException.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Adder = void (ZendalLogManager::*)(std::wstring);

// Links an adder, held as a pointer to member function, to the type key its entries must carry.
struct LogType {
    Adder add;
    const wchar_t* typeKey;
};

// The position in this table matters: the first test calls the adders in this order and then
// compares entry i with row i.
const LogType kLogTypes[] = {
    {&ZendalLogManager::addNormalStatus, L"LogNormalStatus"},
    {&ZendalLogManager::addDebugMessage, L"LogDebugMessage"},
    {&ZendalLogManager::addProgramBug, L"LogProgramBug"},
    {&ZendalLogManager::addApplicationError, L"LogApplicationError"},
    {&ZendalLogManager::addUserError, L"LogUserError"},
    {&ZendalLogManager::addValidationError, L"LogValidationError"},
    {&ZendalLogManager::addProfileInformation, L"LogProfileInformation"},
};

class EventLog : public JournalTest {
protected:
    ZendalLogManager m_log;
};

TEST_F(EventLog, EachAdderAppendsAnEntryOfItsTypeWithTimeAndANewGuid) {
    EXPECT_EQ(m_log.size(), 0);
    EXPECT_EQ(m_log.elementName(), L"logManager");
    for (const LogType& type : kLogTypes)
        (m_log.*type.add)(L"message of " + std::wstring(type.typeKey));

    // The loop below indexes seven entries, so a wrong count has to end the test here.
    ASSERT_EQ(m_log.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(kLogTypes[i].typeKey);
        const ZendalLogManager::RecordPtr entry = m_log.at(i);
        EXPECT_EQ(entry->elementName(), L"log");
        EXPECT_EQ(entry->fieldText(L"LogTypeId"), kLogTypes[i].typeKey);
        EXPECT_EQ(entry->fieldText(L"LogMessage"), L"message of " + std::wstring(kLogTypes[i].typeKey));
        EXPECT_EQ(entry->fieldText(L"LogWhen"), kNow);
        // 32 hexadecimal digits and four hyphens.
        EXPECT_EQ(entry->fieldText(L"cId").size(), 36u); // GUID form
        EXPECT_EQ(entry->recordKey(), ZendalDataGuid(entry->fieldText(L"cId")));
    }
}

TEST_F(EventLog, EntriesHaveTheFourFieldsWithTheirEditingAttributes) {
    m_log.addNormalStatus(L"Product init started.");
    const ZendalLogManager::RecordPtr entry = m_log.at(0);
    struct Expected {
        const wchar_t* key;
        int controlType;
        int maxLen;
    };
    // These lengths are attributes for editing and do not limit what an adder stores; the test
    // with the 500 characters goes past the 80 given here.
    const Expected expected[] = {
        {L"cId", 0, 0}, {L"LogWhen", 1, 20}, {L"LogMessage", 1, 80}, {L"LogTypeId", 1, 40}};
    ASSERT_EQ(entry->size(), 4);
    for (int i = 0; i < 4; ++i) {
        const SettingsFieldPtr field = entry->at(i);
        EXPECT_EQ(field->key(), ZendalDataGuid(expected[i].key));
        EXPECT_EQ(field->controlType(), expected[i].controlType) << expected[i].key;
        EXPECT_EQ(field->maxLen(), expected[i].maxLen) << expected[i].key;
        EXPECT_EQ(field->textType(), 0) << expected[i].key;
    }
}

TEST_F(EventLog, EqualMessagesAreSeparateEntriesUnderDistinctKeys) {
    for (int i = 0; i < 3; ++i)
        m_log.addUserError(L"same");
    ASSERT_EQ(m_log.size(), 3);
    std::set<std::wstring> keys;
    for (int i = 0; i < 3; ++i) {
        // A set drops duplicates, so three entries with the same text give a size of 3 only if
        // their keys all differ.
        keys.insert(m_log.at(i)->recordKey().toWideString());
        // Looking an entry up by its key must return that very object, not another entry with the
        // same message.
        EXPECT_EQ(m_log.record(m_log.at(i)->recordKey()).get(), m_log.at(i).get());
    }
    EXPECT_EQ(keys.size(), 3u);
}

TEST_F(EventLog, ALongMessageIsKeptWhole) {
    const std::wstring message(500, L'm');
    m_log.addDebugMessage(message);
    EXPECT_EQ(m_log.at(0)->fieldText(L"LogMessage"), message);
    // The arguments are column first, then row: this is the message column of the first entry,
    // which must not shorten the text either.
    EXPECT_EQ(m_log.cellText(2, 0, 0), message);
}

TEST_F(EventLog, TheListShowsTimeTranslatedTypeAndMessage) {
    // The log already exists at this point, so headers and type names found below must have been
    // looked up after its construction. Here the debug type is deliberately left without a phrase.
    addPhrase(L"LogUserError", L"Operator mistake");
    addPhrase(L"LogWhen", L"When");
    addPhrase(L"LogTypeId", L"Type");
    addPhrase(L"LogMessage", L"Message");
    m_log.addUserError(L"Wrong value");
    m_log.addDebugMessage(L"untranslated type");

    EXPECT_EQ(m_log.rowCount(), 2);
    EXPECT_EQ(m_log.columnCount(), 3);
    EXPECT_EQ(m_log.columnWidth(0), 150);
    EXPECT_EQ(m_log.columnWidth(1), 100);
    EXPECT_EQ(m_log.columnWidth(2), 300);
    EXPECT_EQ(m_log.columnHeader(0), L"When");
    EXPECT_EQ(m_log.columnHeader(1), L"Type");
    EXPECT_EQ(m_log.columnHeader(2), L"Message");
    EXPECT_EQ(m_log.cellText(0, 0, 0), kNow);
    EXPECT_EQ(m_log.cellText(1, 0, 0), L"Operator mistake");
    EXPECT_EQ(m_log.cellText(2, 0, 0), L"Wrong value");
    // Second row, type column: lacking a phrase, the cell shows the placeholder and not the raw
    // key.
    EXPECT_EQ(m_log.cellText(1, 1, 0), ZendiTextManager::kTextNotFound);
    // With two entries the valid rows are 0 and 1. A row past the end gives an empty text instead
    // of an exception.
    EXPECT_EQ(m_log.cellText(0, 2, 0), L"") << "no row 2";
}

TEST_F(EventLog, WithoutTheOperatingSystemObjectAnEntryCannotBeMade) {
    // An entry needs this object for its creation. The exception comes before anything is
    // appended, so the log must still be empty afterwards.
    OSMainAccess::Scoped none{SmartCountedPtr<NimbralOSMain>()};
    EXPECT_THROW(m_log.addNormalStatus(L"too early"), BaseException);
    EXPECT_EQ(m_log.size(), 0);
}

} // namespace

/*
 * Tests the history journal against a real file in a fresh data folder. Entries made while a user
 * is logged in become rows of the file, and a second manager built over the same folder stands for
 * the next run of the program. Several tests shorten or alter the file between the two managers to
 * show which rows survive and what the main log reports. A login has to come before the first
 * entry, since nothing is recorded without a user.
 */
#include "JournalFixture.h"
#include "ZendalHistoryManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class HistoryJournal : public JournalUsersTest {
protected:
    // Relative to the data folder, so direct file system calls have to put dataDir() in front.
    static constexpr const char* kJournal = "Activity/History.txt";

    // The journal of a new run: the manager reads the file back.
    static std::unique_ptr<ZendalHistoryManager> restart() {
        return std::make_unique<ZendalHistoryManager>();
    }

    void cutJournal(std::size_t bytes) const {
        const std::string whole = readDataFile(kJournal);
        // The strict comparison leaves at least one byte and keeps the unsigned subtraction below
        // from wrapping. A failure here returns from this helper only, not from the calling test.
        ASSERT_GT(whole.size(), bytes);
        writeDataFile(kJournal, whole.substr(0, whole.size() - bytes));
    }
};

TEST_F(HistoryJournal, NothingIsRecordedBeforeTheFirstLogin) {
    ZendalHistoryManager history;
    history.addEntry(L"Done");
    EXPECT_EQ(history.size(), 0);
    EXPECT_EQ(ZendalHistory(L"Done", L"SOME-GUID").size(), 0) << "no fields without a user";
    // The dropped entry must not even create an empty file.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/" + kJournal));
}

TEST_F(HistoryJournal, RepeatedActionsAreSeparateEntriesUnderTheirOwnGuids) {
    ZendalHistoryManager history;
    logIn(L"UserAdministrator");
    history.addEntry(L"Done");
    // The clock stands still, so both entries agree in action, time and user. Only the GUID tells
    // them apart.
    history.addEntry(L"Done");

    ASSERT_EQ(history.size(), 2);
    EXPECT_NE(history.at(0)->recordKey(), history.at(1)->recordKey());
    for (int i = 0; i < 2; ++i) {
        const ZendalHistoryManager::RecordPtr entry = history.at(i);
        EXPECT_EQ(entry->elementName(), L"history");
        EXPECT_EQ(entry->fieldText(L"cId"), L"Done");
        EXPECT_EQ(entry->fieldText(L"HistoryWhen"), kNow);
        EXPECT_EQ(entry->fieldText(L"HistoryUser"), L"UserAdministrator") << "stored whole";
        // The record's key is the GUID that the cId2 field holds as text.
        EXPECT_EQ(entry->recordKey(), ZendalDataGuid(entry->fieldText(L"cId2")));
        // Finding each entry by its key shows that the second did not replace the first.
        EXPECT_EQ(history.record(entry->recordKey()).get(), entry.get());
    }
    const ZendalHistoryManager::RecordPtr entry = history.at(0);
    EXPECT_EQ(entry->at(0)->key(), ZendalDataGuid(L"cId"));
    EXPECT_EQ(entry->at(3)->key(), ZendalDataGuid(L"cId2"));
    EXPECT_EQ(entry->atKey(L"HistoryWhen")->maxLen(), 20);
    // The limit does not shorten the stored value: UserAdministrator has 17 characters and was
    // read back in full above.
    EXPECT_EQ(entry->atKey(L"HistoryUser")->maxLen(), 12);
    EXPECT_EQ(entry->atKey(L"HistoryUser")->controlType(), 1);
}

TEST_F(HistoryJournal, TheListShowsTheCurrentDisplayNameOfTheUser) {
    addPhrase(L"Done", L"Finished");
    addPhrase(L"HistoryAction", L"Action");
    ZendalHistoryManager history;
    logIn(L"User1");
    history.addEntry(L"Done");
    // Renamed after the entry was made. The entry keeps the key User1, so the list has to look the
    // display name up when it draws the cell.
    m_users->findUser(L"User1")->setFieldText(L"UserDisplayName", L"Robin");

    EXPECT_EQ(history.rowCount(), 1);
    EXPECT_EQ(history.columnCount(), 3);
    EXPECT_EQ(history.columnWidth(0), 150);
    EXPECT_EQ(history.columnWidth(1), 100);
    EXPECT_EQ(history.columnWidth(2), -1);
    EXPECT_EQ(history.columnHeader(2), L"Action");
    EXPECT_EQ(history.cellText(0, 0, 0), kNow);
    EXPECT_EQ(history.cellText(1, 0, 0), L"Robin");
    EXPECT_EQ(history.cellText(2, 0, 0), L"Finished");

    history.at(0)->setFieldText(L"HistoryUser", L"UserGone");
    EXPECT_EQ(history.cellText(1, 0, 0), L"UserGone") << "an account no longer there shows its key";
}

TEST_F(HistoryJournal, AnEntryWrittenBeforeARestartIsThereAfterIt) {
    {
        // The block ends the first manager's life, so what is checked afterwards can come only
        // from the file.
        ZendalHistoryManager history;
        logIn(L"UserAdministrator");
        history.addEntry(L"AngleFormatDMS");
        logIn(L"User1");
        // A raw line break would split the row when the file is read line by line, yet the text
        // must come back unchanged.
        history.addEntry(L"Odd\ttext\\with\r\nbreaks");
    }
    const std::string firstRun = readDataFile(kJournal);
    // FF FE is the byte order mark of little-endian UTF-16, so each of these characters takes two
    // bytes in the file.
    ASSERT_EQ(firstRun.compare(0, 2, "\xFF\xFE"), 0);

    std::unique_ptr<ZendalHistoryManager> history = restart();
    ASSERT_EQ(history->size(), 2);
    EXPECT_EQ(history->at(0)->fieldText(L"cId"), L"AngleFormatDMS");
    EXPECT_EQ(history->at(0)->fieldText(L"HistoryUser"), L"UserAdministrator");
    EXPECT_EQ(history->at(0)->fieldText(L"HistoryWhen"), kNow);
    EXPECT_EQ(history->at(1)->fieldText(L"cId"), L"Odd\ttext\\with\r\nbreaks");
    EXPECT_EQ(history->at(1)->fieldText(L"HistoryUser"), L"User1");
    EXPECT_EQ(history->at(0)->atKey(L"HistoryUser")->maxLen(), 12);

    logIn(L"User1");
    history->addEntry(L"Exit");
    const std::string secondRun = readDataFile(kJournal);
    EXPECT_EQ(secondRun.compare(0, firstRun.size(), firstRun), 0) << "older rows are never rewritten";
    EXPECT_EQ(restart()->size(), 3);
}

struct Cut {
    std::size_t bytes;      // cut from the end of the second row
    int rowsAfterCut;       // read back after the cut
    int rowsAfterNextEntry; // read back after one more entry
};

// A row cut short by a crash is skipped (and logged); the next entry starts on a line of its own.
TEST_F(HistoryJournal, ARowCutShortIsIgnoredAndTheNextEntryStillReadsBack) {
    // A row ends in the bytes 0D 00 0A 00. Cutting one leaves 0D 00 0A, which a single zero byte
    // completes, so First, Second and Third all read back. Cutting two removes the line feed:
    // Second stays lost, and only First and Third remain.
    const Cut cuts[] = {
        {1, 1, 3},  // only the last byte: the next entry's alignment byte completes the row
        {2, 1, 2},  // the line feed
        {3, 1, 2},  // inside the carriage return
        {21, 1, 2}, // into the check
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.bytes);
        // The fixture is set up once for the whole test, so each cut has to remove the file left
        // by the one before.
        std::filesystem::remove(dataDir() + "/" + kJournal);
        logIn(L"User1");
        {
            ZendalHistoryManager history;
            history.addEntry(L"First");
            history.addEntry(L"Second");
        }
        cutJournal(cut.bytes);
        std::unique_ptr<ZendalHistoryManager> history = restart();
        ASSERT_EQ(history->size(), cut.rowsAfterCut);
        EXPECT_EQ(history->at(0)->fieldText(L"cId"), L"First");
        EXPECT_NE(mainLogText().find(L"cut short, is ignored"), std::wstring::npos);

        history->addEntry(L"Third");
        // The new manager is built before the assignment destroys the old one, so both exist for a
        // moment.
        history = restart();
        ASSERT_EQ(history->size(), cut.rowsAfterNextEntry);
        EXPECT_EQ(history->at(0)->fieldText(L"cId"), L"First");
        // Looks at the last entry by size, because the number of rows differs from cut to cut.
        EXPECT_EQ(history->at(history->size() - 1)->fieldText(L"cId"), L"Third");
    }
}

TEST_F(HistoryJournal, ADamagedRowIsSkippedAndTheRowsAfterItAreKept) {
    logIn(L"User1");
    {
        ZendalHistoryManager history;
        history.addEntry(L"First");
        history.addEntry(L"Second");
    }
    std::string bytes = readDataFile(kJournal);
    const std::size_t first = bytes.find('F');
    ASSERT_NE(first, std::string::npos);
    // Swapping one letter keeps the row's length and line ending intact, so only the check stored
    // with the row can reveal the change.
    bytes[first] = 'G';
    writeDataFile(kJournal, bytes);

    std::unique_ptr<ZendalHistoryManager> history = restart();
    ASSERT_EQ(history->size(), 1);
    EXPECT_EQ(history->at(0)->fieldText(L"cId"), L"Second");
    EXPECT_NE(mainLogText().find(L"a damaged row is ignored (line 1)"), std::wstring::npos);
}

TEST_F(HistoryJournal, AnEntryTheFileCannotTakeIsKeptForTheRunAndReported) {
    std::filesystem::create_directories(dataDir() + "/" + kJournal); // a folder where the file belongs
    ZendalHistoryManager history;
    logIn(L"User1");
    history.addEntry(L"Done");
    // The failure is logged rather than thrown, and the entry still counts in memory.
    EXPECT_EQ(history.size(), 1);
    EXPECT_NE(mainLogText().find(L"could not be opened"), std::wstring::npos);
}

} // namespace

/*
 * Runs the automatic backup of the settings against a standing clock and a temporary data folder,
 * and checks when copies are made, what they are called and what they hold. A backup compares the
 * stored LastBackup moment with the clock, writes an enciphered settings copy and a grid copy into
 * the backups folder, and moves LastBackup on only when it succeeds. The fixture puts its own
 * catalogue, settings manager and clock in place of the shared instances, so a test steers the
 * backup by changing those. Other tests cover the folder catalogue itself: its defaults, a partly
 * stored section and the tests folder listing.
 */
#include "SettingsFileFixture.h"
#include "CasePrinting.h"

#include "BaseException.h"
#include "IniSettings.h"
#include "NlecGridWriter.h"
#include "QuorbitFileManager.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// 5 January 2025, 12:00:00 UTC.
constexpr std::int64_t kNow = 1736078400;
constexpr std::int64_t kDay = 86400;

// The date in both names is that of kNow, so these two fit only while the clock stands on that
// day; a test that moves the clock to another day spells out its own names.
const char* const kSettingsCopy = "Backups/2025_01_05_SettingsQ6Plus.xml";
const char* const kGridCopy = "Backups/2025_01_05_NLEC.txt";

// Time moves only when a test assigns m_now, so an interval can be hit to the second.
class FixedClock : public StoredTimeClock {
public:
    std::int64_t now() const override { return m_now; }
    std::int64_t m_now = kNow;
};

bool WriteGridFile(const std::wstring& path) {
    std::ofstream out(Vantrel::Text::ToUtf8(path), std::ios::binary);
    out << "NLEC Data File\n";
    // A file that could not be opened leaves the stream failed, so a missing folder and a failed
    // write both come back as false.
    return static_cast<bool>(out.flush());
}

// Stands for a grid writer that fails: it reports false and leaves no file behind.
bool RefuseGridFile(const std::wstring&) {
    return false;
}

// A start of the program as the backup sees it: the file catalogue, the settings file holding it, a
// standing clock, the local date in UTC and a grid writer that writes a small file.
class FileManagerTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        // The dated names depend on the local date, so the zone is set to UTC for the test. The
        // old value is kept as an optional because an unset TZ must be unset again later, not set
        // to an empty text.
        if (const char* zone = std::getenv("TZ"))
            m_savedZone = zone;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // The settings copy is a save of the registered sections, so without this the copy would
        // lack the file catalogue and its LastBackup.
        m_settings.append(&m_files);
        SetNlecGridWriter(WriteGridFile);
    }
    void TearDown() override {
        // The grid writer and the TZ variable belong to the whole process, so both are put back or
        // later tests would run with them.
        SetNlecGridWriter(nullptr);
        if (m_savedZone)
            ::setenv("TZ", m_savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        SettingsFileTest::TearDown();
    }

    std::wstring lastBackup() { return m_files.record(L"FMBackups")->fieldText(L"LastBackup"); }
    void setLastBackup(const std::wstring& text) {
        m_files.record(L"FMBackups")->addField(L"LastBackup", text, 0);
    }
    bool exists(const char* relative) const { return std::filesystem::exists(dataDir() + "/" + relative); }

    // A file written by the settings manager, deciphered.
    std::wstring decipheredFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The bytes are deciphered in place and only then read as UTF-16 text; turned into text
        // first, they could not be deciphered any more.
        XteaDecipherBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), FileCipherKey());
        return Vantrel::Text::FromUtf16LeBytes(bytes);
    }

    QuorbitFileManager m_files;
    ZendalSettingsManager m_settings;
    FixedClock m_clock;

private:
    std::optional<std::string> m_savedZone;
    // Members are destroyed in reverse order, so the three Scoped objects go before the catalogue,
    // manager and clock they point to. Keep them declared after those.
    ZendalInstanceSeam<QuorbitFileManager>::Scoped m_useFiles{&m_files};
    ZendalInstanceSeam<ZendalSettingsManager>::Scoped m_useSettings{&m_settings};
    ZendalInstanceSeam<StoredTimeClock>::Scoped m_useClock{&m_clock};
};

TEST_F(FileManagerTest, HoldsTheSevenCategoriesWithTheirFolders) {
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"Archives", L"Archives"}, {L"FMBackups", L"Backups"}, {L"FMDiagnostics", L"Diagnostics"},
        {L"FMExports", L"Exports"}, {L"FMRuns", L"Runs"},       {L"FMTemplates", L"Templates"},
        {L"FMTests", L"Tests"}};
    ASSERT_EQ(m_files.size(), 7);
    // Records are compared by position, so the order of the categories is fixed as well as their
    // names and folders.
    for (int i = 0; i < m_files.size(); ++i) {
        const QuorbitFileManager::RecordPtr file = m_files.at(i);
        EXPECT_EQ(file->recordKey(), ZendalDataGuid(expected[i].first));
        EXPECT_EQ(file->fieldText(L"FMFolderName"), expected[i].second);
        EXPECT_EQ(file->fieldText(L"FMFullPath"), L"");
        EXPECT_EQ(file->atKey(L"FMFolderName")->maxLen(), 256);
        EXPECT_EQ(file->atKey(L"FMFolderName")->textType(), 11);
        EXPECT_EQ(file->atKey(L"FMFullPath")->controlType(), 1);
    }
    EXPECT_EQ(m_files.elementName(), L"fileManager3");
    EXPECT_EQ(m_files.at(0)->elementName(), L"file");
    EXPECT_EQ(m_files.pathInBackupsFolder(L"x.xml"), L"Backups\\x.xml");
    EXPECT_EQ(m_files.pathInFolder(L"Archives", L"run.dat"), L"Archives\\run.dat");
    // An unknown category is an error, not an empty folder.
    EXPECT_THROW(m_files.folderOf(L"FMNoSuchCategory"), BaseException);
}

TEST_F(FileManagerTest, AFirstStartMakesTheFoldersAndRecordsTheMomentWithoutCopies) {
    // The data folder itself goes too, so CreateDataSubfolders has to make it along with the
    // folders in it.
    std::filesystem::remove_all(dataDir());
    m_files.CreateDataSubfolders();
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        EXPECT_TRUE(entry.is_directory()) << entry.path();
        made.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order. The eleven names are the seven
    // category folders and four that are in no category: Activity, LogosAndBitmaps, Settings and
    // Text.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"Activity", "Archives", "Backups", "Diagnostics", "Exports",
                                              "LogosAndBitmaps", "Runs", "Settings", "Templates", "Tests",
                                              "Text"}));

    // With no LastBackup stored there is nothing to measure from, so the first call only records
    // the present moment and the interval starts there.
    EXPECT_EQ(m_files.RunAutomaticSettingsBackup(), QuorbitFileManager::BackupResult::NotDue);
    EXPECT_EQ(lastBackup(), FormatStoredTime(kNow));
    EXPECT_EQ(m_files.record(L"FMBackups")->atKey(L"LastBackup")->controlType(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dataDir() + "/Backups"));
}

TEST_F(FileManagerTest, SevenDaysLaterBothDatedCopiesAreWrittenAndTheMomentAdvances) {
    m_files.CreateDataSubfolders();
    ASSERT_EQ(m_files.RunAutomaticSettingsBackup(), QuorbitFileManager::BackupResult::NotDue);
    const std::wstring firstMoment = lastBackup();

    // Exactly seven days on, the shortest wait that is due when the INI file sets no interval. The
    // date in the names becomes 12 January.
    m_clock.m_now = kNow + 7 * kDay;
    const char* const settingsCopy = "Backups/2025_01_12_SettingsQ6Plus.xml";
    EXPECT_EQ(m_files.RunAutomaticSettingsBackup(), QuorbitFileManager::BackupResult::Written);
    EXPECT_EQ(readDataFile("Backups/2025_01_12_NLEC.txt"), "NLEC Data File\n");
    // A fresh save of the registered sections, enciphered, holding the moment of the backup before.
    const std::wstring copy = decipheredFile(dataDir() + "/" + settingsCopy);
    EXPECT_NE(copy.find(L"<fileManager3>"), std::wstring::npos);
    EXPECT_NE(copy.find(L"<LastBackup><data>" + firstMoment + L"</data>"), std::wstring::npos);
    // The copy still holds the earlier moment while the catalogue now holds the new one, so the
    // settings copy has to be saved before LastBackup moves on.
    EXPECT_EQ(lastBackup(), FormatStoredTime(kNow + 7 * kDay));
    EXPECT_FALSE(exists("Settings/SettingsQ6Plus.xml")) << "the settings file itself is not written";
}

struct Schedule {
    const char* name;
    const wchar_t* interval; // INI [System] BackupEveryDays; null: not in the file
    std::wstring lastBackup; // stored time text
    bool copies;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Schedule.
void PrintTo(const Schedule& c, std::ostream* out) {
    PrintCase(c, out);
}

// FileManagerTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class BackupSchedule : public FileManagerTest, public ::testing::WithParamInterface<Schedule> {};

TEST_P(BackupSchedule, CopiesAreMadeOnceTheIntervalHasPassed) {
    const Schedule& schedule = GetParam();
    // A null interval leaves the key out of the file, which is how the default of seven days is
    // reached.
    if (schedule.interval)
        WriteIniString(IniFileName, L"System", L"BackupEveryDays", schedule.interval);
    m_files.CreateDataSubfolders();
    setLastBackup(schedule.lastBackup);

    const QuorbitFileManager::BackupResult result = m_files.RunAutomaticSettingsBackup();
    EXPECT_EQ(result, schedule.copies ? QuorbitFileManager::BackupResult::Written
                                      : QuorbitFileManager::BackupResult::NotDue);
    EXPECT_EQ(exists(kSettingsCopy), schedule.copies);
    EXPECT_EQ(exists(kGridCopy), schedule.copies);
    // A backup that is not due leaves the stored text as it was, even one that is no time at all,
    // such as "yesterday".
    EXPECT_EQ(lastBackup(), schedule.copies ? FormatStoredTime(kNow) : schedule.lastBackup);
}

// A backup is due once the time passed reaches the interval. Six days and 23 hours are 601200
// seconds, short of the 604800 in seven days; seven days exactly are enough. With an interval of 0
// the same moment is due, but a moment two days ahead is not, since the time passed is then
// negative.
INSTANTIATE_TEST_SUITE_P(
    Intervals, BackupSchedule,
    ::testing::Values(
        Schedule{"SixDays23Hours", nullptr, FormatStoredTime(kNow - 6 * kDay - 23 * 3600), false},
        Schedule{"SevenDays", nullptr, FormatStoredTime(kNow - 7 * kDay), true},
        Schedule{"ThreeDaysOfThree", L"3", FormatStoredTime(kNow - 3 * kDay), true},
        Schedule{"ZeroSameMoment", L"0", FormatStoredTime(kNow), true},
        Schedule{"NegativeSameMoment", L"-2", FormatStoredTime(kNow), true},
        Schedule{"ZeroButInTheFuture", L"0", FormatStoredTime(kNow + 2 * kDay), false},
        Schedule{"NotANumberCountsAsSeven", L"weekly", FormatStoredTime(kNow - 6 * kDay), false},
        Schedule{"NotANumberSevenDays", L"weekly", FormatStoredTime(kNow - 7 * kDay), true},
        Schedule{"TextWithoutComma", nullptr, L"yesterday", false}),
    [](const ::testing::TestParamInfo<Schedule>& info) { return info.param.name; });

TEST_F(FileManagerTest, TwoBackupsOnOneDateWriteTheSameNames) {
    WriteIniString(IniFileName, L"System", L"BackupEveryDays", L"0");
    m_files.CreateDataSubfolders();
    setLastBackup(FormatStoredTime(kNow));
    ASSERT_EQ(m_files.RunAutomaticSettingsBackup(), QuorbitFileManager::BackupResult::Written);
    // One hour later is still 5 January, and with an interval of 0 the second backup is due. Its
    // two files replace the first two, so the folder holds two entries and not four.
    m_clock.m_now = kNow + 3600;
    ASSERT_EQ(m_files.RunAutomaticSettingsBackup(), QuorbitFileManager::BackupResult::Written);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dataDir() + "/Backups"))
        ++entries;
    EXPECT_EQ(entries, 2u);
}

TEST_F(FileManagerTest, ACopyThatCannotBeWrittenIsLoggedAndTheMomentStays) {
    const std::wstring previous = FormatStoredTime(kNow - 8 * kDay);
    struct Failure {
        const char* name;
        bool backupsIsAFile;
        NlecGridWriter grid;
    };
    // In the first case neither copy can be written, since a plain file stands where the folder
    // should be. In the second only the grid copy fails, and the backup as a whole still counts as
    // failed.
    const Failure failures[] = {
        {"backups folder is a file", true, WriteGridFile},
        {"grid writer fails", false, RefuseGridFile},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // The first case leaves Backups as a plain file, which has to go before the second can
        // have a folder of that name. The file is written before CreateDataSubfolders so that the
        // folder cannot be made.
        std::filesystem::remove_all(dataDir() + "/Backups");
        if (failure.backupsIsAFile)
            writeDataFile("Backups", "not a folder");
        m_files.CreateDataSubfolders();
        SetNlecGridWriter(failure.grid);
        // Eight days back makes the backup due in both cases, so the answer is Failed and not
        // NotDue.
        setLastBackup(previous);

        EXPECT_EQ(m_files.RunAutomaticSettingsBackup(), QuorbitFileManager::BackupResult::Failed);
        EXPECT_EQ(lastBackup(), previous);
        const std::wstring log = mainLogText();
        EXPECT_NE(log.find(L"Automatic settings backup"), std::wstring::npos) << log;
        if (!failure.backupsIsAFile) {
            EXPECT_TRUE(exists(kSettingsCopy)) << "the copy that could be written is kept";
        }
    }
}

TEST_F(FileManagerTest, WithoutAGridOwnerTheSettingsCopyAloneCompletesTheBackup) {
    // No writer at all differs from one that answers false: the grid copy is left out and the
    // backup still counts as written, with its moment moved on.
    SetNlecGridWriter(nullptr);
    m_files.CreateDataSubfolders();
    setLastBackup(FormatStoredTime(kNow - 7 * kDay));

    EXPECT_EQ(m_files.RunAutomaticSettingsBackup(), QuorbitFileManager::BackupResult::Written);
    EXPECT_TRUE(exists(kSettingsCopy));
    EXPECT_FALSE(exists(kGridCopy));
    EXPECT_EQ(lastBackup(), FormatStoredTime(kNow));
}

TEST_F(FileManagerTest, ACopyGoesToTheFolderTheOperatorChose) {
    const std::string chosen = dataDir() + "/../Keep";
    // The folder has to exist first: canonical throws on a missing path, and here no call to
    // CreateDataSubfolders makes it.
    std::filesystem::create_directories(chosen);
    const std::wstring chosenFull = Vantrel::Text::FromUtf8(std::filesystem::canonical(chosen).string());
    // A full path in the folder name is used as it stands and not placed under the data folder.
    m_files.record(L"FMBackups")->setFieldText(L"FMFolderName", chosenFull);
    setLastBackup(FormatStoredTime(kNow - 7 * kDay));

    ASSERT_EQ(m_files.RunAutomaticSettingsBackup(), QuorbitFileManager::BackupResult::Written);
    EXPECT_TRUE(std::filesystem::exists(chosen + "/2025_01_05_SettingsQ6Plus.xml"));
    EXPECT_TRUE(std::filesystem::exists(chosen + "/2025_01_05_NLEC.txt"));
}

TEST_F(FileManagerTest, APartialSectionLoadsWithTheMissingCategoriesAndFieldsFromTheDefaults) {
    QuorbitFileManager stored;
    // The stored section lacks two whole categories and one field of a third, and one folder name
    // differs from its default, so the load has to add what is missing without touching what is
    // there.
    stored.removeKey(L"Archives");
    stored.removeKey(L"FMRuns");
    stored.record(L"FMTests")->removeKey(L"FMFullPath");
    stored.record(L"FMExports")->setFieldText(L"FMFolderName", L"MyExports");
    ASSERT_TRUE(Save(stored));
    const std::string fileBefore = settingsFileBytes();

    QuorbitFileManager files;
    ASSERT_TRUE(Load(files));
    std::vector<std::wstring> keys;
    for (int i = 0; i < files.size(); ++i)
        keys.push_back(files.at(i)->recordKey().toWideString());
    // The five stored categories come first in file order; the two missing ones follow, although
    // Archives is first in the defaults.
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"FMBackups", L"FMDiagnostics", L"FMExports", L"FMTemplates",
                                               L"FMTests", L"Archives", L"FMRuns"}));
    EXPECT_EQ(files.folderOf(L"Archives"), L"Archives\\");
    EXPECT_EQ(files.folderOf(L"FMRuns"), L"Runs\\");
    EXPECT_EQ(files.folderOf(L"FMExports"), L"MyExports\\");
    const QuorbitFileManager::RecordPtr tests = files.record(L"FMTests");
    // The field that was missing comes back as the last of three, with its default length of 256.
    ASSERT_EQ(tests->size(), 3);
    EXPECT_EQ(tests->at(2)->key(), ZendalDataGuid(L"FMFullPath"));
    EXPECT_EQ(tests->at(2)->maxLen(), 256);

    const std::wstring log = mainLogText();
    EXPECT_NE(log.find(L"fileManager3"), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"FMTests.FMFullPath"), std::wstring::npos) << log;
    EXPECT_EQ(settingsFileBytes(), fileBefore) << "the file gains the defaults only with its next save";
}

TEST_F(FileManagerTest, TheTestListingUsesTheTestsFolderOfTheCatalogue) {
    writeDataFile("MyTests/one.tst", "x");
    m_files.record(L"FMTests")->setFieldText(L"FMFolderName", L"MyTests");
    // The listing asks an installed function for its folder, and that function reads the catalogue
    // the fixture put in place. It is removed again after the listing, since it would otherwise
    // outlast this test's catalogue.
    QuorbitFileManager::installTestsFolderPath();
    std::vector<std::wstring> names;
    ListTestsFolderFiles(names);
    SetTestsFolderPathFunction(nullptr);
    EXPECT_NE(std::find(names.begin(), names.end(), L"one.tst"), names.end());
}

} // namespace

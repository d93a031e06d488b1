/*
 * Knows the folder of each category of stored files, builds paths in them and runs the periodic
 * settings backup. One table of categories drives the constructor, the repair after a load and the
 * folder list, so a new category is added in one place. Paths start from the folder name in the
 * record, which the operator may have changed, not from the table. The backup reads its last
 * moment from the "FMBackups" record, writes its copies into that category's folder and moves the
 * moment on only when they succeed.
 */
#include "QuorbitFileManager.h"

#include "DataFolder.h"
#include "IniSettings.h"
#include "MainLog.h"
#include "MergeDefaultFields.h"
#include "NlecGridWriter.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "ZendalSettingsManager.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace {

struct Category {
    const wchar_t* key;
    const wchar_t* folderName;
};

// Pairs a record key with its default folder name, which can differ: "FMBackups" starts with the
// folder "Backups".
const Category kCategories[] = {
    {L"Archives", L"Archives"}, {L"FMBackups", L"Backups"}, {L"FMDiagnostics", L"Diagnostics"},
    {L"FMExports", L"Exports"}, {L"FMRuns", L"Runs"},       {L"FMTemplates", L"Templates"},
    {L"FMTests", L"Tests"},
};

// These are the fixed default names, whatever folders the records name. Activity, LogosAndBitmaps,
// Settings and Text have no category record, so this list is kept apart from kCategories.
const wchar_t* const kDataSubfolders[] = {L"Activity", L"Archives",        L"Backups", L"Diagnostics",
                                          L"Exports",  L"LogosAndBitmaps", L"Runs",    L"Templates",
                                          L"Tests",    L"Settings",        L"Text"};

const ZendalDataGuid kBackups(L"FMBackups");
const ZendalDataGuid kLastBackup(L"LastBackup");
const ZendalDataGuid kFolderName(L"FMFolderName");

// "%0<digits>d" in the "C" locale: the sign first, then zeros up to the width.
std::wstring Padded(int value, int digits) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // Zeros go in after the sign: -5 in four places gives "-005", while 7 in two gives "07". A
    // longer number is left uncut.
    const std::size_t signLength = value < 0 ? 1 : 0;
    const auto width = static_cast<std::size_t>(digits);
    if (text.size() < width)
        text.insert(signLength, width - text.size(), '0');
    return std::wstring(text.begin(), text.end());
}

// "%04d_%02d_%02d_%s" of the local date of the moment.
std::wstring DatedName(std::int64_t moment, const std::wstring& name) {
    const auto seconds = static_cast<std::time_t>(moment);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0, so a tm_mon of 2 is written as "03". With
    // the year first, the names sort by date.
    return Padded(local.tm_year + 1900, 4) + L"_" + Padded(local.tm_mon + 1, 2) + L"_" +
           Padded(local.tm_mday, 2) + L"_" + name;
}

std::wstring WithSlashes(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

// The instance is asked at each call, so a changed tests folder takes effect without installing
// the function again.
std::wstring TestsFolderPath(const std::wstring& fileName) {
    return QuorbitFileManager::instance().pathInFolder(L"FMTests", fileName);
}

} // namespace

QuorbitFileManager::QuorbitFileManager() {
    for (const Category& category : kCategories)
        addRecord(new QuorbitFile(category.key, category.folderName));
}

// Repairs a loaded section in two ways: a missing category gets a whole new record, and an
// existing one gets only the fields it lacks, keeping the operator's values.
void QuorbitFileManager::afterLoad() {
    std::vector<std::wstring> added;
    for (const Category& category : kCategories) {
        // A key whose record pointer is null counts as missing, so it is not dereferenced below.
        if (!containsKey(category.key) || !record(category.key).get()) {
            addRecord(new QuorbitFile(category.key, category.folderName));
            added.push_back(category.key);
            continue;
        }
        QuorbitFile defaults(category.key, category.folderName);
        // The report names a whole record by its key and a single field with a dot, such as
        // "FMBackups.FMFullPath".
        for (const std::wstring& field : MergeDefaultFields(*record(category.key), defaults))
            added.push_back(std::wstring(category.key) + L"." + field);
    }
    ReportMergedDefaults(elementName(), added);
}

std::wstring QuorbitFileManager::folderOf(const ZendalDataGuid& category) {
    // The separator is part of the answer, so callers append a file name directly: "Backups"
    // becomes "Backups\" and then the name.
    return record(category)->fieldText(kFolderName) + L"\\";
}

std::wstring QuorbitFileManager::pathInFolder(const ZendalDataGuid& category, const std::wstring& fileName) {
    return folderOf(category) + fileName;
}

std::wstring QuorbitFileManager::pathInBackupsFolder(const std::wstring& fileName) {
    return pathInFolder(kBackups, fileName);
}

std::wstring QuorbitFileManager::pathInArchivesFolder(const std::wstring& fileName) {
    return pathInFolder(L"Archives", fileName);
}

std::vector<std::wstring> QuorbitFileManager::categoryFolders() {
    std::vector<std::wstring> folders;
    for (const Category& category : kCategories) {
        // Incomplete categories are skipped, so the list can be shorter than the table; folderOf
        // reads the record and its field without such a check.
        if (!containsKey(category.key) || !record(category.key).get() ||
            !record(category.key)->holdsField(kFolderName))
            continue;
        folders.push_back(folderOf(category.key));
    }
    return folders;
}

void QuorbitFileManager::CreateDataSubfolders() {
    for (const wchar_t* const folder : kDataSubfolders)
        CreateDataSubfolder(folder);
}

QuorbitFileManager::BackupResult QuorbitFileManager::RunAutomaticSettingsBackup() {
    const std::int64_t now = StoredTimeClock::current().now();
    const RecordPtr backups = record(kBackups);
    // A record that never noted a backup gets the present moment, so the waiting time starts with
    // this call.
    if (!backups->holdsField(kLastBackup))
        backups->addField(kLastBackup.text(), FormatStoredTime(now), 0);

    const std::int32_t days = DaysSinceDate(backups->fieldText(kLastBackup), now);
    const int interval = ReadIniInt(IniFileName, L"System", L"BackupEveryDays", L"7");
    // With the default of 7, six days give NotDue and seven days start the backup.
    if (days < interval)
        return BackupResult::NotDue;

    // The copy of the settings still holds the previous "LastBackup", as a backup made before this
    // moment should.
    const std::wstring settingsCopy = pathInBackupsFolder(DatedName(now, L"SettingsQ6Plus.xml"));
    // The result is kept instead of returning at once, so the grid copy is still attempted when
    // the settings copy fails.
    const bool settingsWritten = ZendalSettingsManager::instance().save(settingsCopy);
    if (!settingsWritten)
        WriteMainLog(L"Automatic settings backup: the settings copy was not written: " +
                     ToAppDataPath(settingsCopy));

    const std::wstring gridCopy =
        WithSlashes(ToAppDataPath(pathInBackupsFolder(DatedName(now, L"NLEC.txt"))));
    // Without a grid owner there is no grid to copy; the settings copy alone completes the backup.
    const bool gridWritten = !HasNlecGridWriter() || WriteNlecGridFile(gridCopy);
    if (!gridWritten)
        WriteMainLog(L"Automatic settings backup: the error-correction grid copy was not written: " +
                     gridCopy);

    if (!settingsWritten || !gridWritten)
        return BackupResult::Failed;
    // Reached only when nothing failed. After a failure the old moment stays, so the backup is
    // still due at the next call.
    backups->setFieldText(kLastBackup, FormatStoredTime(now));
    return BackupResult::Written;
}

// Passes the tests folder lookup on as a function, so the code that calls it need not know this
// manager.
void QuorbitFileManager::installTestsFolderPath() {
    SetTestsFolderPathFunction(TestsFolderPath);
}

VANTREL_CATALOGUE_MADE(QuorbitFileManager, QuorbitFile);

#pragma once

#include "QuorbitFile.h"
#include "SettingsCatalogue.h"

#include <string>
#include <vector>

// The folders of the program's stored files, one record per category ("Archives", "FMBackups",
// "FMDiagnostics", "FMExports", "FMRuns", "FMTemplates", "FMTests"). A section of the settings file, so
// the folders the operator chose survive restarts. Also the two start-up services of the data folder:
// its standard subfolders and the automatic settings backup.
class QuorbitFileManager : public SettingsCatalogue<QuorbitFileManager, QuorbitFile> {
public:
    // What the automatic backup did.
    enum class BackupResult {
        NotDue,  // fewer days since the last backup than the interval
        Written, // both copies written; "LastBackup" now holds this start's moment
        Failed,  // a copy could not be written (main log); "LastBackup" unchanged, so the next start retries
    };

    QuorbitFileManager();

    std::wstring elementName() const override { return L"fileManager3"; }

    // A stored section lacking categories or fields of the constructor's records gets them from the
    // defaults: missing records at the end in the constructor's order, missing fields at the end of their
    // record. The main log names them.
    void afterLoad() override;

    // The category's "FMFolderName" followed by "\"; a missing category throws BaseException
    // "operator->() NULL PTR" naming QuorbitFile.
    std::wstring folderOf(const ZendalDataGuid& category);
    // The folder of the category and the file name, not yet mapped into the data folder (ToAppDataPath).
    std::wstring pathInFolder(const ZendalDataGuid& category, const std::wstring& fileName);
    std::wstring pathInBackupsFolder(const std::wstring& fileName);
    // The tests' and templates' folders ("FMTests", "FMTemplates") and the file name.
    std::wstring pathInTestsFolder(const std::wstring& fileName) { return pathInFolder(L"FMTests", fileName); }
    std::wstring pathInTemplatesFolder(const std::wstring& fileName) {
        return pathInFolder(L"FMTemplates", fileName);
    }
    // The "Archives" folder and the name; a missing record or folder field throws BaseException.
    std::wstring pathInArchivesFolder(const std::wstring& fileName);
    // The folder of every category held, as folderOf gives it, in the constructor's order; a category
    // without a record or a folder field is left out.
    std::vector<std::wstring> categoryFolders();

    // Creates, each when missing, the standard subfolders of the data folder: "Activity", "Archives",
    // "Backups", "Diagnostics", "Exports", "LogosAndBitmaps", "Runs", "Templates", "Tests", "Settings",
    // "Text". Folders chosen for the categories are not made here. Reports nothing.
    void CreateDataSubfolders();

    // Every INI [System] BackupEveryDays days (default 7) writes a fresh save of the settings file and the
    // error-correction grid into the backups folder, named "<yyyy>_<mm>_<dd>_SettingsQ6Plus.xml" and
    // "<yyyy>_<mm>_<dd>_NLEC.txt" from the local date. The first start without "LastBackup" only records
    // the present moment. Run once per start, after the hardware has started.
    BackupResult RunAutomaticSettingsBackup();

    // Makes the settings file's listing of tests use the folder of "FMTests"; called at start-up.
    static void installTestsFolderPath();
};

VANTREL_CATALOGUE_EXTERN(QuorbitFileManager, QuorbitFile);

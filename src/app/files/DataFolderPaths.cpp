/*
 * Builds the paths of the program's data folders and saves the settings. Some functions return a
 * path relative to the data folder and others a resolved one, so a caller must know which it holds
 * before passing it on.
 */
#include "DataFolderPaths.h"

#include "DataFolder.h"
#include "QuorbitFileManager.h"
#include "ZendalLogManager.h"
#include "ZendalSettingsManager.h"

std::wstring RunsFolderPath(QuorbitFileManager& files, const std::wstring& fileName) {
    return files.pathInFolder(L"FMRuns", fileName);
}

std::wstring ExportsFolderPath(QuorbitFileManager& files, const std::wstring& fileName) {
    return files.pathInFolder(L"FMExports", fileName);
}

std::wstring DiagnosticsFolderPath(QuorbitFileManager& files, const std::wstring& fileName) {
    return files.pathInFolder(L"FMDiagnostics", fileName);
}

std::wstring DiagnosticsFilePath(const std::wstring& fileName) {
    return DiagnosticsFolderPath(QuorbitFileManager::instance(), fileName);
}

// Only the folder goes through CommonDataFolderPath; the file name is appended afterwards,
// unchecked, so the caller must have made sure that it is a plain name.
std::wstring ExportFilePath(const std::wstring& subFolder, const std::wstring& fileName) {
    return CommonDataFolderPath(ExportsFolderPath(QuorbitFileManager::instance(), subFolder)) + L"/" + fileName;
}

// Stays relative, as "Settings\" plus the name, unlike TextFilePath, which resolves its result
// with ToAppDataPath.
std::wstring SettingsFolderPath(const std::wstring& fileName) {
    return L"Settings\\" + fileName;
}

std::wstring TextFilePath(const std::wstring& fileName) {
    return ToAppDataPath(L"Text\\" + fileName);
}

void SaveSettings() {
    ZendalLogManager& journal = ZendalLogManager::instance();
    journal.addNormalStatus(L"Starting to save settings...");
    // A refused save (a file that failed to load, a failed write) is named in the main log; the journal
    // does not claim it.
    if (ZendalSettingsManager::instance().save(SettingsFolderPath(L"SettingsQ6Plus.xml")))
        journal.addNormalStatus(L"... settings saved.");
    else
        journal.addNormalStatus(L"... settings not saved.");
}

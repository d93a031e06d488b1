#pragma once

#include <string>

class QuorbitFileManager;

// The folders the application core stores its files in. The category paths give the catalogue
// folder's name, a backslash and the file name, not yet mapped into the data folder (ToAppDataPath); a
// missing category or folder field throws BaseException "operator->() NULL PTR".
std::wstring RunsFolderPath(QuorbitFileManager& files, const std::wstring& fileName);
std::wstring ExportsFolderPath(QuorbitFileManager& files, const std::wstring& fileName);
std::wstring DiagnosticsFolderPath(QuorbitFileManager& files, const std::wstring& fileName);
// In the diagnostics folder of the one catalogue.
std::wstring DiagnosticsFilePath(const std::wstring& fileName);
// The full path of the file in the sub-folder of the exports folder; the sub-folder is created with
// its parents when missing.
std::wstring ExportFilePath(const std::wstring& subFolder, const std::wstring& fileName);
// Relative to the data folder: "Settings\" and the name.
std::wstring SettingsFolderPath(const std::wstring& fileName);
// "Text\" and the name inside the data folder.
std::wstring TextFilePath(const std::wstring& fileName);

// Writes every registered settings catalogue to the settings file, between the journal entries
// "Starting to save settings..." and "... settings saved." ("... settings not saved." when the save was
// refused). A failed write, and a file that failed to load in this run, keep the old file.
void SaveSettings();

#pragma once

#include <cstdint>
#include <string>

// The open, save and choose-folder dialogs of the application's commands, each with its own title,
// filter and extension, shown through the installed FileChooser. Each answers true when the operator
// chose, with the choice in the out text; false when the operator cancelled or the chooser failed (the
// failure goes to the main log) and the out text is then left alone, except that BrowseForFolder
// clears it first. The text given in may name the file the dialog starts with. When the file-name part
// of a chosen path holds no dot, the dialog's extension is added. GUI thread only.

// "OpenTableFile"; "Test File(*.csv)", "Csv Files(*.*)"; adds ".csv".
bool ChooseTableFile(std::wstring& file, const std::wstring& initialFolder);
// "ChooseRunToImport"; "Run File(*.vntrundata)", "All Files(*.*)"; adds ".vntrundata".
bool ChooseRunFileToImport(std::wstring& file, const std::wstring& initialFolder);
// "Load Test Runs"; "Csv File(*.csv)"; several files, no extension added. One file answers its full
// path; several the folder, then each file name, separated by zero units. False when the answer
// would not fit in `size` UTF-16 units with a closing zero.
bool ChooseRunFilesToLoad(std::wstring& files, std::int32_t size, const std::wstring& initialFolder);
// "Read Settings File"; "Settings File(*.txt)", "All Files(*.*)"; adds ".txt".
bool ChooseSettingsFileToRead(std::wstring& file, const std::wstring& initialFolder);
// "OpenTestFile"; "Test File(*.vnttestdef)", "All Files(*.*)"; adds ".vnttestdef".
bool ChooseTestFile(std::wstring& file, const std::wstring& initialFolder);
// A save dialog with the caller's title that asks before overwriting; filters and extension as
// ChooseTestFile.
bool ChooseTestFileToSave(const std::wstring& title, std::wstring& file, const std::wstring& initialFolder);
// The folder chooser with the caller's title.
bool BrowseForFolder(const std::wstring& title, std::wstring& path);

// The path with the extension added when its file-name part (after the last "/") holds no dot.
std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension);

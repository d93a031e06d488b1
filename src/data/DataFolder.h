#pragma once

#include <string>

// The one folder that holds every file the main program keeps. It is VANTREL_DATA_DIR when set,
// else "Vantrel" in the user's public-share folder. Names written with backslashes ("Settings\x.ini")
// are resolved with "/" here, the one place where data paths are joined.

// The data folder itself, created when missing; empty when no home for it can be found.
std::wstring DataFolderRoot();

// Makes sure the data folder and its named subfolder exist; nothing happens without a data folder.
void CreateDataSubfolder(const std::wstring& name);

// The data folder's named subfolder (created when missing); empty without a data folder.
std::wstring CommonDataFolderPath(const std::wstring& name);

// What the data folder is worked out from (the environment values read for it); while it stays the
// same, so does the folder. Lets a reader keep a resolved path without creating the folder again.
std::string DataFolderSource();

// A full path (one beginning with "/", or one with at least two backslashes) is returned unchanged;
// any other name is put below the data folder, which is created when missing. Without a data folder
// the name itself.
std::wstring ToAppDataPath(const std::wstring& name);

// True when a name that came from outside (a typed answer, an imported test name) stays inside its
// folder: not empty, no separator, not "." or "..".
bool IsPlainFileName(const std::wstring& name);

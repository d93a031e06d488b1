#pragma once

#include <string>
#include <vector>

class QuorbitFileManager;

// What saves killed between their write and their rename leave behind: the hidden temporary files of
// files written whole (".<name>.<process id>-<serial>.tmp") and, in the archives folder, the copies of
// run files being archived ("<run file>.vntrundata.part", "<run file>.vntcoefs.part"). Both are removed
// at start-up, when this program, the only writer of these folders, has not begun to save; no other
// file is touched. Each removal is written to the main log. A complete temporary file of a run's sample
// file that is missing is the run's only copy of its samples: it is kept and named in the main log.
class UnfinishedSaves {
public:
    // Beside the settings file and the INI file (the latter under the INI file's lock).
    static void removeBesideSettings(const std::wstring& settingsFileName);
    // In the folders of the stored-file categories (tests, templates, runs, exports, archives, backups,
    // diagnostics) and their sub-folders, as the settings place them; in the phrase files' folders
    // ("Text" in the data folder and the program's "lang"), in "Printouts" and in the runtime folder's
    // "print", where printer jobs wait. Answers the removed paths.
    static std::vector<std::string> removeInDataFolders(QuorbitFileManager& files);

    // How far below a category's folder leftovers are looked for (an export's sub-folder and deeper).
    static constexpr int kFolderDepth = 4;
    // True for an archive copy of a run file left by a killed copy.
    static bool isArchiveCopyName(const std::string& entryName);
};

#include "UnfinishedSaves.h"

#include "DataFolder.h"
#include "DataFolderPaths.h"
#include "IniSettings.h"
#include "KvRun.h"
#include "MainLog.h"
#include "NimbralOSXPFileForWriting.h"
#include "QuorbitFileManager.h"
#include "RuntimeFolder.h"
#include "TemporarySibling.h"
#include "TestDefinitionFile.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguageFiles.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// A folder as the file layer opens it: slashes, no trailing one.
std::string OpenableFolder(std::wstring folder) {
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    while (folder.size() > 1 && folder.back() == L'/')
        folder.pop_back();
    return Vantrel::Text::ToUtf8(folder);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A run's sample file killed at its rename, after its write: the only copy of the run's samples. It is
// kept, and named, while the sample file it was to become is missing.
bool IsRunSamplesAwaitingRename(const std::string& folder, const std::string& entryName) {
    const std::string target = Vantrel::Text::ToUtf8(std::wstring(TestDefinitionFile::kRunDataExtension));
    const std::string targetName = Vantrel::Platform::TemporarySiblingTarget(entryName);
    std::error_code error;
    if (!EndsWith(targetName, target) || std::filesystem::exists(folder + "/" + targetName, error))
        return false;
    const std::wstring path = Vantrel::Text::FromUtf8(folder + "/" + entryName);
    KvRun run;
    if (TestDefinitionFile::readRunSampleFile(run, path) != TestDefinitionFile::RunSamplesRead::kWhole)
        return false;
    WriteMainLog(L"Kept the complete temporary file of a run whose sample file is missing: " + path);
    return true;
}

} // namespace

void UnfinishedSaves::removeBesideSettings(const std::wstring& settingsFileName) {
    NimbralOSXPFileForWriting::removeLeftoverTemporaryFiles(ToAppDataPath(settingsFileName));
    RemoveLeftoverIniTemporaryFiles(IniFileName);
}

bool UnfinishedSaves::isArchiveCopyName(const std::string& entryName) {
    for (const wchar_t* extension :
         {TestDefinitionFile::kRunDataExtension, TestDefinitionFile::kRunCoefficientsExtension})
        if (EndsWith(entryName, Vantrel::Text::ToUtf8(std::wstring(extension)) + ".part"))
            return true;
    return false;
}

std::vector<std::string> UnfinishedSaves::removeInDataFolders(QuorbitFileManager& files) {
    const std::string archives = OpenableFolder(ToAppDataPath(files.pathInArchivesFolder(L"")));
    // The categories with their sub-folders; then the flat folders of the phrase files (the data
    // folder's copies and the program's own), the kept printouts and the printer jobs waiting to spool.
    std::vector<std::pair<std::string, int>> folders;
    for (const std::wstring& category : files.categoryFolders())
        folders.emplace_back(OpenableFolder(ToAppDataPath(category)), kFolderDepth);
    for (const std::wstring& flat : {TextFilePath(L""), LanguageFolderPath(L""), ToAppDataPath(L"Printouts")})
        folders.emplace_back(OpenableFolder(flat), 0);
    folders.emplace_back(Vantrel::Platform::RuntimeSubfolder("print"), 0);

    std::vector<std::string> visited;
    std::vector<std::string> removed;
    for (const auto& [folder, depth] : folders) {
        if (folder.empty() || std::find(visited.begin(), visited.end(), folder) != visited.end())
            continue;
        visited.push_back(folder);
        const bool archiveFolder = folder == archives;
        const std::vector<std::string> gone = Vantrel::Platform::RemoveLeftoversBelow(
            folder, depth, [archiveFolder](const std::string& in, const std::string& name) {
                if (archiveFolder && isArchiveCopyName(name))
                    return true;
                return Vantrel::Platform::IsAnyTemporarySiblingName(name) &&
                       !IsRunSamplesAwaitingRename(in, name);
            });
        for (const std::string& leftover : gone)
            WriteMainLog(L"Removed the temporary file of an unfinished save: " + Vantrel::Text::FromUtf8(leftover));
        removed.insert(removed.end(), gone.begin(), gone.end());
    }
    return removed;
}

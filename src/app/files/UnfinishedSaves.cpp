#include "UnfinishedSaves.h"

#include "DataFolder.h"
#include "IniSettings.h"
#include "MainLog.h"
#include "NimbralOSXPFileForWriting.h"
#include "QuorbitFileManager.h"
#include "TemporarySibling.h"
#include "TestDefinitionFile.h"
#include "ZendiTextConversion.h"

#include <algorithm>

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
    std::vector<std::string> visited;
    std::vector<std::string> removed;
    for (const std::wstring& category : files.categoryFolders()) {
        const std::string folder = OpenableFolder(ToAppDataPath(category));
        if (folder.empty() || std::find(visited.begin(), visited.end(), folder) != visited.end())
            continue;
        visited.push_back(folder);
        const bool archiveFolder = folder == archives;
        const std::vector<std::string> gone = Vantrel::Platform::RemoveLeftoversBelow(
            folder, kFolderDepth, [archiveFolder](const std::string& name) {
                return Vantrel::Platform::IsAnyTemporarySiblingName(name) ||
                       (archiveFolder && isArchiveCopyName(name));
            });
        for (const std::string& leftover : gone)
            WriteMainLog(L"Removed the temporary file of an unfinished save: " + Vantrel::Text::FromUtf8(leftover));
        removed.insert(removed.end(), gone.begin(), gone.end());
    }
    return removed;
}

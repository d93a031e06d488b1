#include "KvTest.h"

#include "DataFolder.h"
#include "QuorbitFileManager.h"
#include "WideTextFormat.h"
#include "ZendiTextConversion.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Moves a file to a name no file has; false when the source is missing or the target exists. Where the
// file system lacks the no-replace rename, a hard link and the unlink of the old name do the same.
bool MoveWithoutReplacing(const std::wstring& from, const std::wstring& to) {
    const std::string source = Vantrel::Text::ToUtf8(ToAppDataPath(from));
    const std::string target = Vantrel::Text::ToUtf8(ToAppDataPath(to));
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(source.c_str(), target.c_str()) != 0)
        return false;
    return ::unlink(source.c_str()) == 0;
}

std::wstring InFolder(const wchar_t* category, const std::wstring& fileName) {
    return QuorbitFileManager::instance().pathInFolder(ZendalDataGuid(category), fileName);
}

} // namespace

std::wstring KvTest::renameWithFiles(const std::wstring& newName) {
    const std::wstring oldName = testName();
    const std::size_t slash = m_testFilePath.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return m_testFilePath;
    const std::wstring fileName = m_testFilePath.substr(slash + 1);
    const std::size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos)
        return fileName;
    // A name that would leave the tests folder, or a definition that could not move (missing, or
    // another test's file in the way), leaves the test and every file as they were.
    if (!IsPlainFileName(newName))
        return fileName;
    const std::wstring newPath = m_testFilePath.substr(0, slash + 1) + newName + fileName.substr(dot);
    if (!MoveWithoutReplacing(m_testFilePath, newPath))
        return fileName;
    m_testFilePath = newPath;

    for (const KvRunPtr& run : m_runs) {
        if (run->error())
            continue;
        const std::wstring batch = run->getMaterialBatchName();
        const std::int32_t runNo = run->getRunNo();
        const std::optional<std::wstring> oldRun = BuildRunFileName(oldName, batch, runNo);
        const std::optional<std::wstring> newRun = BuildRunFileName(newName, batch, runNo);
        if (oldRun && newRun) {
            // The samples and their coefficients keep one name, so the run still loads whole.
            for (const wchar_t* extension : {L".vntrundata", L".vntcoefs"})
                MoveWithoutReplacing(InFolder(L"FMRuns", *oldRun + extension),
                                     InFolder(L"FMRuns", *newRun + extension));
            MoveWithoutReplacing(InFolder(L"FMExports", *oldRun + L".csv"),
                                 InFolder(L"FMExports", *newRun + L".csv"));
        }
        MoveWithoutReplacing(InFolder(L"FMExports", oldName + FormatWideText(L"_RawData_%06d.csv", runNo)),
                             InFolder(L"FMExports", newName + FormatWideText(L"_RawData_%06d.csv", runNo)));
    }
    MoveWithoutReplacing(InFolder(L"FMExports", oldName + L"_Results.csv"),
                         InFolder(L"FMExports", newName + L"_Results.csv"));
    MoveWithoutReplacing(InFolder(L"FMExports", oldName + L"_RawData_.csv"),
                         InFolder(L"FMExports", newName + L"_RawData_.csv"));
    return fileName;
}

/*
 * Settles the path an export is written to and opens the file there. ResultsBasePath builds the
 * path from the given text, or from the test's name when that text is empty. CanExportTo tries a
 * path through OpenForExport and discards the probe, so a failed try posts the same error as a
 * failed real open. A name that is too long gives nullopt and posts nothing here.
 */
#include "RunExportFiles.h"

#include "ApplicationMessagePoster.h"
#include "DataFolder.h"
#include "KvTest.h"
#include "LoadsManager.h"
#include "OSMainAccess.h"
#include "NimbralOSMain.h"
#include "RunExportServices.h"
#include "WideTextFormat.h"
#include "ZendalOSServices.h"
#include "ZendiTextConversion.h"

namespace RunExportFiles {

namespace {

// Counts UTF-16 units, so a character outside the basic plane takes two.
bool Fits(const std::wstring& name) {
    return Vantrel::Text::ToUtf16(name).size() <= kNameCapacity;
}

} // namespace

void PostCouldNotOutputFile() {
    PostPermanentError(L"CouldNotOutputFile");
}

void PostNoDataForOutput() {
    PostPermanentError(L"NoDataForOutput");
}

std::optional<std::wstring> ResultsBasePath(const KvTest& test, bool overwrite, bool numbered, bool append,
                                            bool allRuns, const std::wstring& fileText) {
    RunExportServices& services = RunExportServices::current();
    if (!Fits(fileText))
        return std::nullopt;
    if (fileText.empty()) {
        std::wstring name;
        // These three flags win over numbering; numbered alone, test "Foam" with next run 7 gives
        // "Foam_Results_000007".
        if (allRuns || overwrite || append)
            name = test.testName() + L"_Results";
        else if (numbered)
            name = FormatWideText(L"%ls_Results_%06d", test.testName().c_str(), test.nextRunNo());
        if (!Fits(name))
            return std::nullopt;
        return ToAppDataPath(services.exportsFolderPath(name));
    }
    const std::size_t slash = fileText.rfind(L'\\');
    if (slash == std::wstring::npos)
        return ToAppDataPath(services.exportsFolderPath(fileText));
    // Only the last extension goes: "C:\out\a.b.csv" gives folder "C:\out" and name "a.b".
    std::wstring name = fileText.substr(slash + 1);
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.erase(dot);
    return ToAppDataPath(services.exportFilePath(fileText.substr(0, slash), name));
}

SmartCountedPtr<NimbralOSFileForWriting> OpenForExport(const std::wstring& path, bool append) {
    SmartCountedPtr<NimbralOSFileForWriting> file;
    if (const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current())
        file = osMain->newFileForWriting(path, false, append);
    // A missing OS object also lands here as a null file; callers get an empty pointer with the
    // error already posted.
    if (!file || file->error() != 0 || !file->isGood()) {
        PostCouldNotOutputFile();
        return {};
    }
    return file;
}

bool CanExportTo(const std::wstring& path) {
    const SmartCountedPtr<NimbralOSFileForWriting> probe = OpenForExport(path, false);
    if (!probe)
        return false;
    // Closing would put the empty probe in place of the previous export until the real one is written.
    ZendalOSServices::installed().discard(*probe);
    return true;
}

double LoadSignFactor() {
    return LoadsManager::instance().exportWithMinusSign() ? -1.0 : 1.0;
}

} // namespace RunExportFiles

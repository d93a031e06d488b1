/*
 * Turns each dialog command into a FileChooser request and the answer back into text for the
 * caller. The commands for one file share ChooseOne, which also completes the extension; loading
 * runs and browsing for a folder build their own requests, as one joins several paths and the
 * other takes its path as it comes. Every request passes through Show, so a failed chooser is
 * logged in one place.
 */
#include "FileDialogs.h"

#include "FileChooser.h"
#include "MainLog.h"
#include "TestDefinitionFileExtension.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <vector>

namespace {

using Filters = std::vector<FileChooser::Filter>;


// The pattern is built from the same extension that the test dialogs hand to ChooseOne, so the
// filter and the added extension stay in step.
Filters TestFileFilters() {
    const std::wstring extension = TestDefinitionFileExtension();
    return {{L"Test File(*" + extension + L")", L"*" + extension}, {L"All Files(*.*)", L"*.*"}};
}

FileChooser::Answer Show(FileChooser::Request request) {
    FileChooser::Answer answer = FileChooser::current().choose(request);
    // A cancelled dialog is an ordinary answer and is not logged.
    if (answer.m_outcome == FileChooser::Outcome::Failed)
        WriteMainLog(L"File dialog failed: " + answer.m_error);
    return answer;
}

// One file chosen with an open or save dialog, its extension added.
bool ChooseOne(FileChooser::Kind kind, const std::wstring& title, Filters filters,
               const std::wstring& extension, std::wstring& file, const std::wstring& initialFolder) {
    FileChooser::Request request;
    request.m_kind = kind;
    request.m_title = title;
    request.m_filters = std::move(filters);
    request.m_initialFolder = initialFolder;
    // The caller's text is read here as the suggested name and replaced only once a path is known.
    request.m_initialName = file;
    request.m_confirmOverwrite = kind == FileChooser::Kind::Save;
    const FileChooser::Answer answer = Show(std::move(request));
    if (answer.m_outcome != FileChooser::Outcome::Chosen || answer.m_paths.empty())
        return false;
    file = WithDefaultExtension(answer.m_paths.front(), extension);
    return true;
}

std::size_t Utf16Units(const std::wstring& text) {
    return Vantrel::Text::ToUtf16(text).size();
}

} // namespace

std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension) {
    // The search for a dot starts after the last slash, so a dot in a folder name does not count:
    // "/runs.v2/table" with ".csv" becomes "/runs.v2/table.csv", while "/runs/table.txt" comes
    // back unchanged.
    const std::size_t slash = path.rfind(L'/');
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    if (path.find(L'.', nameStart) != std::wstring::npos)
        return path;
    return path + extension;
}

bool ChooseTableFile(std::wstring& file, const std::wstring& initialFolder) {
    return ChooseOne(FileChooser::Kind::Open, PhraseTextOf(L"OpenTableFile"),
                     {{L"Test File(*.csv)", L"*.csv"}, {L"Csv Files(*.*)", L"*.*"}}, L".csv", file,
                     initialFolder);
}

bool ChooseRunFileToImport(std::wstring& file, const std::wstring& initialFolder) {
    return ChooseOne(FileChooser::Kind::Open, PhraseTextOf(L"ChooseRunToImport"),
                     {{L"Run File(*.vntrundata)", L"*.vntrundata"}, {L"All Files(*.*)", L"*.*"}},
                     L".vntrundata", file, initialFolder);
}

bool ChooseRunFilesToLoad(std::wstring& files, std::int32_t size, const std::wstring& initialFolder) {
    FileChooser::Request request;
    request.m_title = L"Load Test Runs";
    request.m_filters = {{L"Csv File(*.csv)", L"*.csv"}};
    request.m_initialFolder = initialFolder;
    request.m_initialName = files;
    request.m_multiple = true;
    const FileChooser::Answer answer = Show(std::move(request));
    if (answer.m_outcome != FileChooser::Outcome::Chosen || answer.m_paths.empty())
        return false;
    std::wstring joined;
    if (answer.m_paths.size() == 1) {
        joined = answer.m_paths.front();
    } else {
        const std::wstring& first = answer.m_paths.front();
        const std::size_t slash = first.rfind(L'/');
        // A slash at position 0 is the root folder itself, so that one character is kept;
        // otherwise the folder loses its closing slash. Only the first path's folder goes in, so
        // the chosen files have to share it.
        joined = slash == std::wstring::npos ? std::wstring() : first.substr(0, slash == 0 ? 1 : slash);
        for (const std::wstring& path : answer.m_paths) {
            const std::size_t nameStart = path.rfind(L'/');
            joined += L'\0';
            joined += nameStart == std::wstring::npos ? path : path.substr(nameStart + 1);
        }
    }
    // Counted in UTF-16, where a character beyond the 16-bit range takes two units. "/data/a.csv"
    // and "/data/b.csv" join to 5 + 1 + 5 + 1 + 5 = 17 units, so with the closing zero a size of
    // 18 is enough and 17 is not. A negative size is refused before the cast, which would make it
    // huge.
    if (size <= 0 || Utf16Units(joined) + 1 > static_cast<std::size_t>(size)) {
        WriteMainLog(L"File dialog failed: the chosen files do not fit in the buffer");
        return false;
    }
    files = joined;
    return true;
}

bool ChooseSettingsFileToRead(std::wstring& file, const std::wstring& initialFolder) {
    return ChooseOne(FileChooser::Kind::Open, L"Read Settings File",
                     {{L"Settings File(*.txt)", L"*.txt"}, {L"All Files(*.*)", L"*.*"}}, L".txt", file,
                     initialFolder);
}

bool ChooseTestFile(std::wstring& file, const std::wstring& initialFolder) {
    return ChooseOne(FileChooser::Kind::Open, PhraseTextOf(L"OpenTestFile"), TestFileFilters(),
                     TestDefinitionFileExtension(), file, initialFolder);
}

bool ChooseTestFileToSave(const std::wstring& title, std::wstring& file, const std::wstring& initialFolder) {
    return ChooseOne(FileChooser::Kind::Save, title, TestFileFilters(), TestDefinitionFileExtension(), file,
                     initialFolder);
}

bool BrowseForFolder(const std::wstring& title, std::wstring& path) {
    path.clear();
    FileChooser::Request request;
    request.m_kind = FileChooser::Kind::Folder;
    request.m_title = title;
    const FileChooser::Answer answer = Show(std::move(request));
    if (answer.m_outcome != FileChooser::Outcome::Chosen || answer.m_paths.empty())
        return false;
    path = answer.m_paths.front();
    return true;
}

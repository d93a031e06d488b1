/*
 * Loads and saves the settings file as a header followed by what each registered manager reads or
 * writes, and keeps a file that failed to load from being overwritten. load() checks the file step
 * by step and sends failures on an existing file through failLoad(), whose remembered path makes
 * save() refuse that file. save() writes into a new file object that only close() puts in place; a
 * failed write, an exception or too great a length discards it. The remaining functions map names
 * into the tests folder and list it.
 */
#include "ZendalSettingsManager.h"

#include "DataFolder.h"
#include "MainLogSink.h"
#include "TestsFolderFilePath.h"
#include "XMLElement.h"
#include "ZendalOSServices.h"
#include "ZendalSeamRegistry.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

bool settingsFileOpenFailed = false;

namespace {

std::atomic<TestsFolderPathFunction> gTestsFolderPath{nullptr};

void LogLine(const std::wstring& text) {
    Vantrel::Data::WriteToMainLogSink(Vantrel::Text::ToUtf8(text).c_str(), nullptr);
}

// True for whatever stat can reach under the path, a folder included.
bool FileExists(const std::wstring& path) {
    struct stat info {};
    return ::stat(Vantrel::Text::ToUtf8(path).c_str(), &info) == 0;
}

// One line of the header: "<name>", the text, "</name>" and the line end.
bool WriteLine(ZendalOSServices& services, NimbralOSFileForWriting& file, const std::wstring& name,
               const std::wstring& text) {
    // The text is written unescaped, so callers must pass text without markup characters. The line
    // end returns no result; its failure is left to close().
    bool written = services.writeWide(file, L"<" + name + L">" + text + L"</" + name + L">");
    services.writeWideLineEnd(file);
    return written;
}

bool WriteTag(ZendalOSServices& services, NimbralOSFileForWriting& file, const std::wstring& tag) {
    bool written = services.writeWide(file, tag);
    services.writeWideLineEnd(file);
    return written;
}

const ZendalSeamRegistry::Declaration kSetTestsFolderPathFunctionSeam("SetTestsFolderPathFunction", [] {
    return gTestsFolderPath.load() != nullptr;
});

} // namespace

// Returns false so that load() can return the call itself. The path kept is the full one, because
// save() compares it with the result of ToAppDataPath.
bool ZendalSettingsManager::failLoad(const std::wstring& path, const std::wstring& reason) {
    m_existingFileFailed = true;
    m_failedPath = path;
    LogLine(L"Settings file not loaded, " + reason + L": " + path);
    return false;
}

bool ZendalSettingsManager::load(const std::wstring& fileName) {
    // Each load starts clean, so the flags describe the latest load only, and a load that succeeds
    // lifts the refusal in save().
    settingsFileOpenFailed = false;
    m_existingFileFailed = false;
    m_failedPath.clear();
    const std::wstring path = ToAppDataPath(fileName);
    ZendalOSServices& services = ZendalOSServices::installed();
    try {
        SmartCountedPtr<NimbralOSFileForReading> file = services.newFileForReading(path, true, false);
        // The null test must come first, since isOpen takes a reference.
        if (!file.get() || !services.isOpen(*file.get())) {
            settingsFileOpenFailed = true;
            // A file that does not exist is no failed load: save() may then create it. One that
            // exists but cannot be opened blocks saving.
            if (FileExists(path))
                return failLoad(path, L"it cannot be opened");
            return false;
        }
        // A longer file is cut at kMaxFileBytes, which is why save() refuses to write one.
        const std::u16string units = ReadFileAsUtf16(*file.get(), kMaxFileBytes);
        file.reset();

        // At most 10000000 / 2 = 5000000 units arrive here, so the cast to 32 bits cannot
        // overflow.
        ZendiXML reader(units.data(), static_cast<std::int32_t>(units.size()));
        XMLElement* const tree = reader.parse();
        // This pointer frees the tree on every way out. The header, version and settings pointers
        // below point into the tree and must not outlive it.
        const std::unique_ptr<XMLElement> root(reader.restoreOrder(tree));
        if (!root)
            return failLoad(path, L"its XML cannot be parsed (" + reader.status().describe() + L")");

        XMLElement* const header = root->firstChild();
        XMLElement* fileVersion = nullptr;
        if (!header || !header->firstChild() ||
            !header->firstChild()->findSibling(L"fileVersion", fileVersion))
            return failLoad(path, L"it has no file version");
        // A non-zero INI value skips the version check; with 0, only the text "10117" passes.
        if (services.readIniInt(L"Special", L"IsPZR", L"0") == 0 && fileVersion->text() != kFileVersion)
            return failLoad(path, L"its file version " + fileVersion->text() + L" is not " + kFileVersion);
        XMLElement* settings = nullptr;
        // The search starts after the header, so the settings element must follow it. save() uses
        // the same virtual elementName(), so a derived class finds the element it wrote.
        if (!header->nextSibling() || !header->nextSibling()->findSibling(elementName(), settings))
            return failLoad(path, L"it has no complete settings element");

        bool everySectionLoaded = true;
        // Every manager gets this same starting element, not its own section.
        XMLElement* const firstSection = settings->firstChild();
        for (ZendalDataSerialized* const manager : elements()) {
            try {
                manager->load(firstSection);
                if (!manager->failedElement().empty()) {
                    LogLine(L"Settings section " + manager->failedElement() +
                            L" could not be read; its records stay as they were.");
                    everySectionLoaded = false;
                }
                // Runs even when the manager reported an unreadable section, but is skipped when
                // its load throws.
                manager->afterSectionLoad();
            } catch (...) {
                LogLine(L"EXCEPTION: ZendalSettingsManager::load");
                everySectionLoaded = false;
            }
        }
        // Sections that did load stay in their managers although the answer is false.
        if (!everySectionLoaded)
            return failLoad(path, L"a section could not be loaded");
        return true;
    } catch (...) {
        LogLine(L"EXCEPTION: ZendalSettingsManager::load");
        return failLoad(path, L"an exception was thrown");
    }
}

bool ZendalSettingsManager::save(const std::wstring& fileName) {
    // Full paths are compared, so the run's settings can still be saved under another file name.
    if (m_existingFileFailed && m_failedPath == ToAppDataPath(fileName)) {
        LogLine(L"Settings file kept as it was, because it failed to load: " + m_failedPath);
        return false;
    }
    ZendalOSServices& services = ZendalOSServices::installed();
    const SmartCountedPtr<NimbralOSFileForWriting> file =
        services.newFileForWriting(ToAppDataPath(fileName), true, false);
    // An empty pointer throws here, outside the try block, where there is no file to discard yet.
    NimbralOSFileForWriting& out = FileOf(file);
    bool written = true;
    try {
        // The call stands to the left of && throughout, so each write is attempted even after an
        // earlier one failed, and one failure is enough to keep the result false.
        written = services.writeByteOrderMark(out) && written;
        written = WriteTag(services, out, L"<vantrelSettings>") && written;
        written = WriteTag(services, out, L"<header>") && written;
        written = WriteLine(services, out, L"application", L"V6+") && written;
        written = WriteLine(services, out, L"applicationVersion", L"2.08.00") && written;
        written = WriteLine(services, out, L"fileType", L"Q6Plus-settings") && written;
        written = WriteLine(services, out, L"fileVersion", kFileVersion) && written;
        written = services.writeWide(out, L"<last-saved>") && written;
        // The date text comes from the services, so it is escaped, unlike the fixed header texts.
        written = services.writeWideEscaped(out, services.nowDisplayText()) && written;
        written = services.writeWide(out, L"</last-saved>") && written;
        services.writeWideLineEnd(out);
        written = WriteTag(services, out, L"</header>") && written;
        written = WriteTag(services, out, L"<" + elementName() + L">") && written;
        for (ZendalDataSerialized* const manager : elements()) {
            manager->beforeSectionSave();
            // A section that did not write completely would leave the file unreadable.
            written = manager->save(file) && written;
        }
        written = WriteTag(services, out, L"</" + elementName() + L">") && written;
        written = services.writeWide(out, L"</vantrelSettings>") && written;
        services.writeWideLineEnd(out);
    } catch (...) {
        // Without the discard the half-written file would stay open; the exception still reaches
        // the caller.
        services.discard(out);
        throw;
    }
    // This must be settled before close(), which would put the incomplete file in place of the old
    // one.
    if (!written) {
        services.discard(out);
        LogLine(L"Settings file could not be written, the previous version is kept: " +
                ToAppDataPath(fileName));
        return false;
    }
    // The load reads no more than kMaxFileBytes: a longer file would not load back.
    const std::int64_t bytes = services.closedSize(out);
    // A file of exactly 10000000 bytes is accepted; one of 10000001 is discarded.
    if (bytes > kMaxFileBytes) {
        services.discard(out);
        LogLine(L"Settings file not written, its " + std::to_wstring(bytes) + L" bytes exceed the " +
                std::to_wstring(kMaxFileBytes) + L" that can be read back; the previous version is kept: " +
                ToAppDataPath(fileName));
        return false;
    }
    if (!services.close(out)) {
        LogLine(L"Settings file could not be written, the previous version is kept: " +
                ToAppDataPath(fileName));
        return false;
    }
    return true;
}

void SetTestsFolderPathFunction(TestsFolderPathFunction function, std::source_location where) {
    // Storing null brings back the "Tests\" default. The store precedes recordInstall, whose
    // question reads this pointer.
    gTestsFolderPath.store(function);
    kSetTestsFolderPathFunctionSeam.recordInstall(where);
}

std::wstring TestsFolderFilePath(const std::wstring& fileName) {
    // The pointer is read once, so the test and the call below use the same function even if
    // another is installed in between.
    const TestsFolderPathFunction inTestsFolder = gTestsFolderPath.load();
    return ToAppDataPath(inTestsFolder ? inTestsFolder(fileName) : L"Tests\\" + fileName);
}

void ListTestsFolderFiles(std::vector<std::wstring>& names) {
    names.clear();
    const TestsFolderPathFunction inTestsFolder = gTestsFolderPath.load();
    // Only the folder is wanted: "*" stands in as a file name and is cut off again at the last
    // separator.
    const std::wstring pattern =
        ToAppDataPath(inTestsFolder ? inTestsFolder(L"*") : std::wstring(L"Tests\\*"));
    const std::size_t slash = pattern.find_last_of(L"/\\");
    std::wstring folder = slash == std::wstring::npos ? std::wstring(L".") : pattern.substr(0, slash);
    // opendir takes a backslash as an ordinary character of a name, so separators must be forward
    // slashes.
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    // unique_ptr does not call its deleter on null, so closedir runs only for a folder that was
    // opened.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(Vantrel::Text::ToUtf8(folder).c_str()),
                                                        ::closedir);
    if (!directory)
        return;
    // The name is copied at once because the next readdir may overwrite the entry. Malformed UTF-8
    // in it becomes U+FFFD, so such a name no longer leads back to its file.
    while (const dirent* entry = ::readdir(directory.get()))
        names.push_back(Vantrel::Text::FromUtf8(entry->d_name));
}

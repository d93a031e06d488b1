/*
 * Turns tests into XML files and back, and reads the binary sample files of their runs. A save
 * settles and checks the target path, then sends header and body through one writer, which is
 * closed on success and discarded when the body fails. A load parses the document first and builds
 * a test only from a complete tree. The load functions outside the namespace catch what is thrown
 * below them, log it and return an empty pointer; the save functions let exceptions pass.
 */
#include "TestDefinitionFile.h"

#include "Coordinator.h"
#include "DataFolder.h"
#include "DataFolderPaths.h"
#include "FileDialogs.h"
#include "LoadErrorBox.h"
#include "MainLog.h"
#include "NimbralOSDateTime.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "OSMainAccess.h"
#include "QuorbitFileManager.h"
#include "TestDefinitionFileExtension.h"
#include "XMLElement.h"
#include "XMLFileParser.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"
#include "ZendiXML.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// Whole files of templates are read at once, at most this much.
constexpr int kTemplateReadLimit = 10000000;

// readTestElement refuses a file whose header has no "fileVersion" element, so that line must
// stay; its value is not compared there. The date is the one text escaped here, as the others are
// fixed.
void WriteHeader(NimbralOSFileForWriting& file) {
    file.writeWideLine(L"<header>");
    file.writeWideLine(L"<application>V6+</application>");
    file.writeWideLine(L"<applicationVersion>2.08.00</applicationVersion>");
    file.writeWideLine(L"<fileType>Q6Plus-part</fileType>");
    file.writeWideLine(L"<fileVersion>9325</fileVersion>");
    file.writeWide(L"<last-saved>");
    file.writeWideEscaped(OSMainAccess::current()->newDateTime()->toDisplayText());
    file.writeWideLine(L"</last-saved>");
    file.writeWideLine(L"</header>");
}

bool EndsWithArchiveExtension(const std::wstring& path) {
    static const std::wstring kArchive = L".vntarchive";
    // Keeps the start of the comparison inside the path: a name shorter than the extension would
    // put it before the first character. "Old.VNTARCHIVE" matches, as both sides are lowered.
    if (path.size() < kArchive.size())
        return false;
    return std::equal(kArchive.begin(), kArchive.end(), path.end() - static_cast<std::ptrdiff_t>(kArchive.size()),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

bool FileExists(const std::wstring& path) {
    // With the error code the call does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code failed;
    return std::filesystem::exists(Vantrel::Text::ToUtf8(path), failed);
}

// The byte-order mark and the test element through the whole-file writer; false (main log) when
// anything failed, the old file then kept.
bool WriteTestFile(KvTest& test, const std::wstring& path) {
    const SmartCountedPtr<NimbralOSXPFileForWriting> file(new NimbralOSXPFileForWriting(path, false, false));
    file->writeByteOrderMark();
    const bool body = TestDefinitionFile::writeTestElement(test, file);
    if (!body) {
        // Must come before the return, so that the half-written text does not take the place of
        // the old file.
        file->discard();
        WriteMainLog(L"The test file was not written: " + path);
        return false;
    }
    // A good body is not yet a saved file: closing can still fail, so success is reported only
    // after it.
    if (!file->close()) {
        WriteMainLog(L"The test file was not written: " + path);
        return false;
    }
    return true;
}

// An empty name gives the path from which the open and save dialogs start.
std::wstring TestsFolderPath(const std::wstring& fileName) {
    return ToAppDataPath(QuorbitFileManager::instance().pathInTestsFolder(fileName));
}

std::wstring TemplatesFolderPath(const std::wstring& fileName) {
    return ToAppDataPath(QuorbitFileManager::instance().pathInTemplatesFolder(fileName));
}

std::wstring LoadErrorText(const wchar_t* what, const std::wstring& fileName) {
    return std::wstring(L"Could not load ") + what + L": \"" + fileName + L"\". Delete or restore " + what +
           L" file.";
}

KvTestPtr LoadTestFrom(const std::wstring& path) {
    const std::unique_ptr<XMLElement> root = TestDefinitionFile::parseFile(path);
    if (!root)
        return {};
    KvTestPtr test = TestDefinitionFile::readTestElement(root.get(), path);
    // Done for tests only; a template is returned as it was read.
    if (test)
        test->pruneDataViewColumns();
    return test;
}

KvTestPtr LoadTemplateFrom(const std::wstring& path) {
    NimbralOSXPFileForReading file(path, false, false);
    if (file.error() != 0)
        return {};
    // The limit counts bytes and a unit has two, so 5,000,000 units hold exactly the 10,000,000
    // bytes that the read may deliver.
    std::vector<char16_t> units(kTemplateReadLimit / 2);
    const int bytes = file.read(units.data(), kTemplateReadLimit, kTemplateReadLimit);
    if (bytes <= 0)
        return {};
    // Back from bytes to units; an odd last byte is left out.
    ZendiXML reader(units.data(), bytes / 2);
    std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
    // A file longer than the limit is cut and does not close its root: refused, not half read.
    if (!root || reader.status().result != ZendiXMLResult::Complete)
        return {};
    return TestDefinitionFile::readTestElement(root.get(), path);
}

KvRunPtr LoadRunFrom(const std::wstring& basePath) {
    if (basePath.empty())
        return {};
    KvRunPtr run = MakeCounted<KvRun>();
    // A partly read run is returned too; only a file that gave no samples ends as an empty
    // pointer.
    if (TestDefinitionFile::readRunSamples(*run, basePath) == TestDefinitionFile::RunSamplesRead::kNothing)
        return {};
    return run;
}

} // namespace

namespace TestDefinitionFile {

bool writeTestElement(KvTest& test, const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    file->writeWideLine(L"<vantrelTest>");
    WriteHeader(*file);
    const bool body = test.writeXml(file);
    file->writeWideLine(L"</vantrelTest>");
    // The closing line is written even after a failed body, so the caller must go by this result.
    // The file is asked last, so that a write failure it reports counts even when the body
    // succeeded.
    return body && file->isGood();
}

KvTestPtr readTestElement(XMLElement* testElement, const std::wstring& path) {
    // A null element and one without children are answered alike, so callers may pass on what they
    // have.
    XMLElement* const header = testElement ? testElement->firstChild() : nullptr;
    if (!header)
        return {};
    XMLElement* version = header->firstChild();
    if (!version || !version->findSibling(L"fileVersion", version))
        return {};
    KvTestPtr test = MakeCounted<KvTest>();
    // Set before the body is read, so the test already has its path while readXml runs.
    test->setFilePath(path);
    if (!test->readXml(header->nextSibling()))
        return {};
    return test;
}

std::unique_ptr<XMLElement> parseFile(const std::wstring& path) {
    const SmartCountedPtr<NimbralOSFileForReading> file(new NimbralOSXPFileForReading(path, false, false));
    if (file->error() != 0)
        return {};
    XMLFileParser parser(file);
    std::unique_ptr<XMLElement> root(parser.restoreOrder(parser.parse()));
    // A cut file keeps only what closed before the cut: refused as a whole.
    if (parser.status().result != ZendiXMLResult::Complete)
        return {};
    return root;
}

bool isFullPath(const std::wstring& name) {
    // "C:\Data\A.vnttestdef" has two backslashes and counts as full; "Sub\A.vnttestdef" has one
    // and does not, so SaveCurrentTest puts it to the plain-name check.
    return (!name.empty() && name.front() == L'/') || std::count(name.begin(), name.end(), L'\\') >= 2;
}

std::wstring runBasePath(const std::wstring& testName, const std::wstring& batchName, std::int32_t runNo,
                         bool templates) {
    const std::optional<std::wstring> name = BuildRunFileName(testName, batchName, runNo);
    // LoadRunFrom takes the empty path as "no run". Mapping an empty name instead would give the
    // folder itself.
    if (!name)
        return {};
    QuorbitFileManager& files = QuorbitFileManager::instance();
    return ToAppDataPath(templates ? files.pathInTemplatesFolder(*name) : RunsFolderPath(files, *name));
}

RunSamplesRead readRunSampleFile(KvRun& run, const std::wstring& path) {
    const SmartCountedPtr<NimbralOSFileForReading> file(new NimbralOSXPFileForReading(path, false, false));
    if (file->error() != 0)
        return RunSamplesRead::kNothing;
    if (run.readBinary(file))
        return RunSamplesRead::kWhole;
    // After a failed read the samples in the run decide between nothing and part, so the run
    // should be empty beforehand; LoadRunFrom passes a new one.
    return std::as_const(run).samples().empty() ? RunSamplesRead::kNothing : RunSamplesRead::kPart;
}

RunSamplesRead readRunSamples(KvRun& run, const std::wstring& basePath) {
    return readRunSampleFile(run, basePath + kRunDataExtension);
}

} // namespace TestDefinitionFile

bool SaveCurrentTest(const KvTestPtr& test, const std::wstring& fileName, bool overwrite) {
    if (test->isReview())
        return false;
    // These steps come before the path checks, so a save that is refused or cancelled further down
    // has already changed the test.
    test->prepareForSave();
    if (test->dataViewColumnsNeedRebuild()) {
        test->setDataViewColumnsNeedRebuild(false);
        test->buildDefaultDataViewColumns();
    }
    const bool fullPath = TestDefinitionFile::isFullPath(fileName);
    if (!fileName.empty() && !fullPath && !IsPlainFileName(fileName)) {
        WriteMainLog(L"A test is not saved outside the tests folder: " + fileName);
        return false;
    }
    std::wstring target = fullPath ? fileName : TestsFolderPath(fileName);
    const std::wstring title = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"SaveTestTitle"));
    // The target serves as the dialog's start path and receives the choice. Cancelling counts as
    // success, so that callers do not take it for a failed save.
    if (fileName.empty() && !ChooseTestFileToSave(title, target, target))
        return true;
    // Tested after the dialog, so that a path chosen there is checked as well; the existence test
    // below covers it too.
    if (EndsWithArchiveExtension(target)) {
        // An archive keeps its runs' samples, which a test file would not: it is never overwritten.
        WriteMainLog(L"A test is not saved over an archive: " + target);
        return false;
    }
    if (!overwrite && FileExists(target))
        return false;
    // Set before the body is written, and not put back when the write fails.
    test->setFilePath(target);
    return WriteTestFile(*test, target);
}

// Unlike SaveCurrentTest, this neither prepares the test nor changes its file path, so the test
// stays tied to its own file.
bool SaveTestCopy(const KvTestPtr& test, const std::wstring& path) {
    if (path.empty())
        return true;
    return WriteTestFile(*test, path);
}

void SaveCurrentTestOnQuit() {
    // A run still going is stopped as the stop button would: the motion ends and the run is stored
    // with its samples before the test is saved.
    if (gKvTestPtr && gKvTestPtr->isRunning())
        Coordinator::instance().routeEvent(ZendalDataGuid(L"StopTest"), L"Program closed during Test");
    if (Coordinator::instance().inTestsStepsMode()) {
        gKvTestPtr.reset();
        return;
    }
    // The pointer is tested afresh, after the stop event has run. A test without a path is passed
    // over, since an empty name would make SaveCurrentTest open its dialog during the quit.
    if (gKvTestPtr && !gKvTestPtr->filePath().empty())
        SaveCurrentTest(gKvTestPtr, gKvTestPtr->filePath(), true);
}

KvTestPtr loadTest(const std::wstring& fileName) {
    try {
        std::wstring path;
        if (fileName.empty()) {
            path = TestsFolderPath({});
            if (!ChooseTestFile(path, path))
                return {};
        } else {
            if (!IsPlainFileName(fileName)) {
                WriteMainLog(L"A test is not loaded from outside the tests folder: " + fileName);
                return {};
            }
            // A given name gets the folder and the extension here; a path from the dialog is used
            // as it was chosen.
            path = TestsFolderPath(fileName) + TestDefinitionFileExtension();
        }
        return LoadTestFrom(path);
    } catch (...) {
        WriteMainLog(L"EXCEPTION: loadTest");
        LoadErrorBox::instance().show(LoadErrorText(L"Test", fileName));
        return {};
    }
}

KvTestPtr loadTemplate(const std::wstring& fileName) {
    try {
        // A given template path gets no plain-name check, folder or extension, unlike the name in
        // loadTest.
        std::wstring path = fileName;
        if (fileName.empty()) {
            path = TemplatesFolderPath({});
            if (!ChooseTestFile(path, path))
                return {};
        }
        return LoadTemplateFrom(path);
    } catch (...) {
        WriteMainLog(L"EXCEPTION: loadTemplate");
        LoadErrorBox::instance().show(LoadErrorText(L"Template", fileName));
        return {};
    }
}

KvRunPtr loadRun(const std::wstring& testName, const std::wstring& batchName, std::int32_t runNo) {
    try {
        return LoadRunFrom(TestDefinitionFile::runBasePath(testName, batchName, runNo));
    } catch (...) {
        // Logged without a box: loadRun may run outside the GUI thread, where LoadErrorBox must
        // not be used.
        WriteMainLog(L"EXCEPTION: loadRun");
        return {};
    }
}

KvRunPtr loadRunFromTemplates(const std::wstring& testName, const std::wstring& batchName, std::int32_t runNo) {
    try {
        // The last argument selects the templates folder; the file name is built as for loadRun.
        return LoadRunFrom(TestDefinitionFile::runBasePath(testName, batchName, runNo, true));
    } catch (...) {
        WriteMainLog(L"EXCEPTION: loadRunFromTemplates");
        return {};
    }
}

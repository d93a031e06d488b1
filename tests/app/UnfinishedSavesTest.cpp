// What a save killed before its rename leaves in the stored files' folders, and the sweep at the next
// start that removes it and nothing else.

#include "FilesTestSupport.h"

#include "DataFolder.h"
#include "DataFolderPaths.h"
#include "MainLog.h"
#include "NimbralOSDataServices.h"
#include "NimbralOSXPFileForWriting.h"
#include "NimbralOSXPPrinting.h"
#include "PrinterSpooler.h"
#include "RuntimeFolder.h"
#include "TemporarySibling.h"
#include "TestDefinitionFile.h"
#include "UnfinishedSaves.h"
#include "ZendiTextLanguageFiles.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UnfinishedSavesTest : public FilesFixture {
protected:
    // Runs the save in a child process that is killed before the save ends, as a power cut or kill -9
    // would; the parent sees the files exactly as the child left them.
    static void killedDuring(const std::function<void()>& save) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            save();
            std::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // A save through the writer of files written whole, killed between its writes and its close.
    static void killedWriting(const std::wstring& path) {
        killedDuring([&path] {
            auto* file = new NimbralOSXPFileForWriting(path, false, false);
            const std::string bytes(64 * 1024, 'x');
            file->writeBytes(bytes.data(), static_cast<int>(bytes.size()));
            file->flush();
        });
    }
    std::vector<std::string> filesBelow(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), dataDir()).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::wstring inData(const std::wstring& relative) const { return ToAppDataPath(relative); }
};

TEST_F(UnfinishedSavesTest, AKillDuringEachKindOfSaveLeavesNothingAfterTheNextStart) {
    const struct {
        const char* kind;
        std::function<std::wstring()> target;
    } kinds[] = {
        {"test definition", [&] { return inData(m_files.pathInTestsFolder(L"Pull.vnttestdef")); }},
        {"template", [&] { return inData(m_files.pathInTemplatesFolder(L"Pull.vnttestdef")); }},
        {"raw-data export", [&] { return inData(ExportsFolderPath(m_files, L"Pull_RawData_000001.csv")); }},
        {"archive in a sub-folder", [] { return ExportFilePath(L"Sub\\Deeper", L"Pull.vntarchive"); }},
        {"run samples", [] { return TestDefinitionFile::runBasePath(L"Pull", L"", 1) + L".vntrundata"; }},
        {"run coefficients", [] { return TestDefinitionFile::runBasePath(L"Pull", L"B7", 2) + L".vntcoefs"; }},
        {"settings backup", [&] { return inData(m_files.pathInBackupsFolder(L"2025_01_03_SettingsQ6Plus.xml")); }},
    };
    std::vector<std::string> kept;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const std::wstring target = k.target();
        // The old version of the file, which a killed save must leave as it was.
        writeBytes(target, "old version");
        killedWriting(target);
        kept.push_back(Vantrel::Text::ToUtf8(target));
    }
    // The copy of a run file into the archives folder, killed before its rename.
    const std::wstring archived = inData(m_files.pathInArchivesFolder(L"Pull_000003")) + L".vntrundata";
    const std::wstring source = TestDefinitionFile::runBasePath(L"Pull", L"", 3) + L".vntrundata";
    writeBytes(source, std::string(1 << 20, 's'));
    kept.push_back(Vantrel::Text::ToUtf8(source));
    killedDuring([&] {
        std::error_code error;
        fs::copy_file(Vantrel::Text::ToUtf8(source), Vantrel::Text::ToUtf8(archived) + ".part", error);
    });

    // Files of other names stay, the look-alikes included.
    const char* const others[] = {
        "Tests/.hidden.tmp",          "Tests/.Pull.vnttestdef.12-x.tmp", "Tests/Pull.vnttestdef.1-2.tmp",
        "Exports/Notes.part",         "Exports/Pull.vntrundata.part",    "Runs/.Pull.vntrundata.-1.tmp",
        "Archives/Pull.part",         "Archives/Pull.vntrundata.partial", "Backups/..1-2.tmp",
    };
    for (const char* other : others) {
        writeBytes(Vantrel::Text::FromUtf8(dataDir() + "/" + other), "someone's");
        kept.push_back(dataDir() + "/" + other);
    }
    std::sort(kept.begin(), kept.end());

    const std::vector<std::string> before = filesBelow(dataDir());
    const std::vector<std::string> removed = UnfinishedSaves::removeInDataFolders(m_files);
    EXPECT_EQ(removed.size(), std::size(kinds) + 1);
    for (const auto& k : kinds)
        EXPECT_EQ(bytesOf(k.target()), "old version") << k.kind;

    std::vector<std::string> after;
    for (const std::string& name : filesBelow(dataDir()))
        if (name.rfind("Settings/", 0) != 0 && name != "mainlog.txt")
            after.push_back(dataDir() + "/" + name);
    EXPECT_EQ(after, kept);
    EXPECT_GT(before.size(), after.size());
    // The next start finds nothing more.
    EXPECT_TRUE(UnfinishedSaves::removeInDataFolders(m_files).empty());
}

TEST_F(UnfinishedSavesTest, TheFoldersTheSettingsChoseAreSweptOnceEach) {
    m_files.record(L"FMRuns")->setFieldText(L"FMFolderName", L"ChosenRuns");
    m_files.record(L"FMTests")->setFieldText(L"FMFolderName", L"ChosenRuns");
    const std::wstring target = ToAppDataPath(L"ChosenRuns\\Pull_000001.vntrundata");
    fs::create_directories(dataDir() + "/ChosenRuns");
    killedWriting(target);
    const std::vector<std::string> removed = UnfinishedSaves::removeInDataFolders(m_files);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_TRUE(Vantrel::Platform::IsTemporarySiblingName(fs::path(removed[0]).filename().string(),
                                                          Vantrel::Text::ToUtf8(target)));
    EXPECT_TRUE(filesBelow(dataDir() + "/ChosenRuns").empty());
}

// A kill at the rename of a run's sample file leaves its only copy of the samples in the temporary file:
// while the sample file is missing, a complete one is kept and named; a cut one, or one whose sample file
// is there, goes.
TEST_F(UnfinishedSavesTest, ACompleteRunSampleFileKilledAtItsRenameIsKeptWhileItsSampleFileIsMissing) {
    const struct {
        const char* kind;
        int runNo;
        bool cut;
        bool sampleFileThere;
        bool kept;
    } cases[] = {
        {"complete, its sample file missing", 1, false, false, true},
        {"cut short, its sample file missing", 2, true, false, false},
        {"complete, its sample file there", 3, false, true, false},
    };
    for (const auto& c : cases) {
        const std::wstring target = TestDefinitionFile::runBasePath(L"Pull", L"", c.runNo) + L".vntrundata";
        const KvRunPtr run = runWithSamples(c.runNo, 40);
        // The sample file as the writer makes it; the killed save writes the same bytes, or their first half.
        const SmartCountedPtr<NimbralOSFileForWriting> whole(
            new NimbralOSXPFileForWriting(target, false, false));
        ASSERT_TRUE(run->writeBinary(whole) && whole->close());
        std::string bytes = bytesOf(target);
        if (!c.sampleFileThere)
            fs::remove(Vantrel::Text::ToUtf8(target));
        if (c.cut)
            bytes.resize(bytes.size() / 2);
        killedDuring([&target, &bytes] {
            auto* file = new NimbralOSXPFileForWriting(target, false, false);
            file->writeBytes(bytes.data(), static_cast<int>(bytes.size()));
            file->flush();
        });
    }
    UnfinishedSaves::removeInDataFolders(m_files);
    FlushMainLog();
    const std::wstring log = Vantrel::Text::FromUtf16LeBytes(bytesOf(dataPath("mainlog.txt")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string target =
            Vantrel::Text::ToUtf8(TestDefinitionFile::runBasePath(L"Pull", L"", c.runNo) + L".vntrundata");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dataDir() + "/Runs"))
            if (Vantrel::Platform::IsTemporarySiblingName(entry.path().filename().string(), target))
                left.push_back(entry.path().string());
        ASSERT_EQ(left.size(), c.kept ? 1u : 0u);
        if (c.kept)
            EXPECT_NE(log.find(L"Kept the complete temporary file of a run whose sample file is missing: " +
                               Vantrel::Text::FromUtf8(left[0])),
                      std::wstring::npos)
                << Vantrel::Text::ToUtf8(log);
    }
}

// The program's "lang" folder in the test's data folder.
class LanguageFolderServices : public NimbralOSDataServices {
public:
    std::wstring languageFolderPath(const std::wstring& fileName) override {
        return m_folder + L"/" + fileName;
    }
    std::wstring m_folder;
};

// The printers named, which take every job; the first is the default.
class Printers : public PrinterSpooler {
public:
    explicit Printers(std::vector<std::wstring> names) : m_names(std::move(names)) {}
    std::vector<std::wstring> printerNames() override { return m_names; }
    std::wstring defaultPrinter() override { return m_names.empty() ? std::wstring() : m_names.front(); }
    bool paperSize(const std::wstring&, double&, double&) override { return false; }
    bool submit(const std::wstring&, const std::string&, const std::wstring&, std::wstring&) override {
        return true;
    }

private:
    std::vector<std::wstring> m_names;
};

TEST_F(UnfinishedSavesTest, AKillWhileAPhraseFileOrAPrintoutIsWrittenLeavesNothingAfterTheNextStart) {
    LanguageFolderServices services;
    services.m_folder = Vantrel::Text::FromUtf8(dataDir() + "/program/lang");
    ZendalOSServices* const previous = &ZendalOSServices::installed();
    ZendalOSServices::install(&services);
    fs::create_directories(dataDir() + "/program/lang");
    fs::create_directories(dataDir() + "/Text");
    fs::create_directories(dataDir() + "/Printouts");
    for (const std::wstring& phraseFile : {TextFilePath(L"de.xml"), LanguageFolderPath(L"de.xml")}) {
        writeBytes(phraseFile, "old phrases");
        killedWriting(phraseFile);
    }
    // A report kept as a file, and one waiting in the runtime folder for the printer.
    const std::wstring report = inData(L"Printouts/Report.pdf");
    for (const bool toPrinter : {false, true}) {
        killedDuring([&] {
            auto* printers =
                new Printers(toPrinter ? std::vector<std::wstring>{L"Lab"} : std::vector<std::wstring>{});
            auto* job = new NimbralOSXPPrinting(printers, toPrinter ? std::wstring() : report);
            if (job->beginDocument() && job->beginPage())
                job->endPage();
        });
    }
    const std::string spool = Vantrel::Platform::RuntimeSubfolder("print");
    ASSERT_EQ(std::distance(fs::directory_iterator(spool), fs::directory_iterator()), 1) << "the job's file";
    // A look-alike of another program stays.
    writeBytes(inData(L"Text/.de.xml.tmp"), "someone's");

    const std::vector<std::string> removed = UnfinishedSaves::removeInDataFolders(m_files);
    ZendalOSServices::install(previous);
    EXPECT_EQ(removed.size(), 4u);
    EXPECT_EQ(filesBelow(dataDir() + "/Text"), (std::vector<std::string>{"Text/.de.xml.tmp", "Text/de.xml"}));
    EXPECT_EQ(filesBelow(dataDir() + "/program"), (std::vector<std::string>{"program/lang/de.xml"}));
    EXPECT_TRUE(filesBelow(dataDir() + "/Printouts").empty());
    EXPECT_TRUE(fs::is_empty(spool));
    EXPECT_EQ(bytesOf(TextFilePath(L"de.xml")), "old phrases");
}

} // namespace

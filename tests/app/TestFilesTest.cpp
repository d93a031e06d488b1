// The test definition file: its envelope, the loaders of tests, templates and runs, the name of a test
// and the refusals of the saver.

#include "FilesTestSupport.h"

#include "MainLog.h"

#include "MemoryFileForWriting.h"
#include "MinMaxSuperCoefficient.h"
#include "PeakValleySuperCoefficient.h"
#include "StepMakers.h"
#include "TestDefinitionFile.h"

#include <string>
#include <vector>

namespace {

// Adds to the file fixture a builder of the exact bytes expected on disk, so that a saved file can
// be compared as a whole.
class TestFilesTest : public FilesFixture {
protected:
    // The bytes a test file of a fresh test holds at its `saves`-th save (each raises the body's
    // version): the envelope around the engine's body.
    std::string expectedTestFile(const std::wstring& date, int saves = 1) {
        // Starts from a fresh test, so the result matches only a saved test whose content was not
        // changed.
        KvTest test;
        // Writes into throwaway files to raise the version: saves = 1 skips the loop, saves = 2
        // writes once here and takes the second write as the body.
        for (int save = 1; save < saves; ++save)
            test.writeXml(MakeCounted<MemoryFileForWriting>());
        const SmartCountedPtr<MemoryFileForWriting> body = MakeCounted<MemoryFileForWriting>();
        test.writeXml(body);
        // The date goes in as given, so a caller whose date holds markup characters must pass it
        // already escaped.
        const std::wstring header = L"<vantrelTest>\r\n<header>\r\n<application>V6+</application>\r\n"
                                    L"<applicationVersion>2.08.00</applicationVersion>\r\n"
                                    L"<fileType>Q6Plus-part</fileType>\r\n<fileVersion>9325</fileVersion>\r\n"
                                    L"<last-saved>" + date + L"</last-saved>\r\n</header>\r\n";
        // The file starts with the UTF-16 little-endian byte order mark. Header and closing tag
        // are converted to that encoding, while the body's bytes are added as they are.
        return std::string("\xFF\xFE", 2) + Vantrel::Text::ToUtf16LeBytes(header) + body->bytes() +
               Vantrel::Text::ToUtf16LeBytes(L"</vantrelTest>\r\n");
    }
};

// Follows one test through a first save, both loaders, a refused save and an overwrite, comparing
// the file byte for byte after each save.
TEST_F(TestFilesTest, SavedFileHoldsTheEnvelopeAndLoadsBack) {
    // The characters <, & and > are there to show that the date is escaped in the header.
    m_datedMain->m_text = L"9:05:07 1/3/2025 <&>";
    const KvTestPtr test = MakeCounted<KvTest>();
    ASSERT_TRUE(SaveCurrentTest(test, L"Pull.vnttestdef", false));
    const std::wstring path = dataPath("Tests/Pull.vnttestdef");
    // Saving stores the full path in the test, though only a file name was passed.
    EXPECT_EQ(test->filePath(), path);
    EXPECT_EQ(bytesOf(path), expectedTestFile(L"9:05:07 1/3/2025 &lt;&amp;&gt;"));

    // loadTest takes a bare name and finds folder and extension itself; loadTemplate needs the
    // complete path.
    const KvTestPtr loaded = loadTest(L"Pull");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->filePath(), path);
    EXPECT_EQ(loaded->testName(), L"Pull");
    const KvTestPtr asTemplate = loadTemplate(path);
    ASSERT_TRUE(asTemplate);
    EXPECT_EQ(asTemplate->filePath(), path);

    // An existing file is kept without overwrite and replaced with it.
    m_datedMain->m_text = L"10:00:00 1/4/2025";
    EXPECT_FALSE(SaveCurrentTest(test, L"Pull.vnttestdef", false));
    EXPECT_EQ(bytesOf(path), expectedTestFile(L"9:05:07 1/3/2025 &lt;&amp;&gt;"));
    EXPECT_TRUE(SaveCurrentTest(test, path, true)) << "a full path as the name";
    // The 2 shows that the refused save did not raise the body's version: had it written the body,
    // this would be the third write.
    EXPECT_EQ(bytesOf(path), expectedTestFile(L"10:00:00 1/4/2025", 2));
    EXPECT_TRUE(m_boxes.m_shown.empty());
}

// Makes each damaged file from a good one and passes it to both loaders, which must agree. A file
// that cannot be read gives an empty pointer without a message box.
TEST_F(TestFilesTest, DamagedFilesLoadNothingAndShowNoBox) {
    ASSERT_TRUE(SaveCurrentTest(MakeCounted<KvTest>(), L"Good.vnttestdef", false));
    const std::string good = bytesOf(dataPath("Tests/Good.vnttestdef"));
    // The search text must occur in the good file: otherwise find returns npos and replace throws.
    // Both texts are converted first because the file is UTF-16.
    const auto replaced = [&good](const std::wstring& from, const std::wstring& to) {
        std::string bytes = good;
        const std::string f = Vantrel::Text::ToUtf16LeBytes(from);
        bytes.replace(bytes.find(f), f.size(), Vantrel::Text::ToUtf16LeBytes(to));
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // A missing fileVersion stops the load, an empty one does not. The closing tag with its line
    // end takes 32 bytes, so cutting 30 leaves just its "<". The first 120 bytes are the mark and
    // 59 characters, which end after the "<a" of applicationVersion.
    const Case cases[] = {
        {"no fileVersion", replaced(L"<fileVersion>9325</fileVersion>", L"<fileKind>9325</fileKind>"), false},
        {"an empty fileVersion", replaced(L"<fileVersion>9325</fileVersion>", L"<fileVersion></fileVersion>"), true},
        {"cut inside an element", good.substr(0, good.size() - 30), false},
        {"cut in the header", good.substr(0, 120), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        writeBytes(dataPath("Tests/Case.vnttestdef"), c.bytes);
        EXPECT_EQ(static_cast<bool>(loadTest(L"Case")), c.loads) << c.name;
        EXPECT_EQ(static_cast<bool>(loadTemplate(dataPath("Tests/Case.vnttestdef"))), c.loads) << c.name;
    }
    EXPECT_FALSE(loadTest(L"Missing"));
    EXPECT_FALSE(loadTemplate(dataPath("Tests/Case"))) << "a template path gets no extension";
    EXPECT_FALSE(loadTest(L"../Tests/Good")) << "a name that leaves the tests folder";
    EXPECT_TRUE(m_boxes.m_shown.empty());
}

// Removing the folder keys makes the loaders raise, unlike a damaged file, which they handle
// quietly.
TEST_F(TestFilesTest, ALoaderThatRaisesShowsItsLoadErrorBox) {
    m_files.removeKey(ZendalDataGuid(L"FMTests"));
    m_files.removeKey(ZendalDataGuid(L"FMRuns"));
    EXPECT_FALSE(loadTest(L"Pull"));
    EXPECT_FALSE(loadRun(L"Pull", L"", 1));
    m_files.removeKey(ZendalDataGuid(L"FMTemplates"));
    EXPECT_FALSE(loadTemplate({}));
    // Two boxes for three failed loads: the run loader returns nothing but shows no box. The empty
    // template path appears as an empty name in the text.
    EXPECT_EQ(m_boxes.m_shown, (std::vector<std::wstring>{
                                   L"Could not load Test: \"Pull\". Delete or restore Test file.",
                                   L"Could not load Template: \"\". Delete or restore Template file.",
                               }));
}

TEST_F(TestFilesTest, TestNameFromTheFilePath) {
    // The name is what follows the last slash or backslash, without its last extension:
    // "Pull.old.vnttestdef" gives "Pull.old". A path with no separator is returned whole,
    // extension included.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/data/Tests/Pull.old.vnttestdef", L"Pull.old"},
        {L"Tests\\Pull.vnttestdef", L"Pull"},
        {L"Pull.vnttestdef", L"Pull.vnttestdef"},
        {L"/data/Tests/Pull", L"Pull"},
        {L"", L""},
    };
    for (const auto& [path, name] : cases) {
        KvTest test;
        test.setFilePath(path);
        EXPECT_EQ(test.testName(), name) << Vantrel::Text::ToUtf8(path);
    }
}

// Overwrite is true in these calls, so a refusal cannot come from a file that already exists.
TEST_F(TestFilesTest, TheSaverRefusesReviewsArchivesAndForeignNames) {
    const KvTestPtr review = MakeCounted<KvTest>();
    review->setReview(true);
    EXPECT_FALSE(SaveCurrentTest(review, L"Review.vnttestdef", true));
    EXPECT_FALSE(exists(dataPath("Tests/Review.vnttestdef")));

    // The upper-case extension shows that the archive check does not depend on case. The content
    // is compared afterwards to prove the file was not touched.
    const std::wstring archive = dataPath("Exports/Kept.VNTARCHIVE");
    writeBytes(archive, "archive");
    const KvTestPtr restored = MakeCounted<KvTest>();
    restored->setFilePath(archive);
    EXPECT_FALSE(SaveCurrentTest(restored, archive, true));
    EXPECT_EQ(bytesOf(archive), "archive");

    // A name may not contain a folder, whether it leads out of the tests folder or into a
    // subfolder.
    for (const wchar_t* name : {L"../Outside.vnttestdef", L"Sub/Inside.vnttestdef", L".."})
        EXPECT_FALSE(SaveCurrentTest(MakeCounted<KvTest>(), name, true)) << Vantrel::Text::ToUtf8(name);
    EXPECT_FALSE(exists(dataPath("Outside.vnttestdef")));

    // A folder in the way of the file: nothing written, false.
    std::filesystem::create_directories(dataDir() + "/Tests/Blocked.vnttestdef");
    EXPECT_FALSE(SaveCurrentTest(MakeCounted<KvTest>(), L"Blocked.vnttestdef", true));
    EXPECT_FALSE(SaveTestCopy(MakeCounted<KvTest>(), dataPath("Tests/Blocked.vnttestdef")));
    EXPECT_TRUE(SaveTestCopy(MakeCounted<KvTest>(), {})) << "an empty path writes nothing";
}

TEST_F(TestFilesTest, ASavedTestHoldsNoResultOverSeveralRunsAndTheOpenTestKeepsItsOwn) {
    // The makers have to be installed before a step is created by its type name.
    InstallStepMakers();
    InstallCurveAnalysisMakers();
    const KvTestPtr test = MakeCounted<KvTest>();
    const KvTestStepPtr data = CreateStepByTypeName(L"KvDataStep");
    ASSERT_TRUE(data);
    test->steps() = {data};
    struct Row {
        const wchar_t* label;
        const wchar_t* toolKind;
        bool kept;
    };
    // The middle row is a result over several runs and must disappear on saving; the rows around
    // it show that the others stay and keep their order.
    const std::vector<Row> rows{{L"Lowest", L"TbMinMax", true},
                                {L"Lowest of the runs", L"TbMinMultiRun", false},
                                {L"Highest", L"TbMinMax", true}};
    std::vector<std::wstring> kept;
    for (const Row& row : rows) {
        const KvCoefficientPtr result(new MinMaxSuperCoefficient(1, 1, true, row.toolKind));
        result->setLabel(row.label);
        data->dataCoefficients()->push_back(result);
        if (row.kept)
            kept.push_back(row.label);
    }
    // Confirms that the tool kind really makes a multi-run result; otherwise the checks below
    // would prove nothing.
    ASSERT_TRUE(data->dataCoefficients()->at(1)->isMultiRunAlgorithm());
    // The const_cast is needed because dataCoefficients is called on a const step; the list is
    // only read.
    const auto labels = [](const KvTestStep& step) {
        std::vector<std::wstring> found;
        for (const KvCoefficientPtr& result : *const_cast<KvTestStep&>(step).dataCoefficients())
            found.push_back(result->label());
        return found;
    };

    ASSERT_TRUE(SaveCurrentTest(test, L"Runs.vnttestdef", true));
    const std::string saved = bytesOf(dataPath("Tests/Runs.vnttestdef"));
    // The full label is searched because "Lowest" alone also belongs to a kept result. Finding
    // "Highest" two checks later proves that the search works on the file's encoding.
    EXPECT_EQ(saved.find(Vantrel::Text::ToUtf16LeBytes(L"Lowest of the runs")), std::string::npos);
    EXPECT_EQ(saved.find(Vantrel::Text::ToUtf16LeBytes(L"MultiRunAlgorithm")), std::string::npos);
    EXPECT_NE(saved.find(Vantrel::Text::ToUtf16LeBytes(L"Highest")), std::string::npos);
    // Saving also removes the multi-run result from the open test, so memory and file agree.
    EXPECT_EQ(labels(*data), kept);
    // Saved again and loaded back, the results are those the open test kept.
    ASSERT_TRUE(SaveCurrentTest(test, L"Runs.vnttestdef", true));
    const KvTestPtr loaded = loadTest(L"Runs");
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->findDataStep());
    EXPECT_EQ(labels(*loaded->findDataStep()), kept);
}

TEST_F(TestFilesTest, QuitSavesTheCurrentTestUnlessTheEditorIsOpen) {
    gKvTestPtr = MakeCounted<KvTest>();
    gKvTestPtr->setFilePath(dataPath("Tests/Quit.vnttestdef"));
    SaveCurrentTestOnQuit();
    EXPECT_TRUE(exists(dataPath("Tests/Quit.vnttestdef")));

    // The same test is reused, so the first call must leave gKvTestPtr set; outside the editor,
    // saving on quit does not release it.
    gKvTestPtr->setFilePath(dataPath("Tests/Editor.vnttestdef"));
    // With the step editor as the current mode the file must not appear, yet the test is released.
    m_coordinator.setMode(ZendalDataGuid(Coordinator::kModeTestsSteps));
    SaveCurrentTestOnQuit();
    EXPECT_FALSE(exists(dataPath("Tests/Editor.vnttestdef")));
    EXPECT_FALSE(gKvTestPtr) << "released unsaved";
}

TEST_F(TestFilesTest, StoredRunSamplesLoadFromTheirFolders) {
    const KvRunPtr run = runWithSamples(7, 5);
    // Writes the same run below both the runs and the templates folder, so each loader is shown to
    // read from its own.
    for (const bool templates : {false, true}) {
        const std::wstring base = TestDefinitionFile::runBasePath(L"Pull", L"B1", 7, templates);
        // The base path has no extension, so it is added here. The file object goes out of scope
        // at the end of each round, before anything is loaded.
        const SmartCountedPtr<NimbralOSFileForWriting> file(
            new NimbralOSXPFileForWriting(base + L".vntrundata", false, false));
        ASSERT_TRUE(run->writeBinary(file));
    }
    // The run number is padded to six digits, so 7 becomes 000007, after the test name and the
    // second argument.
    EXPECT_EQ(TestDefinitionFile::runBasePath(L"Pull", L"B1", 7), dataPath("Runs/Pull_B1_000007"));
    const KvRunPtr fromRuns = loadRun(L"Pull", L"B1", 7);
    ASSERT_TRUE(fromRuns);
    EXPECT_EQ(records(fromRuns), records(run));
    const KvRunPtr fromTemplates = loadRunFromTemplates(L"Pull", L"B1", 7);
    ASSERT_TRUE(fromTemplates);
    EXPECT_EQ(records(fromTemplates), records(run));
    EXPECT_FALSE(loadRun(L"Pull", L"", 7)) << "no file";
    EXPECT_FALSE(loadRun(L"..", L"", 7)) << "a name that leaves the runs folder";
    // A sample file cut in its last sample keeps the samples before the cut; cut before its first sample
    // it gives nothing. The main log names the file either way.
    const std::wstring data = dataPath("Runs/Pull_B1_000007.vntrundata");
    const std::string bytes = bytesOf(data);
    // Ten bytes less end the file inside the fifth sample, so four samples remain and the expected
    // list drops its last record.
    writeBytes(data, bytes.substr(0, bytes.size() - 10));
    const KvRunPtr cut = loadRun(L"Pull", L"B1", 7);
    ASSERT_TRUE(cut);
    std::vector<StreamMessage> first = records(run);
    first.pop_back();
    EXPECT_EQ(records(cut), first);
    // Eighteen bytes do not reach the end of the first sample, so the loader returns nothing
    // instead of an empty run.
    writeBytes(data, bytes.substr(0, 8 + 10));
    EXPECT_FALSE(loadRun(L"Pull", L"B1", 7));
    // Log lines must be written out before the file is read; the log is UTF-16 as well and is
    // converted for the search.
    FlushMainLog();
    const std::wstring log = Vantrel::Text::FromUtf16LeBytes(bytesOf(dataPath("mainlog.txt")));
    EXPECT_NE(log.find(L"Run sample file " + data + L": ends after 4 of 5 samples"), std::wstring::npos)
        << Vantrel::Text::ToUtf8(log);
    EXPECT_NE(log.find(L"Run sample file " + data + L": ends after 0 of 5 samples"), std::wstring::npos);
}

} // namespace

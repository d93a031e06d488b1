/*
 * Exports the results of a test with two runs to real files, as delimited text or through an XML
 * template, and compares what lands on disk. The set-up makes one complete run and one without a
 * load. The tests then vary settings, run marks, file names and existing files, export, and read
 * the file back. Failures show up in the list of posted messages, which the tests compare as a
 * whole. One test also swaps in an OS layer whose files lose their temporary copy on closing, and
 * drops it again before looking at the folder.
 */
#include "RunExportFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Peak Load (a load with limits), a distance whose label holds a comma and an ampersand, and a text.
class ResultsExportTest : public RunExportTest {
protected:
    void SetUp() override {
        RunExportTest::SetUp();
        columns({L"Peak Load", L"Length, A&B", L"Comment"});
        // The number after the label decides the unit and decimals seen in the exports: 1 gives N
        // with two decimals, 2 gives mm with three, and 0 is text without a Units column. The last
        // two arguments of the load are its low and high limits.
        m_full = addRun(3, {Result(L"Peak Load", 1, L"12.5", L"10", L"20"), Result(L"Length, A&B", 2, L"3.25"),
                            Result(L"Comment", 0, L"fine")});
        // This run has no Peak Load at all, so a column that only the other run fills can be
        // checked.
        m_lacking = addRun(4, {Result(L"Length, A&B", 2, L"1.5"), Result(L"Comment", 0, L"x")});
    }
    KvRunPtr m_full;
    KvRunPtr m_lacking;
};

TEST_F(ResultsExportTest, EveryLineHasTheHeadersCellsAndEachRunItsOwnValues) {
    struct Case {
        const char* name;
        const char* ini;
        bool negated;
        bool nominals;
        const char* file;
        std::wstring expected;
    };
    // Run 4 leaves four cells empty for the missing load (value, units, low, high), or five with
    // nominals, so its later values stay under their headings. No nominal is given to run 3: the
    // expected -15.00 is the midpoint of its limits 10 and 20, negated. Negation does not swap the
    // limits, so Low reads -10.00 and High -20.00.
    const std::vector<Case> cases{
        {"comma-separated; the run without the load keeps its cells empty", "", false, false,
         "Exports/T_Results.csv",
         L"Test,Run,Date,Peak Load,Units,Low,High,\"Length, A&amp;B\",Units,Comment,\r\n"
         L"T,3,24:04:01:14:07:09,12.50,N,10.00,20.00,3.250,mm,fine,\r\n"
         L"T,4,24:04:01:14:07:09,,,,,1.500,mm,x,\r\n"},
        {"ExportCSV 1 is tab-separated; the comma needs no quotes there", "[Options]\nExportCSV=1\n", false, false,
         "Exports/T_Results.tsv",
         L"Test\tRun\tDate\tPeak Load\tUnits\tLow\tHigh\tLength, A&amp;B\tUnits\tComment\t\r\n"
         L"T\t3\t24:04:01:14:07:09\t12.50\tN\t10.00\t20.00\t3.250\tmm\tfine\t\r\n"
         L"T\t4\t24:04:01:14:07:09\t\t\t\t\t1.500\tmm\tx\t\r\n"},
        {"ExportCSV 2 is comma-separated; loads and their limits negated, nominals shown",
         "[Options]\nExportCSV=2\n", true, true, "Exports/T_Results.csv",
         L"Test,Run,Date,Peak Load,Units,Nominal,Low,High,\"Length, A&amp;B\",Units,Comment,\r\n"
         L"T,3,24:04:01:14:07:09,-12.50,N,-15.00,-10.00,-20.00,3.250,mm,fine,\r\n"
         L"T,4,24:04:01:14:07:09,,,,,,1.500,mm,x,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ini(c.ini);
        exportLoadsNegated(c.negated);
        m_services.nominals = c.nominals;
        m_test.exportResults(false, false, false, true, false, {}, {});
        EXPECT_EQ(exported(c.file), c.expected);
        // The first and third cases write the same name with overwrite off, so each file is
        // removed before the next export.
        std::filesystem::remove(dataDir() + "/" + c.file);
    }
    EXPECT_TRUE(m_messages.posted.empty());
}

TEST_F(ResultsExportTest, NamesAndPlaces) {
    // The folder named in a file text has to exist already. The export to a missing folder in
    // RunsWrittenAndRunsLeftAlone ends in an error message.
    std::filesystem::create_directories(dataDir() + "/Out");
    struct Case {
        const char* name;
        bool overwrite, numbered, append, allRuns;
        std::wstring fileText;
        const char* file;
    };
    // The number is padded to six digits in the file name, so 12 becomes 000012.
    m_test.setNextRunNo(12);
    const std::vector<Case> cases{
        {"numbered alone takes the next run number", false, true, false, false, L"", "Exports/T_Results_000012.csv"},
        {"overwrite wins over numbered", true, true, false, false, L"", "Exports/T_Results.csv"},
        {"a file text without a backslash names the file", false, true, false, false, L"MyResults",
         "Exports/MyResults.csv"},
        {"a folder and a name cut at its last dot", false, false, false, false, L"Out\\Res.final.txt",
         "Out/Res.final.csv"},
        {"nothing set gives the bare extension", false, false, false, false, L"", "Exports/.csv"},
    };
    // The five cases lead to five different paths, so a file left by an earlier case cannot
    // satisfy a later check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_test.exportResults(c.overwrite, c.numbered, c.append, c.allRuns, false, m_full, c.fileText);
        EXPECT_TRUE(exists(c.file));
        EXPECT_EQ(exported(c.file).substr(0, 5), L"Test,");
    }
    // Only the given run, numbered with the test's next run number.
    EXPECT_NE(exported("Exports/T_Results.csv").find(L"\r\nT,12,"), std::wstring::npos);
}

// The limit lies between 9 and 10 bytes of existing content. After 9 bytes the export adds the FF
// FE mark, the header and the row; after 10 it adds the row alone. The old bytes stay in both
// cases.
TEST_F(ResultsExportTest, AppendWritesTheHeaderOnlyIntoANearlyEmptyFile) {
    for (const std::size_t size : {std::size_t(9), std::size_t(10)}) {
        SCOPED_TRACE(size);
        const std::string before(size, 'x');
        writeDataFile("Exports/T_Results.csv", before);
        m_test.exportResults(false, false, true, false, false, m_lacking, {});
        const std::string bytes = readDataFile("Exports/T_Results.csv");
        ASSERT_EQ(bytes.substr(0, size), before);
        // Decoding must start exactly where the added text starts, behind the two bytes of the
        // mark if there is one. With 9 old bytes that is offset 11, and one byte off would pair
        // the wrong halves of each character.
        const std::wstring added = Vantrel::Text::FromUtf16LeBytes(
            std::string_view(bytes).substr(size + (size < 10 ? 2 : 0)));
        EXPECT_EQ(bytes.compare(size, 2, "\xFF\xFE") == 0, size < 10);
        EXPECT_EQ(added.find(L"Test,Run,Date,") == 0, size < 10);
        // The run is number 4 but goes out under the test's next run number, 1. It is exported
        // alone and has no load, so the load's cells are absent here, not empty.
        EXPECT_NE(added.find(L"T,1,24:04:01:14:07:09,1.500,mm,x,\r\n"), std::wstring::npos);
    }
}

TEST_F(ResultsExportTest, RunsWrittenAndRunsLeftAlone) {
    // No data step, or no run without allRuns: no file and no message.
    m_test.exportResults(false, false, false, false, false, {}, {});
    // Without a name, a file would have been called by its bare extension, as NamesAndPlaces
    // shows, so this is the path that must be missing.
    EXPECT_FALSE(exists("Exports/.csv"));
    KvTest empty;
    empty.setTestFilePath(L"E");
    // This test has no steps, and neither the given run nor the all-runs flag makes it write.
    empty.exportResults(true, false, false, true, false, m_full, {});
    EXPECT_FALSE(exists("Exports/E_Results.csv"));
    // Selected only: the multi-selected run goes too; a run without a stamp gets the present one and keeps it.
    m_full->setMultiSelected(1);
    // Zero means no stamp. The run is not selected yet, so the first export passes it by and only
    // the second has to supply a date.
    m_lacking->setRunDate(0);
    m_test.exportResults(false, false, false, true, true, {}, {});
    const std::wstring text = exported("Exports/T_Results.csv");
    EXPECT_NE(text.find(L"\r\nT,3,"), std::wstring::npos);
    EXPECT_EQ(text.find(L"\r\nT,4,"), std::wstring::npos);
    m_lacking->setSelected(1);
    m_test.exportResults(false, false, false, true, true, {}, {});
    EXPECT_NE(exported("Exports/T_Results.csv").find(L"T,4,23:11:14:22:13:20,"), std::wstring::npos);
    EXPECT_EQ(m_lacking->runDate(), 1700000000);
    // A folder that cannot be made into a file: the message, and no success.
    m_test.exportResults(false, false, false, true, false, {}, L"Missing\\Res");
    // Comparing the whole list also proves that none of the earlier exports in this test posted a
    // message.
    EXPECT_EQ(m_messages.posted, std::vector<std::wstring>{L"PermanentError|No file|"});
}

// Real files whose temporary file is swept away before it is renamed, as a tidy-up running meanwhile
// would: the rename of every file written whole fails.
class LosingTemporaryFile : public NimbralOSXPFileForWriting {
public:
    using NimbralOSXPFileForWriting::NimbralOSXPFileForWriting;
    // The sweep has to come before the base close, because that is where the temporary file gets
    // its final name.
    bool close() override {
        removeLeftoverTemporaryFiles(path());
        return NimbralOSXPFileForWriting::close();
    }
};

// Hands out the losing file for every file opened for writing, so the exports run unchanged and
// still meet the failing rename.
class LosingTemporaryOSMain : public FileGuidOSMain {
public:
    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path, bool encipher,
                                                               bool append) override {
        return SmartCountedPtr<NimbralOSFileForWriting>(new LosingTemporaryFile(path, encipher, append));
    }
};

TEST_F(ResultsExportTest, AnExportThatCannotTakeItsNameIsReportedAndTheOldFileKept) {
    struct Case {
        const char* name;
        bool readOnly;
        bool losesTemporary;
    };
    // The read-only case comes last, so the old contents are never written over a file that is
    // already read-only.
    for (const Case& c :
         {Case{"the rename fails", false, true}, Case{"the file was made read-only", true, false}}) {
        SCOPED_TRACE(c.name);
        m_messages.posted.clear();
        const std::filesystem::perms mode =
            c.readOnly ? std::filesystem::perms(0444) : std::filesystem::perms(0644);
        for (const char* file : {"Exports/T_Results.csv", "Exports/T_Results.xml"}) {
            writeDataFile(file, "old results");
            std::filesystem::permissions(dataDir() + "/" + file, mode);
        }
        {
            // The replacement lives only in this block and only for the first case. The checks
            // below run with the usual OS layer back in place.
            std::optional<OSMainAccess::Scoped> losing;
            if (c.losesTemporary)
                losing.emplace(SmartCountedPtr<NimbralOSMain>(new LosingTemporaryOSMain));
            m_test.exportResults(true, false, false, true, false, {}, {});
            m_test.exportResultsXml(true, false, false, true, false, {}, {}, {{{"<r/>"}, "", "", ""}});
        }
        EXPECT_EQ(m_messages.posted,
                  (std::vector<std::wstring>{L"PermanentError|No file|", L"PermanentError|No file|"}));
        // Both old files must keep their contents and their mode. The count of two rules out both
        // a lost file and an extra one.
        std::size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir() + "/Exports")) {
            ++entries;
            EXPECT_EQ(readDataFile("Exports/" + entry.path().filename().string()), "old results")
                << entry.path();
            EXPECT_EQ(entry.status().permissions() & std::filesystem::perms::all, mode) << entry.path();
        }
        EXPECT_EQ(entries, 2u) << "no temporary file is left";
    }
}

// A rename onto the link itself would turn it into an ordinary file and leave the shared one old.
// The link must survive with its relative target, which is resolved from the Exports folder, and
// the new text must appear behind it.
TEST_F(ResultsExportTest, AnExportThroughALinkReplacesTheLinkedFile) {
    std::filesystem::create_directories(dataDir() + "/Shared");
    writeDataFile("Shared/results.csv", "old results");
    std::filesystem::create_symlink("../Shared/results.csv", dataDir() + "/Exports/T_Results.csv");
    m_test.exportResults(true, false, false, true, false, {}, {});
    EXPECT_TRUE(m_messages.posted.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(dataDir() + "/Exports/T_Results.csv"));
    EXPECT_EQ(std::filesystem::read_symlink(dataDir() + "/Exports/T_Results.csv"), "../Shared/results.csv");
    EXPECT_EQ(exported("Shared/results.csv").substr(0, 14), L"Test,Run,Date,");
}

TEST_F(ResultsExportTest, TemplateExportFindsLabelsInAnyCaseAndWritesUtf8) {
    m_full->setSelected(1);
    m_full->coefficients().push_back(Result(L"Prüfer & Co", 0, L"Jürgen <J>"));
    m_full->coefficients().push_back(Result(L"Unset", 1, L"1000000000000.0"));
    exportLoadsNegated(true);
    // Each block gives its fixed lines, then a tag pair around the value of the result with that
    // label. The ü is lowercase in both spellings, so only plain letters differ in case.
    const std::vector<XmlTemplateBlock> blocks{
        {{"<run>", "<!-- load -->"}, "<load>", "</load>", "peak LOAD"},
        {{}, "<who>", "</who>", "PRüFER & CO"},
        {{}, "<unset>", "</unset>", "Unset"},
        {{"</run>"}, "", "", ""},
    };
    m_test.exportResultsXml(true, false, false, true, false, {}, {}, blocks);
    // The bytes begin with the template text, without a mark, and ü takes two bytes. The negated
    // load shows that the setting reaches this export too, and the value 1000000000000.0 comes out
    // as an empty element.
    EXPECT_EQ(readDataFile("Exports/T_Results.xml"),
              "<run>\r\n<!-- load -->\r\n<load>-12.50</load>\r\n<who>J\xC3\xBCrgen <J></who>\r\n<unset></unset>\r\n</run>\r\n\r\n");
}

} // namespace

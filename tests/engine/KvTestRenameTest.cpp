/*
 * Renames a test on disk and checks what moves with it: the definition, the data of its runs and
 * the CSV exports. The fixture sets up one test whose files carry its name, one case renames it
 * and compares which files exist under the old and new names, and the other makes requests that
 * must be turned down and checks that nothing moved.
 */
#include "RunListFixture.h"

#include <gtest/gtest.h>

namespace {

// The test "Spring" in the tests folder with three runs (one in a batch, one with its error flag) and
// every file the runs and exports give it.
class RenameWithFilesTest : public RunListTest {
protected:
    void SetUp() override {
        RunListTest::SetUp();
        test().setFilePath(L"Tests\\Spring.vnttestdef");
        writeDataFile("Tests/Spring.vnttestdef", "definition");
        writeRunFiles(addRun(1), "Spring_000001");
        writeRunFiles(addRun(2, L"B7"), "Spring_B7_000002");
        const KvRunPtr failed = addRun(3);
        failed->setError(true, L"", L"", L"", __FILE__, __LINE__);
        writeRunFiles(failed, "Spring_000003");
        // Run 2 gets no raw-data export and the last name ends without a run number, so the rename
        // meets both a missing file and an unnumbered one.
        for (const char* name : {"Spring_000001", "Spring_RawData_000001", "Spring_B7_000002",
                                 "Spring_RawData_000003", "Spring_Results", "Spring_RawData_"})
            writeDataFile(std::string("Exports/") + name + ".csv", name);
    }
};

TEST_F(RenameWithFilesTest, MovesTheDefinitionEveryGoodRunsFilesAndTheExports) {
    // The answer is the old file name even on success, and the refused cases below get the same
    // kind of answer, so only filePath() tells whether the rename took place.
    EXPECT_EQ(test().renameWithFiles(L"Jump"), L"Spring.vnttestdef");
    EXPECT_EQ(test().filePath(), L"Tests\\Jump.vnttestdef");
    EXPECT_EQ(test().testName(), L"Jump");

    struct Expectation {
        const char* file;
        bool present;
    };
    // The old names listed as absent show that the files were moved and not copied.
    const Expectation files[] = {
        {"Tests/Jump.vnttestdef", true},       {"Tests/Spring.vnttestdef", false},
        {"Runs/Jump_000001.vntrundata", true}, {"Runs/Jump_000001.vntcoefs", true},
        {"Runs/Jump_B7_000002.vntrundata", true}, {"Runs/Jump_B7_000002.vntcoefs", true},
        {"Runs/Spring_000001.vntcoefs", false},
        // The run with its error flag keeps its files, and so its raw-data export.
        {"Runs/Spring_000003.vntrundata", true}, {"Runs/Spring_000003.vntcoefs", true},
        {"Exports/Spring_RawData_000003.csv", true}, {"Exports/Jump_RawData_000003.csv", false},
        {"Exports/Jump_000001.csv", true},     {"Exports/Jump_RawData_000001.csv", true},
        {"Exports/Jump_B7_000002.csv", true},  {"Exports/Jump_Results.csv", true},
        {"Exports/Jump_RawData_.csv", true},   {"Exports/Spring_Results.csv", false},
        // An export never written is not made.
        {"Exports/Jump_RawData_000002.csv", false},
    };
    for (const Expectation& expected : files)
        EXPECT_EQ(hasFile(expected.file), expected.present) << expected.file;
}

TEST_F(RenameWithFilesTest, ARefusedOrImpossibleRenameChangesNothing) {
    writeDataFile("Tests/Taken.vnttestdef", "another test");
    struct Case {
        const wchar_t* path;
        const wchar_t* newName;
        const wchar_t* answer;
    };
    const Case cases[] = {
        {L"Tests\\Spring.vnttestdef", L"Taken", L"Spring.vnttestdef"}, // another test's file in the way
        {L"Tests\\Spring.vnttestdef", L"", L"Spring.vnttestdef"},
        {L"Tests\\Spring.vnttestdef", L"..", L"Spring.vnttestdef"},
        {L"Tests\\Spring.vnttestdef", L"a/b", L"Spring.vnttestdef"},
        {L"Tests\\Missing.vnttestdef", L"Jump", L"Missing.vnttestdef"}, // no definition file to move
        {L"Spring.vnttestdef", L"Jump", L"Spring.vnttestdef"},          // no folder
        {L"Tests\\Spring", L"Jump", L"Spring"},                          // no extension
    };
    for (const Case& c : cases) {
        // All cases share one test, so each sets its own path first, or it would start from the
        // path of the case before.
        test().setFilePath(c.path);
        EXPECT_EQ(test().renameWithFiles(c.newName), c.answer) << c.path << " " << c.newName;
        EXPECT_EQ(test().filePath(), c.path);
        EXPECT_TRUE(hasFile("Tests/Spring.vnttestdef"));
        EXPECT_TRUE(hasRunFiles("Runs", "Spring_000001"));
        EXPECT_TRUE(hasFile("Exports/Spring_Results.csv"));
    }
    // The content is read back because the file would still exist if the rename had overwritten
    // it.
    EXPECT_EQ(readDataFile("Tests/Taken.vnttestdef"), "another test");
}

} // namespace

// The archive: its names, a round trip of a test with its runs' samples, the archives that load nothing
// and the restored archive that the exit save leaves whole.

#include "FilesTestSupport.h"

#include "ArchiveFile.h"
#include "TestDefinitionFile.h"
#include "TestManager.h"

#include <ctime>

namespace {

// A fixture for archives written from the global current test. makeCurrentTest fills gKvTestPtr,
// the tests write and reopen files in the Exports folder, and count looks into the stored bytes.
class ArchiveFileTest : public FilesFixture {
protected:
    // The current test, "Pull", with `runs` runs of 4 + the run's number samples each.
    KvTestPtr makeCurrentTest(int runs) {
        // The test goes into the global that WriteTestArchive reads. The returned pointer is a
        // second reference, so a caller can reset the global and still compare with the original.
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->setFilePath(dataPath("Tests/Pull.vnttestdef"));
        // Run numbers start at 1, so three runs hold 5, 6 and 7 samples. The unequal lengths make
        // swapped or repeated streams show up.
        for (int runNo = 1; runNo <= runs; ++runNo)
            gKvTestPtr->runs().push_back(runWithSamples(runNo, 4 + runNo));
        return gKvTestPtr;
    }
    // The archive is UTF-16LE, so the text is converted before the byte search. The search resumes
    // one byte after a match, so overlapping matches count too: "aa" is found twice in "aaa".
    std::size_t count(const std::string& bytes, const std::wstring& text) const {
        const std::string needle = Vantrel::Text::ToUtf16LeBytes(text);
        std::size_t found = 0;
        for (std::size_t at = bytes.find(needle); at != std::string::npos; at = bytes.find(needle, at + 1))
            ++found;
        return found;
    }
};

// A name is accepted when it stays below Exports, and refused when it starts at a root or has a
// ".." part. An extension is dropped after a folder part, as in Sub\Name.txt, but kept in a bare
// Name.txt.
TEST_F(ArchiveFileTest, NamesStayInTheExportsFolder) {
    makeCurrentTest(0);
    std::tm local{};
    // tm counts years from 1900 and months from 0, so these fields are 3 January 2025, 09:05:07,
    // the stamp expected for the empty name.
    local.tm_year = 2025 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 3;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    // A negative value lets mktime decide about daylight saving, so the local time stays 09:05:07
    // whatever zone the machine uses.
    local.tm_isdst = -1;
    m_datedMain->m_seconds = std::mktime(&local);
    const std::pair<std::wstring, std::optional<std::wstring>> cases[] = {
        {L"", dataPath("Exports/Pull_2025_01_03_09_05_07.vntarchive")},
        {L"Sub\\Name.txt", dataPath("Exports/Sub/Name.vntarchive")},
        {L"Name.txt", dataPath("Exports/Name.txt.vntarchive")},
        {L"..\\x", std::nullopt},
        {L"/abs\\x", std::nullopt},
        {L"A\\..\\x", std::nullopt},
        {L"..", std::nullopt},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(TestArchivePath(name), path) << Vantrel::Text::ToUtf8(name);
        // Writing has to agree with the path rule: true where a path is given, false where there
        // is none.
        EXPECT_EQ(WriteTestArchive(name), path.has_value()) << Vantrel::Text::ToUtf8(name);
        if (path) {
            EXPECT_TRUE(exists(*path)) << Vantrel::Text::ToUtf8(*path);
        }
    }
    // From Exports, "..\x" would lead to this place in the data folder, so a file here would mean
    // that the name had climbed out.
    EXPECT_FALSE(exists(dataPath("x.vntarchive")));
    // A test without runs has no stream.
    const std::string bytes = bytesOf(dataPath("Exports/Name.txt.vntarchive"));
    // These two bytes are the byte order mark of UTF-16LE text.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(count(bytes, L"<vantrelArchive>\r\n<vantrelTest>\r\n<header>\r\n"), 1u);
    EXPECT_EQ(count(bytes, L"vantrelStream"), 0u);
    EXPECT_EQ(count(bytes, L"</vantrelTest>\r\n</vantrelArchive>\r\n"), 1u);
    // With no current test even a valid name gives false.
    gKvTestPtr.reset();
    EXPECT_FALSE(WriteTestArchive(L"None"));
}

TEST_F(ArchiveFileTest, ThreeRunsComeBackWithTheirSamples) {
    // Holding the original keeps its runs for the comparison below and its address in use, so the
    // restored test cannot turn up at the same address by chance.
    const KvTestPtr original = makeCurrentTest(3);
    ASSERT_TRUE(WriteTestArchive(L"Three"));
    const std::wstring path = dataPath("Exports/Three.vntarchive");
    // One stream for each of the three runs, each opening with the value 1.
    EXPECT_EQ(count(bytesOf(path), L"<vantrelStream>\r\n<v>1</v>\r\n"), 3u);
    // The global is emptied so that what is found there afterwards was put there by the restore.
    gKvTestPtr.reset();

    const std::size_t mark = postMark();
    ASSERT_TRUE(OpenArchiveForRestore(path));
    ASSERT_TRUE(gKvTestPtr);
    EXPECT_NE(gKvTestPtr, original);
    // The restored test takes the archive as its file path and its name from it: "Three", no
    // longer "Pull".
    EXPECT_EQ(gKvTestPtr->filePath(), path);
    EXPECT_EQ(gKvTestPtr->testName(), L"Three");
    EXPECT_FALSE(gKvTestPtr->isReview());
    ASSERT_EQ(gKvTestPtr->runs().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(records(gKvTestPtr->runs()[i]), records(original->runs()[i])) << "run " << i + 1;
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"Zodi-LEView"});

    ASSERT_TRUE(OpenArchiveForReview(path));
    EXPECT_TRUE(gKvTestPtr->isReview());
    // A test opened for review is refused by the save, and without a message box.
    EXPECT_FALSE(SaveCurrentTest(gKvTestPtr, dataPath("Tests/Review.vnttestdef"), true));
    EXPECT_TRUE(m_boxes.m_shown.empty());
}

// A restored test has the archive itself as its file path, so the save on quitting could land on
// it. Comparing the bytes shows that it does not change the file.
TEST_F(ArchiveFileTest, ARestoredArchiveIsLeftWholeByTheExitSave) {
    makeCurrentTest(2);
    ASSERT_TRUE(WriteTestArchive(L"Kept"));
    const std::wstring path = dataPath("Exports/Kept.vntarchive");
    const std::string before = bytesOf(path);
    ASSERT_TRUE(OpenArchiveForRestore(path));
    // The clock is moved so that a rewrite which stores the time would differ from the bytes kept
    // above.
    m_datedMain->m_text = L"23:59:59 12/31/2030";
    SaveCurrentTestOnQuit();
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(ArchiveFileTest, DamagedArchivesInstallNothing) {
    makeCurrentTest(3);
    ASSERT_TRUE(WriteTestArchive(L"Source"));
    const std::string good = bytesOf(dataPath("Exports/Source.vntarchive"));
    const std::string streamStart = Vantrel::Text::ToUtf16LeBytes(L"<vantrelStream>");
    const std::string archiveEnd = Vantrel::Text::ToUtf16LeBytes(L"</vantrelArchive>");
    // The last stream taken out: two streams for three runs.
    std::string twoStreams = good.substr(0, good.rfind(streamStart)) + archiveEnd;
    std::string noVersion = good;
    const std::string version = Vantrel::Text::ToUtf16LeBytes(L"fileVersion");
    const std::string other = Vantrel::Text::ToUtf16LeBytes(L"fileVersiox");
    // The replacement has the same length, so the other bytes keep their places. It no longer
    // contains the searched word, so starting again from the beginning still ends.
    for (std::size_t at = noVersion.find(version); at != std::string::npos; at = noVersion.find(version))
        noVersion.replace(at, version.size(), other);
    // box tells whether the user is to see a message; the other failures are silent.
    struct Case {
        const char* name;
        std::string bytes;
        bool box;
    };
    // Two bytes make one character here, so the cuts drop the last 100 characters or keep the
    // first 150 units. The last case keeps the byte order mark, so that the root element is what
    // is wrong.
    const Case cases[] = {
        {"fewer streams than runs", twoStreams, true},
        {"cut inside a stream", good.substr(0, good.size() - 200), false},
        {"cut inside the test", good.substr(0, 300), false},
        {"no fileVersion", noVersion, false},
        {"not an archive", good.substr(0, 2) + Vantrel::Text::ToUtf16LeBytes(L"<vantrelTest></vantrelTest>"), false},
    };
    const KvTestPtr current = MakeCounted<KvTest>();
    for (const Case& c : cases) {
        // The same test is put back for each case, so a failed open can be recognised by the
        // pointer being unchanged.
        gKvTestPtr = current;
        m_boxes.m_shown.clear();
        const std::wstring path = dataPath("Exports/Case.vntarchive");
        writeBytes(path, c.bytes);
        const std::size_t mark = postMark();
        EXPECT_FALSE(openArchive(path, false)) << c.name;
        EXPECT_EQ(gKvTestPtr, current) << c.name << ": the current test stays";
        EXPECT_TRUE(postedSince(mark).empty()) << c.name;
        const std::vector<std::wstring> box{L"Could not Open Archive : \"" + path +
                                            L"\". Delete or restore Archive file."};
        EXPECT_EQ(m_boxes.m_shown, c.box ? box : std::vector<std::wstring>{}) << c.name;
    }
    // A file that is not there fails in the same way as a damaged one.
    EXPECT_FALSE(openArchive(dataPath("Exports/Missing.vntarchive"), false));
}

// The list refuses a test while the current one runs: the archive loads but is not installed.
TEST_F(ArchiveFileTest, ARefusedTestIsNotInstalled) {
    makeCurrentTest(1);
    ASSERT_TRUE(WriteTestArchive(L"Busy"));
    const KvTestPtr running = gKvTestPtr;
    // The archive is a good one; the running flag alone is what makes the open fail.
    running->setRunning(true);
    EXPECT_FALSE(openArchive(dataPath("Exports/Busy.vntarchive"), false));
    EXPECT_EQ(gKvTestPtr, running);
    running->setRunning(false);
}

} // namespace

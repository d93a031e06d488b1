/*
 * Exercises the log viewer's model without a window: its list, options, log file, line queue and
 * the copies it makes for the editor. The fixture builds a fresh model for each test on fake
 * services with a fixed clock and an editor that records paths, so results can be compared
 * exactly. Lines enter directly through addLines, or through queueLines followed by
 * applyQueuedLines, and are then read back from the list and the log file. Two further tests cover
 * the time prefix and the list's selection on their own.
 */
#include "LogViewerModel.h"
#include "LogTimePrefix.h"
#include "LogViewerServices.h"
#include "ScopedTimeZone.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace Vantrel::LogViewer;

namespace {

using Lines = std::vector<std::wstring>;

// A fixed clock and an editor that only notes what it was asked to open.
class FakeServices : public LogViewerServices {
public:
    std::time_t now() const override { return m_now; }
    bool openInEditor(const std::string& path) override {
        m_opened.push_back(path);
        // The path is noted even when the start is made to fail.
        return m_editorWorks;
    }

    std::time_t m_now = 1700000000; // 2023-11-14 22:13:20 UTC
    bool m_editorWorks = true;
    std::vector<std::string> m_opened;
};

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class LogViewerModelTest : public TempDataFolder {
protected:
    void SetUp() override {
        // The base comes first here and last in TearDown, so the model lives entirely within the
        // time the temporary folders are set up.
        TempDataFolder::SetUp();
        m_model = std::make_unique<LogViewerModel>(m_services);
    }
    void TearDown() override {
        m_model.reset();
        TempDataFolder::TearDown();
    }

    // Copies the texts out inside the callback, so that the checks work on their own data after
    // readList has returned.
    Lines entries() const {
        Lines texts;
        m_model->readList([&](const LogEntryList& list) {
            for (const LogEntryList::Entry& entry : list.entries())
                texts.push_back(entry.text);
        });
        return texts;
    }
    std::size_t count() const {
        std::size_t size = 0;
        m_model->readList([&](const LogEntryList& list) { size = list.size(); });
        return size;
    }
    std::string logFile() const { return ReadFile(m_model->logFilePath()); }

    // Declared before the model, which is handed it, so it is destroyed after the model.
    FakeServices m_services;
    std::unique_ptr<LogViewerModel> m_model;
};

// Local time is UTC for the length of a test.
class UtcZone : public ScopedTimeZone {
public:
    // A POSIX zone text: the name UTC with an offset of zero and no daylight saving rule.
    UtcZone() : ScopedTimeZone("UTC0") {}
};

} // namespace

TEST(LogTimePrefix, IsTwoDigitDateHyphenTimeAndBlank) {
    struct Case {
        int year, month, day, hour, minute, second;
        const wchar_t* expected;
    };
    // The century is dropped: 2005 gives 05 and 2100 gives 00.
    const Case cases[] = {
        {2005, 1, 3, 4, 5, 6, L"050103-040506 "},
        {1999, 12, 31, 23, 59, 59, L"991231-235959 "},
        {2100, 7, 1, 0, 0, 0, L"000701-000000 "},
    };
    for (const Case& c : cases) {
        std::tm moment{};
        // tm counts years from 1900 and months from 0, so 2005-01-03 is stored as 105, 0, 3.
        moment.tm_year = c.year - 1900;
        moment.tm_mon = c.month - 1;
        moment.tm_mday = c.day;
        moment.tm_hour = c.hour;
        moment.tm_min = c.minute;
        moment.tm_sec = c.second;
        EXPECT_EQ(FormatLogTimePrefix(moment), c.expected);
    }
}

TEST_F(LogViewerModelTest, TimeOptionStampsTheEntryButNotTheLogFile) {
    // The fixed clock reads 231114-221320 in UTC only; another zone would change the expected
    // prefix.
    const UtcZone utc;
    ASSERT_TRUE(m_model->toggleFile());
    m_model->addLines({L"plain"});
    // The option acts on entries added from here on. The one already in the list keeps its plain
    // text.
    m_model->toggleTime();
    EXPECT_EQ(m_model->menuText(LogViewerModel::kTime), L"Time (On)");
    m_model->addLines({L"stamped", L"too"});
    EXPECT_EQ(entries(), (Lines{L"plain", L"231114-221320 stamped", L"231114-221320 too"}));
    EXPECT_EQ(logFile(), "plain\nstamped\ntoo\n");
}

TEST_F(LogViewerModelTest, PastTheEntryLimitTheNextBatchStartsAnEmptyList) {
    // Indices 0 .. 65535: the last added index is not above the limit yet.
    m_model->addLines(Lines(LogViewerModel::kEntryLimitIndex + 1, L"old"));
    m_model->addLines({L"kept"});
    // The limit index is 65535, so the count is 65537 here: the limit is tested when a batch
    // begins, and a batch may carry the list past it.
    EXPECT_EQ(count(), LogViewerModel::kEntryLimitIndex + 2);
    // The 65537th entry (index 65536) is in; the next batch empties the list first.
    m_model->addLines({L"first", L"second"});
    EXPECT_EQ(entries(), (Lines{L"first", L"second"}));
    m_model->addLines({L"third"});
    // The restarted list is far below the limit again, so this batch joins the two entries: 2 + 1
    // = 3.
    EXPECT_EQ(count(), 3u);
}

// A flood of long lines, from a reader whose window never takes its queue: the list's text stays within
// its bound, the newest line is shown, and the log file gets every line.
TEST_F(LogViewerModelTest, AFloodOfLongLinesKeepsTheListBoundedAndLosesNoLineOnItsWay) {
    ASSERT_TRUE(m_model->toggleFile());
    const std::size_t lineCount = 2000;
    for (std::size_t n = 0; n < lineCount; ++n) {
        std::wstring line = std::to_wstring(n) + L":";
        // Pads the number and colon to 4096 characters, so the 2000 lines come to 8,192,000
        // characters in all.
        line.resize(4096, L'x');
        m_model->queueLines({line});
    }
    std::size_t characters = 0;
    std::wstring newest;
    m_model->readList([&](const LogEntryList& list) {
        characters = list.characterCount();
        newest = list.entries().empty() ? L"" : list.entries().back().text;
    });
    // Nothing has called applyQueuedLines yet, so any text in the list was put there by
    // queueLines, and the bound must hold on that path too.
    EXPECT_LE(characters, LogViewerModel::kListCharacterLimit) << "the reader added the lines itself";
    EXPECT_GT(characters, 0u);
    // Takes over whatever is still queued, after which the last line sent has to be the newest
    // entry.
    m_model->applyQueuedLines();
    m_model->readList([&](const LogEntryList& list) {
        characters = list.characterCount();
        newest = list.entries().back().text;
    });
    EXPECT_LE(characters, LogViewerModel::kListCharacterLimit);
    EXPECT_EQ(newest.substr(0, 5), L"1999:");

    std::istringstream file(logFile());
    std::size_t filed = 0;
    // rfind with position 0 matches at the start of the line alone. The number must equal the
    // count so far, so a lost, doubled or swapped line fails at its place; the colon keeps 1 from
    // matching 10.
    for (std::string line; std::getline(file, line); ++filed)
        ASSERT_EQ(line.rfind(std::to_string(filed) + ":x", 0), 0u) << "line " << filed << " in its place";
    EXPECT_EQ(filed, lineCount);
}

TEST_F(LogViewerModelTest, TopIndexFollowsTheNewestEntryWhileOn) {
    EXPECT_TRUE(m_model->topIndexOn());
    m_model->addLines({L"a", L"b", L"c"});
    std::size_t top = 0;
    m_model->readList([&](const LogEntryList& list) { top = list.topIndex(); });
    // Three entries have the indices 0 to 2, and the top index points to the last.
    EXPECT_EQ(top, 2u);

    m_model->toggleTopIndex();
    EXPECT_EQ(m_model->menuText(LogViewerModel::kTopIndex), L"Top Index (Off)");
    // Moves the view away from the end, so that a list that still followed new entries would show
    // it by jumping to index 3.
    m_model->changeList([](LogEntryList& list) { list.setTopIndex(0); });
    m_model->addLines({L"d"});
    m_model->readList([&](const LogEntryList& list) { top = list.topIndex(); });
    EXPECT_EQ(top, 0u);
}

TEST_F(LogViewerModelTest, MenuTextsFollowTheOptions) {
    const std::pair<int, const wchar_t*> initial[] = {
        {LogViewerModel::kClear, L"Clear"},
        {LogViewerModel::kEditAll, L"Edit All"},
        {LogViewerModel::kEditSelected, L"Edit Selected"},
        {LogViewerModel::kTopIndex, L"Top Index (On)"},
        {LogViewerModel::kFile, L"File (Off)"},
        {LogViewerModel::kEditFile, L"Edit File"},
        {LogViewerModel::kTime, L"Time (Off)"},
    };
    for (const auto& [command, text] : initial)
        EXPECT_EQ(m_model->menuText(command), text) << command;
    ASSERT_TRUE(m_model->runCommand(LogViewerModel::kFile));
    EXPECT_EQ(m_model->menuText(LogViewerModel::kFile), L"File (On)");
    ASSERT_TRUE(m_model->runCommand(LogViewerModel::kFile));
    EXPECT_EQ(m_model->menuText(LogViewerModel::kFile), L"File (Off)");
    // A number that belongs to no menu command is reported as not run.
    EXPECT_FALSE(m_model->runCommand(99));
}

TEST_F(LogViewerModelTest, LogFileAppendsAcrossToggles) {
    ASSERT_TRUE(m_model->toggleFile());
    m_model->addLines({L"one"});
    // This second toggle switches filing off, so the next line reaches the list but not the file.
    // The third toggle must append to what is there instead of starting the file again.
    ASSERT_TRUE(m_model->toggleFile());
    m_model->addLines({L"not filed"});
    ASSERT_TRUE(m_model->toggleFile());
    m_model->addLines({L"two \u00B5m"});
    // The file is UTF-8: the single character U+00B5 becomes the two bytes C2 B5.
    EXPECT_EQ(logFile(), "one\ntwo \xC2\xB5m\n");
    struct stat info {};
    ASSERT_EQ(::stat(m_model->logFilePath().c_str(), &info), 0);
    // The owner alone may read and write the log.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LogViewerModelTest, ClearWithTheFileOnEmptiesListAndFile) {
    ASSERT_TRUE(m_model->toggleFile());
    m_model->addLines({L"a", L"b"});
    ASSERT_TRUE(m_model->clear());
    EXPECT_EQ(count(), 0u);
    EXPECT_EQ(logFile(), "");
    EXPECT_TRUE(m_model->fileOpen());
    m_model->addLines({L"c"});
    // Writing has to restart at the beginning of the emptied file. Had the old position of 4
    // bytes, after "a\nb\n", been kept, "c" would follow a hole of zero bytes.
    EXPECT_EQ(logFile(), "c\n");
}

TEST_F(LogViewerModelTest, EditAllAndSelectedWriteAPrivateCopyForTheEditor) {
    // The length limit itself is already too long; one character less is the longest entry that is
    // copied.
    const std::wstring tooLong(LogViewerModel::kLongestEditedEntry, L'x');
    const std::wstring justShortEnough(LogViewerModel::kLongestEditedEntry - 1, L'y');
    // A character beyond the basic plane counts two units, as it would in the list box.
    const std::wstring longInUnits =
        std::wstring(LogViewerModel::kLongestEditedEntry - 1, L'z') + L"\U0001F527";
    m_model->addLines({L"first", tooLong, L"second", justShortEnough, longInUnits, L"third"});

    ASSERT_TRUE(m_model->editAll()) << m_model->lastError();
    ASSERT_EQ(m_services.m_opened.size(), 1u);
    const std::filesystem::path copy = m_services.m_opened[0];
    EXPECT_EQ(copy.parent_path(), runtimeDir() + "/vntlog");
    EXPECT_TRUE(copy.filename().string().starts_with("vnt"));
    EXPECT_EQ(copy.extension(), ".txt");
    // The two overlong entries are left out without a trace, and the entries after them still
    // follow in list order.
    EXPECT_EQ(ReadFile(copy),
              "first\nsecond\n" + std::string(justShortEnough.begin(), justShortEnough.end()) + "\nthird\n");
    struct stat info {};
    ASSERT_EQ(::stat(copy.parent_path().c_str(), &info), 0);
    // The folder is closed to other users, which keeps the copies inside it private.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Picks entries 2, 5 and 1, out of list order on purpose of the check: the copy must come out
    // in list order, and entry 1, being too long, is skipped although selected.
    m_model->changeList([](LogEntryList& list) {
        list.selectOnly(2);
        list.toggleSelected(5);
        list.toggleSelected(1);
    });
    ASSERT_TRUE(m_model->editSelected());
    ASSERT_EQ(m_services.m_opened.size(), 2u);
    // Every edit gets a file of its own, so a copy still open in an editor is not overwritten by
    // the next.
    EXPECT_NE(m_services.m_opened[1], m_services.m_opened[0]);
    EXPECT_EQ(ReadFile(m_services.m_opened[1]), "second\nthird\n");
}

TEST_F(LogViewerModelTest, EditFileOpensAFreshCopyAndKeepsFiling) {
    // The log file's copy has one fixed name, unlike the copies of list entries, so a later edit
    // replaces its content.
    const std::string copy = runtimeDir() + "/vntlog/" + LogViewerModel::kLogFileCopyName;
    // Nothing to copy yet: the editor must not show an old copy as if it were current.
    EXPECT_FALSE(m_model->editFile());
    EXPECT_TRUE(m_services.m_opened.empty());

    ASSERT_TRUE(m_model->toggleFile());
    m_model->addLines({L"a"});
    ASSERT_TRUE(m_model->editFile()) << m_model->lastError();
    EXPECT_EQ(m_services.m_opened, std::vector<std::string>{copy});
    EXPECT_EQ(ReadFile(copy), "a\n");
    // Making the copy must not end the filing; the next line still has to reach the log.
    EXPECT_TRUE(m_model->fileOpen());

    m_model->addLines({L"b"});
    ASSERT_TRUE(m_model->editFile());
    EXPECT_EQ(ReadFile(copy), "a\nb\n");
    EXPECT_EQ(logFile(), "a\nb\n");

    // With the option off, the file left behind is still copied.
    ASSERT_TRUE(m_model->toggleFile());
    ASSERT_TRUE(m_model->editFile());
    // Three successful edits; the refused one at the start opened nothing.
    EXPECT_EQ(m_services.m_opened.size(), 3u);
}

TEST_F(LogViewerModelTest, AnEditorThatDoesNotStartIsReported) {
    m_services.m_editorWorks = false;
    m_model->addLines({L"a"});
    EXPECT_FALSE(m_model->editAll());
    EXPECT_NE(m_model->lastError().find("editor"), std::string::npos);
}

TEST_F(LogViewerModelTest, QueuedBatchesKeepTheirOrderAndWakeTheWindow) {
    int wakes = 0;
    m_model->setChangeListener([&] { ++wakes; });
    m_model->queueLines({L"a", L"b"});
    m_model->queueLines({L"c"});
    // A small batch stays queued until it is applied, so the list is still empty while the
    // listener has already been called.
    EXPECT_EQ(count(), 0u);
    EXPECT_GE(wakes, 2);
    EXPECT_TRUE(m_model->applyQueuedLines());
    EXPECT_EQ(entries(), (Lines{L"a", L"b", L"c"}));
    // The first call emptied the queue, and the result tells that there was nothing more to add.
    EXPECT_FALSE(m_model->applyQueuedLines());
}

TEST(LogEntryListSelection, ClicksSelectLikeAnExtendedListBox) {
    LogEntryList list;
    for (int n = 0; n < 6; ++n)
        list.add(std::to_wstring(n));
    auto selected = [&] {
        std::wstring marks;
        for (const LogEntryList::Entry& entry : list.entries())
            marks += entry.selected ? L'x' : L'.';
        return marks;
    };
    // Also sets the anchor from which a later range is drawn, here entry 1.
    list.selectOnly(1);
    EXPECT_EQ(selected(), L".x....");
    list.selectRangeTo(3);
    EXPECT_EQ(selected(), L".xxx..");
    // Adds entry 5 to the selection and moves the anchor there.
    list.toggleSelected(5);
    EXPECT_EQ(selected(), L".xxx.x");
    // The range runs backwards from the anchor, 5 to 4, and replaces the earlier selection, so
    // entries 1 to 3 are cleared.
    list.selectRangeTo(4);
    EXPECT_EQ(selected(), L"....xx");
    list.selectOnly(0);
    EXPECT_EQ(selected(), L"x.....");
}

/*
 * Checks the shared-memory log from both ends within one process: tests write through
 * `SharedMemoryLog` and read the result through `TestLogViewer`, or through a segment they map
 * themselves. The fixture tests share the process-wide log instance, while each gets its own
 * viewer. The lookout tests build their own log on a clock that moves only when the test steps it,
 * so the moment at which a writer looks for a viewer again is under the test's control.
 */
#include "SharedMemoryLog.h"
#include "TestLogViewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Vantrel::SharedLog;

class SharedMemoryLogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_viewer.ready()); }

    TestLogViewer m_viewer;
    SharedMemoryLog& m_log = SharedMemoryLog::instance();
};

TEST_F(SharedMemoryLogTest, ATextOf4999UnitsFitsAndOneOf5000IsDropped) {
    m_log.writeNarrow(std::string(4999, 'x').c_str());
    // The second text is refused whole: the 4999 units already buffered stay as they are, and they
    // are not pushed out to make room for something that cannot fit even in an empty buffer.
    EXPECT_EQ(m_viewer.bufferText().size(), 4999u);
    m_log.writeNarrow(std::string(5000, 'y').c_str());
    EXPECT_EQ(m_viewer.bufferText(), std::u16string(4999, u'x'));
    EXPECT_TRUE(m_viewer.overflowLines().empty());
}

TEST_F(SharedMemoryLogTest, AnOverflowSendsTheBufferedLinesToTheViewerFirst) {
    const std::string line = std::string(99, 'a') + "\n";
    for (int count = 0; count < 40; ++count)
        m_log.writeNarrow(line.c_str());
    ASSERT_EQ(m_viewer.bufferText().size(), 4000u);
    // 999 letters and the line feed are 1000 units; the sum below counts one more, for the
    // terminating zero, which is what takes it past the limit.
    const std::string next = std::string(999, 'b') + "\n";
    m_log.writeNarrow(next.c_str()); // 4000 + 1001 is above 5000
    EXPECT_EQ(m_viewer.bufferText(), std::u16string(999, u'b') + u"\n");
    const std::vector<std::u16string> overflowed = m_viewer.overflowLines();
    ASSERT_EQ(overflowed.size(), 40u);
    // Overflowed lines come without their line feed, so a line of 100 units arrives as 99.
    EXPECT_EQ(overflowed.front(), std::u16string(99, u'a'));
}

TEST_F(SharedMemoryLogTest, EmptyLinesAreNotSentOnOverflow) {
    m_log.writeNarrow("a\n\n\nb\n");
    // 4999 units fit on their own but not behind the 6 already buffered, so this write forces the
    // overflow.
    m_log.writeNarrow(std::string(4999, 'c').c_str());
    EXPECT_EQ(m_viewer.overflowLines(), (std::vector<std::u16string>{u"a", u"b"}));
}

TEST_F(SharedMemoryLogTest, OnlyATextWithALineFeedSetsTheEvent) {
    m_log.writeNarrow("part");
    EXPECT_FALSE(m_viewer.event().wait(0));
    m_log.writeNarrow(" end\n");
    EXPECT_TRUE(m_viewer.event().wait(0));
    // The wait before this one consumed the signal, and one write with a line feed gives just one.
    EXPECT_FALSE(m_viewer.event().wait(0)) << "set once";
    EXPECT_EQ(m_viewer.takeLines(), (std::vector<std::u16string>{u"part end"}));
}

TEST_F(SharedMemoryLogTest, TextReachesTheViewerAsUtf16) {
    // The literal is split because a hex escape takes every hex digit that follows: `\x9F` joined
    // to the "e" would read as one larger number.
    m_log.writeNarrow("Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC\n");
    m_log.write(L"\U0001F600 wide\n");
    // 0xFF can occur nowhere in UTF-8; it becomes one replacement character and the text around it
    // survives.
    m_log.writeNarrow("bad \xFF byte\n");
    EXPECT_EQ(m_viewer.takeLines(), (std::vector<std::u16string>{u"Gr\u00FC\u00DFe \u20AC",
                                                                 u"\U0001F600 wide", u"bad \uFFFD byte"}));

    // Limits count UTF-16 units: 2499 characters outside the BMP are 4998 units and fit, 2500 do not.
    m_log.write(std::wstring(2500, L'\U0001F600').c_str());
    EXPECT_TRUE(m_viewer.bufferText().empty());
    m_log.write(std::wstring(2499, L'\U0001F600').c_str());
    EXPECT_EQ(m_viewer.bufferText().size(), 4998u);
}

TEST_F(SharedMemoryLogTest, NumbersAreWrittenInTheCLocale) {
    // Copied into a string because the next `setlocale` call may overwrite the storage the
    // returned pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    m_log.writeNumber(1.5).writeNumber(1e20);
    m_log.writeNarrow(" ");
    m_log.printf("%.2f|%d|%s\n", 2.25, 7, "x");
    std::setlocale(LC_ALL, previous.c_str());
    // The two numbers are written without a separator, so 1.5 and 1e+20 run together as
    // "1.51e+20"; a German locale would have shown a comma in 1.5 and 2.25.
    EXPECT_EQ(m_viewer.takeLines(), (std::vector<std::u16string>{u"1.51e+20 2.25|7|x"}));
}

TEST(SharedMemoryLogViewerTest, WritesGoWhereAViewerIsAndNowhereElse) {
    SharedMemoryLog& log = SharedMemoryLog::instance();
    {
        // The inner block ends this viewer's life before the next writes, which is why this test
        // does without the fixture and its viewer.
        TestLogViewer first;
        ASSERT_TRUE(first.ready());
        log.writeNarrow("one\n");
        EXPECT_EQ(first.takeLines(), (std::vector<std::u16string>{u"one"}));
    }
    log.writeNarrow("nobody sees this\n");
    log.printf("nor %d\n", 2);
    TestLogViewer second;
    ASSERT_TRUE(second.ready());
    log.writeNarrow("two\n");
    EXPECT_EQ(second.takeLines(), (std::vector<std::u16string>{u"two"}));
}

namespace {

class StepTicks : public Vantrel::Platform::TickSource {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now = 5000;
};

std::u16string SegmentText(void* segment) {
    const char16_t* text = LogText(segment);
    // Stops at the first zero, or at the end of the text area if there is none, so a full buffer
    // is not read past its end.
    return std::u16string(text, std::find(text, text + kLogTextUnits, u'\0'));
}

} // namespace

// A write without a viewer must not open the segment each time (that costs a microsecond): without the
// folder watch it looks again only once the clock says so.
TEST(SharedMemoryLogLookout, WithoutTheWatchAViewerIsLookedForByTheClock) {
    StepTicks ticks;
    SharedMemoryLog log(false, &ticks);
    // This write finds no viewer at tick 5000, which starts the retry interval the steps below
    // measure.
    log.writeNarrow("before any viewer\n");
    TestLogViewer viewer;
    ASSERT_TRUE(viewer.ready());
    log.writeNarrow("too soon\n");
    ticks.m_now += ViewerLookout::kRetryMs - 1;
    log.writeNarrow("still too soon\n");
    EXPECT_TRUE(viewer.bufferText().empty());
    ticks.m_now += 1;
    log.writeNarrow("seen\n");
    EXPECT_EQ(viewer.takeLines(), (std::vector<std::u16string>{u"seen"}));
}

// A viewer creates its segment before it sizes it; a writer that looked in between still finds it.
TEST(SharedMemoryLogLookout, AViewerStillSizingItsSegmentIsFoundOnceReady) {
    StepTicks ticks;
    // The ticks never move in this test, so the clock's retry cannot be what finds the segment.
    SharedMemoryLog log(true, &ticks);
    const std::string name = Vantrel::Platform::SharedMemorySegment::filePath(kLogMapName);
    ::unlink(name.c_str());
    log.writeNarrow("nobody\n");
    // `O_EXCL` makes the open fail if the file already exists, so the segment is surely the one
    // this test made, still zero bytes long.
    const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    log.writeNarrow("not sized yet\n");
    ASSERT_EQ(::ftruncate(fd, kLogSegmentSize), 0);
    void* segment = ::mmap(nullptr, kLogSegmentSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    ASSERT_NE(segment, MAP_FAILED);
    LogViewerRecord(segment)->magic = kLogLayoutMagic;
    // Stored after the magic: a thread that reads this id from the atomic also sees the layout
    // mark.
    LogViewerRecord(segment)->viewerPid.store(static_cast<std::int32_t>(::getpid()));
    log.writeNarrow("ready\n");
    EXPECT_EQ(SegmentText(segment), u"ready\n");

    // A viewer that is gone without withdrawing is not written to.
    const pid_t child = ::fork();
    // `_exit` skips the exit handlers and static destructors the child inherited from the test
    // process.
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The child has been reaped by now; until then its id would still have belonged to an existing
    // process.
    LogViewerRecord(segment)->viewerPid.store(static_cast<std::int32_t>(child));
    log.writeNarrow("to a dead viewer\n");
    EXPECT_EQ(SegmentText(segment), u"ready\n");
    ::munmap(segment, kLogSegmentSize);
    ::unlink(name.c_str());
}

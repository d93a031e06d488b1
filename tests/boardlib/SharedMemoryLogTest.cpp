#include "SharedMemoryLog.h"
#include "TestLogViewer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace Vantrel::SharedLog;

class SharedMemoryLogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_viewer.ready()); }

    TestLogViewer m_viewer;
    SharedMemoryLog& m_log = SharedMemoryLog::instance();
};

TEST_F(SharedMemoryLogTest, ATextOf4999UnitsFitsAndOneOf5000IsDropped) {
    m_log.writeNarrow(std::string(4999, 'x').c_str());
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
    const std::string next = std::string(999, 'b') + "\n";
    m_log.writeNarrow(next.c_str()); // 4000 + 1001 is above 5000
    EXPECT_EQ(m_viewer.bufferText(), std::u16string(999, u'b') + u"\n");
    const std::vector<std::u16string> overflowed = m_viewer.overflowLines();
    ASSERT_EQ(overflowed.size(), 40u);
    EXPECT_EQ(overflowed.front(), std::u16string(99, u'a'));
}

TEST_F(SharedMemoryLogTest, EmptyLinesAreNotSentOnOverflow) {
    m_log.writeNarrow("a\n\n\nb\n");
    m_log.writeNarrow(std::string(4999, 'c').c_str());
    EXPECT_EQ(m_viewer.overflowLines(), (std::vector<std::u16string>{u"a", u"b"}));
}

TEST_F(SharedMemoryLogTest, OnlyATextWithALineFeedSetsTheEvent) {
    m_log.writeNarrow("part");
    EXPECT_FALSE(m_viewer.event().wait(0));
    m_log.writeNarrow(" end\n");
    EXPECT_TRUE(m_viewer.event().wait(0));
    EXPECT_FALSE(m_viewer.event().wait(0)) << "set once";
    EXPECT_EQ(m_viewer.takeLines(), (std::vector<std::u16string>{u"part end"}));
}

TEST_F(SharedMemoryLogTest, TextReachesTheViewerAsUtf16) {
    m_log.writeNarrow("Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC\n");
    m_log.write(L"\U0001F600 wide\n");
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
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    m_log.writeNumber(1.5).writeNumber(1e20);
    m_log.writeNarrow(" ");
    m_log.printf("%.2f|%d|%s\n", 2.25, 7, "x");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(m_viewer.takeLines(), (std::vector<std::u16string>{u"1.51e+20 2.25|7|x"}));
}

TEST(SharedMemoryLogViewerTest, WritesGoWhereAViewerIsAndNowhereElse) {
    SharedMemoryLog& log = SharedMemoryLog::instance();
    {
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

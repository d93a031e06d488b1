/*
 * Has the simulated board send datagrams unasked, or answer with chosen bytes, and checks how they
 * are handled: unknown types, a broken checksum, position replies and diagnostic lists. The tests
 * wait with runUntil for a log line or a value before checking the rest, since a result need not
 * be there as soon as the datagram is sent. The log is cleared after opening, so these waits
 * cannot match a line from the start-up.
 */
#include "BoardLinkFixture.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Vantrel::Board;

class ReaderDispatchTest : public BoardLinkFixture {
protected:
    void SetUp() override {
        BoardLinkFixture::SetUp();
        ASSERT_TRUE(open());
        m_log.clear();
    }
};

TEST_F(ReaderDispatchTest, AnUnknownTypeAboveTheRequestRangeIsLoggedTwice) {
    m_board.send(150, {1, 2, 3});
    ASSERT_TRUE(runUntil(500, [&] { return m_log.contains("Invalid RD datagram"); }));
    // Both lines name the same type: the first in decimal, the second in hexadecimal, where 150 is
    // 96.
    EXPECT_TRUE(m_log.inOrder("Unknown command received 150\n", "Invalid RD datagram 96\n"));

    m_board.send(251, {});
    // Type 42 is sent after 251 as a marker: once its line appears, the missing line for 251 is
    // not just a late one.
    m_board.send(42, {});
    ASSERT_TRUE(runUntil(500, [&] { return m_log.contains("Unknown command received 42\n"); }));
    EXPECT_FALSE(m_log.contains("received 251")) << "type 251 is ignored";
}

TEST_F(ReaderDispatchTest, ABadChecksumIsLoggedAndTheLinkResynchronises) {
    m_board.send(31, {9}, true);
    ASSERT_TRUE(runUntil(2000, [&] { return m_log.contains("Resynch 2 successful after"); }));
    const std::string text = m_log.text();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        text, match, std::regex("Received->checksum (\\d+) CalcChecksum\\(Received\\) (\\d+)\r\n")));
    // The simulator spoils a checksum by flipping the bits of 0x5A, so flipping them back must
    // give the computed one.
    EXPECT_EQ(std::stoi(match[1]) ^ 0x5A, std::stoi(match[2]));
    EXPECT_TRUE(m_log.contains("Resynch 2 successful after 3 attempts\n"));
    EXPECT_EQ(ask(31, 77), 77) << "the link works after the resynchronisation";
}

TEST_F(ReaderDispatchTest, PositionRepliesFeedCountsStatusAndTheStickyError) {
    m_board.setResponder(
        [](std::uint8_t type,
           const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
            // The reply is a four-byte count, 0x1234, and a two-byte status, 0x0015, whose low
            // four bits are 5.
            if (type == 2)
                return std::vector<std::uint8_t>{0x00, 0x00, 0x12, 0x34, 0x00, 0x15};
            return payload;
        });
    std::int32_t counts[4] = {};
    std::uint16_t status = 0;
    ASSERT_TRUE(runUntil(1000, [&] {
        VntAxis_GetCounts(&counts[0], &counts[1], &counts[2], &counts[3], &status);
        return counts[0] == 0x1234;
    }));
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[3], 4);
    std::uint8_t error = 0;
    EXPECT_TRUE(VntAxis_GetError(&error));
    EXPECT_EQ(error, 0x05) << "the low four bits of the status word stick";
    EXPECT_TRUE(VntAxis_GetError(&error));
    EXPECT_EQ(error, 0) << "taking the error clears it";

    float position = -1.0f;
    ASSERT_TRUE(VntAxis_GetPos(1, &position, &status));
    // Axis 1 has a count of 2 and a position of 0.002, a thousandth per count.
    EXPECT_FLOAT_EQ(position, 0.002f);
    ASSERT_TRUE(VntAxis_GetPos(0, &position, &status));
    EXPECT_FLOAT_EQ(position, 0.0f) << "the one-axis board's own position comes from the stream";
}

TEST_F(ReaderDispatchTest, DiagnosticListsBecomeLogLines) {
    // After the list type 4 come three big-endian 32-bit numbers: 77, -5 and 6.
    m_board.send(250, {4, 0, 0, 0, 77, 0xFF, 0xFF, 0xFF, 0xFB, 0, 0, 0, 6});
    ASSERT_TRUE(runUntil(500, [&] { return m_log.contains("LV,"); }));
    EXPECT_TRUE(std::regex_search(m_log.text(), std::regex("LV,77,\\d+,-5,6,0\n")));

    run(100);
    // The bytes 0x3FC00000 are the float 1.5. The first line ended in 0; after run(100) this one
    // must end in a nonzero number.
    m_board.send(250, {6, 0, 0, 0, 1, 0x3F, 0xC0, 0x00, 0x00, 0x01});
    m_board.send(250, {7, 0, 0, 0, 1});
    // The unsupported list was sent last, so waiting for its line also covers the list before it.
    ASSERT_TRUE(runUntil(500, [&] { return m_log.contains("not supported"); }));
    EXPECT_TRUE(std::regex_search(m_log.text(), std::regex("LV,1,\\d+,1.5,[1-9]\\d*\n"))) << m_log.text();
    EXPECT_TRUE(m_log.contains("Type 7not supported\n"));
}

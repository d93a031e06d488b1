/*
 * Drives the JTAG exports against a simulated board and checks both directions: the payloads that
 * calls put on the wire and what comes back to the caller. Each test starts with an open link and
 * an empty log, so log checks see only what its own calls wrote. Calls are matched to datagrams by
 * type number: 84 shifts in, 85 shifts in and out, and 78 to 83 and 86 carry the short commands.
 * Dropped datagrams and an oversized reply bring out the timeouts and the buffer limits.
 */
#include "BoardLinkFixture.h"
#include "JtagPort.h"
#include "TestBytes.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <array>

using namespace Vantrel::Board;

class JtagTest : public BoardLinkFixture {
protected:
    void SetUp() override {
        BoardLinkFixture::SetUp();
        ASSERT_TRUE(open());
        m_log.clear();
    }
};

TEST_F(JtagTest, ShiftsCarryTheirBitsPackedIntoBytes) {
    const std::uint8_t data[3] = {0xA1, 0xB2, 0xC3};
    struct Shift {
        std::uint16_t bits;
        std::vector<std::uint8_t> dataBytes;
    };
    // The byte count is the bit count rounded up to whole bytes: 0 bits carry none, 8 carry one, 9
    // need a second and 17 a third.
    const Shift shifts[] = {{0, {}}, {8, {0xA1}}, {9, {0xA1, 0xB2}}, {17, {0xA1, 0xB2, 0xC3}}};
    for (const Shift& shift : shifts) {
        SCOPED_TRACE(shift.bits);
        EXPECT_TRUE(VntAxis_JtagShiftIn(7, shift.bits, data, 9));
        std::vector<std::uint8_t> expected = TestBytes().u8(7).be16(shift.bits).u8(9);
        expected.insert(expected.end(), shift.dataBytes.begin(), shift.dataBytes.end());
        EXPECT_EQ(lastPayload(84), expected);
    }

    // The reply holds the sent bytes inverted, 0xA1 as 0x5E and 0xB2 as 0x4D. The 0xEE filler
    // shows how far the export writes.
    std::array<std::uint8_t, 4> out{0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_TRUE(VntAxis_JtagShiftInOut(12, data, out.data()));
    EXPECT_EQ(lastPayload(85), TestBytes().be16(12).u8(0xA1).u8(0xB2).bytes());
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{0x5E, 0x4D, 0xEE, 0xEE})) << "two bytes back, no more";
    EXPECT_TRUE(m_log.contains("num_bits:12\n"));
}

TEST_F(JtagTest, TheSingleByteExportsAndTheirReplies) {
    std::uint8_t pins = 0;
    EXPECT_TRUE(VntAxis_GetJTAGIn(&pins));
    EXPECT_EQ(pins, BoardSimulator::kJtagInputs);
    EXPECT_EQ(VntAxis_DPJtagTmsTdiTdo(0x0F, 0x03), 0x0C);
    // The three DP exports here return nothing, so their lambdas return true and the payload
    // comparison does the checking.
    expectEachSends({
        {"out", [] { return VntAxis_SetJTAGOut(0x11); }, 78, {0x11}},
        {"goto state", [] { return VntAxis_JtagGotoState(5, 6); }, 86, {5, 6}},
        {"DP init",
         [] {
             VntAxis_DPJtagInit();
             return true;
         },
         80,
         {}},
        {"DP TMS",
         [] {
             VntAxis_DPJtagTms(1);
             return true;
         },
         81,
         {1}},
        {"DP TMS TDI",
         [] {
             VntAxis_DPJtagTmsTdi(1, 0);
             return true;
         },
         82,
         {1, 0}},
    });
    EXPECT_EQ(lastPayload(83), (std::vector<std::uint8_t>{0x0F, 0x03}));
    EXPECT_FALSE(m_log.contains("timeout"));

    m_board.setFaults({.dropPercent = 100, .types = {79, 83}});
    EXPECT_FALSE(VntAxis_GetJTAGIn(&pins));
    // This export returns the reply byte itself, so a timeout looks like a reply of 0 and only the
    // log tells them apart.
    EXPECT_EQ(VntAxis_DPJtagTmsTdiTdo(1, 1), 0);
    EXPECT_TRUE(m_log.contains("VntAxis_GetJTAGIn timeout 3000\n"));
    EXPECT_TRUE(m_log.contains("VntAxis_DPJtagTmsTdiTdo timeout 3000\n"));
}

TEST_F(JtagTest, NothingIsWrittenPastABuffer) {
    // A reply longer than the JTAG buffer is cut to it; a caller's buffer gets only its bits' bytes.
    m_board.setResponder(
        [](std::uint8_t type,
           const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
            if (type == 85)
                return std::vector<std::uint8_t>(200, 0x77);
            return payload;
        });
    std::vector<std::uint8_t> in(JtagPort::kBufferBytes, 0x01);
    std::vector<std::uint8_t> out(JtagPort::kBufferBytes);
    EXPECT_TRUE(VntAxis_JtagShiftInOut(JtagPort::kMostShiftInOutBits, in.data(), out.data()));
    EXPECT_EQ(out, std::vector<std::uint8_t>(JtagPort::kBufferBytes, 0x77));
    EXPECT_TRUE(m_log.contains("JTAG reply of 200 bytes cut to 128\n"));
    // Three bits need one byte, so just one of the 200 reply bytes may reach this one-byte vector.
    std::vector<std::uint8_t> small(1);
    EXPECT_TRUE(VntAxis_JtagShiftInOut(3, in.data(), small.data()));
    EXPECT_EQ(small[0], 0x77);

    // Longer shifts are refused before anything goes out.
    const int shiftInOuts = countReceived(85);
    const int shiftIns = countReceived(84);
    std::vector<std::uint8_t> big(200, 0x02);
    EXPECT_FALSE(VntAxis_JtagShiftInOut(JtagPort::kMostShiftInOutBits + 1, big.data(), big.data()));
    EXPECT_FALSE(VntAxis_JtagShiftIn(0, JtagPort::kMostShiftInBits + 1, big.data(), 0));
    EXPECT_FALSE(VntAxis_JtagShiftIn(0, 8, nullptr, 0));
    EXPECT_TRUE(VntAxis_JtagShiftIn(0, JtagPort::kMostShiftInBits, big.data(), 0));
    // 992 bits are 124 bytes; with the 4 bytes ahead of the data the longest shift-in comes to
    // exactly 128.
    EXPECT_EQ(lastPayload(84).size(), 4u + JtagPort::kMostShiftInBits / 8);
    EXPECT_EQ(countReceived(85), shiftInOuts);
    EXPECT_EQ(countReceived(84), shiftIns + 1) << "only the shift within bounds went out";
    EXPECT_TRUE(m_log.contains("VntAxis_JtagShiftInOut of 1025 bits refused"));
    EXPECT_TRUE(m_log.contains("VntAxis_JtagShiftIn of 993 bits refused"));
}

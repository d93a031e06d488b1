/*
 * Pins the byte layout of the 64-byte stream sample and the 28-byte controller command. Byte
 * arrays written out by hand are compared with what toBytes gives and are also fed to fromBytes,
 * so a mistake made alike in both directions still shows. Reading yields an optional that is empty
 * when the buffer is too short.
 */
#include "ControllerCommand.h"
#include "StreamMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the fixed-size array into a vector, because the expected bytes are vectors and the two
// types do not compare with each other.
template <std::size_t N> std::vector<std::uint8_t> AsVector(const std::array<std::uint8_t, N>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Sets each field of the golden bytes except m_mv, which keeps its default of 2. The values differ
// from one another, so two swapped fields would change the bytes.
StreamMessage GoldenSample() {
    StreamMessage sample;
    sample.m_tn = 7;
    sample.m_sn = 12;
    // Four different bytes, so a wrong byte order shows: the low byte 04 comes first.
    sample.m_ts = 0x01020304;
    // The fractions used here are exact in binary, so the round trip can be compared with plain
    // equality; 1.5 is 0x3FC00000.
    sample.m_wl = 1.5f;
    sample.m_l = -2.0f;
    sample.m_wd = 100.0f;
    sample.m_d = 0.25f;
    sample.m_v = 60.0f;
    sample.m_i = 0xF00;
    sample.m_e1 = -0.5f;
    sample.m_e2 = 10.0f;
    sample.m_s = 0x10840;
    sample.m_cc = -1;
    sample.m_fd = 3.0f;
    sample.m_ex = 1;
    return sample;
}

const std::vector<std::uint8_t> kGoldenSampleBytes = {
    0x02, 0x00, 0x00, 0x00, // mv
    0x07, 0x00, 0x00, 0x00, // tn
    0x0C, 0x00, 0x00, 0x00, // sn
    0x04, 0x03, 0x02, 0x01, // ts
    0x00, 0x00, 0xC0, 0x3F, // wl 1.5
    0x00, 0x00, 0x00, 0xC0, // l -2
    0x00, 0x00, 0xC8, 0x42, // wd 100
    0x00, 0x00, 0x80, 0x3E, // d 0.25
    0x00, 0x00, 0x70, 0x42, // v 60
    0x00, 0x0F, 0x00, 0x00, // i
    0x00, 0x00, 0x00, 0xBF, // e1 -0.5
    0x00, 0x00, 0x20, 0x41, // e2 10
    0x40, 0x08, 0x01, 0x00, // s
    0xFF, 0xFF, 0xFF, 0xFF, // cc -1
    0x00, 0x00, 0x40, 0x40, // fd 3
    0x01, 0x00, 0x00, 0x00, // ex
};

// Seven little-endian words of four bytes; the code 1006 is 0x3EE and so begins with EE 03.
const std::vector<std::uint8_t> kGoldenCommandBytes = {
    0x02, 0x00, 0x00, 0x00, // kind
    0x00, 0x00, 0x00, 0x00, // step
    0x00, 0x00, 0x00, 0x00, // value
    0xEE, 0x03, 0x00, 0x00, // code 1006
    0x00, 0x00, 0xC8, 0x42, // target 100 N
    0x00, 0x00, 0x80, 0x3F, // direction 1.0
    0x00, 0x00, 0x70, 0x42, // 60 mm/min
};

} // namespace

TEST(StreamMessageTest, FreshRecordHoldsKindTwoAndZeros) {
    std::vector<std::uint8_t> expected(StreamMessage::kByteSize, 0);
    // The kind is a little-endian word, so its 2 sits in the first byte and the other 63 stay
    // zero.
    expected[0] = 2;
    EXPECT_EQ(AsVector(StreamMessage{}.toBytes()), expected);
}

TEST(StreamMessageTest, GoldenBytesRoundTrip) {
    EXPECT_EQ(AsVector(GoldenSample().toBytes()), kGoldenSampleBytes);
    const std::optional<StreamMessage> read = StreamMessage::fromBytes(kGoldenSampleBytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, GoldenSample());
}

TEST(StreamMessageTest, ShortBufferIsAnErrorAndLongerOneTakesItsFirst64Bytes) {
    // One byte short of a record, 63 of 64, is the closest length that must be refused.
    const std::vector<std::uint8_t> shortBuffer(kGoldenSampleBytes.begin(), kGoldenSampleBytes.end() - 1);
    EXPECT_FALSE(StreamMessage::fromBytes(shortBuffer).has_value());
    EXPECT_FALSE(StreamMessage::fromBytes({}).has_value());

    std::vector<std::uint8_t> longer = kGoldenSampleBytes;
    longer.insert(longer.end(), {0xAA, 0xBB, 0xCC});
    const std::optional<StreamMessage> read = StreamMessage::fromBytes(longer);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, GoldenSample());
}

TEST(ControllerCommandTest, GoldenBytesRoundTrip) {
    const ControllerCommand command = ControllerCommand::make(1006, 100.0f, 1.0f, 60.0f);
    EXPECT_EQ(AsVector(command.toBytes()), kGoldenCommandBytes);
    const std::optional<ControllerCommand> read = ControllerCommand::fromBytes(kGoldenCommandBytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, command);
    EXPECT_EQ(read->m_kind, 2);
    EXPECT_EQ(read->m_code, 1006);
}

TEST(ControllerCommandTest, ShortBufferIsAnErrorAndStepAndValueWordsAreKept) {
    // 27 of the 28 bytes, again just one short.
    const std::vector<std::uint8_t> shortBuffer(kGoldenCommandBytes.begin(),
                                                kGoldenCommandBytes.begin() + 27);
    EXPECT_FALSE(ControllerCommand::fromBytes(shortBuffer).has_value());

    std::vector<std::uint8_t> bytes = kGoldenCommandBytes;
    bytes[4] = 0x05;  // step 5
    // Byte 11 is the high byte of the third word, so setting it gives the most negative 32-bit
    // value and shows that the sign bit survives.
    bytes[11] = 0x80; // value 0x80000000
    const std::optional<ControllerCommand> read = ControllerCommand::fromBytes(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->m_step, 5);
    EXPECT_EQ(read->m_value, static_cast<std::int32_t>(0x80000000u));
    // Written back unchanged, which shows that reading does not reset words that make leaves at
    // zero.
    EXPECT_EQ(AsVector(read->toBytes()), bytes);
}

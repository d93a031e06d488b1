#include "BoardSimulator.h"
#include "ChipBootPort.h"
#include "FirmwareLoader.h"
#include "RecordingBoardLog.h"
#include "SimulatedUsbChip.h"
#include "SimulatedWordFlash.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vantrel::Loader;

namespace {

class UpdateOutput : public LoaderOutput {
public:
    void write(const std::string& text) override { m_text += text; }
    void pause() override { ++m_pauses; }
    bool holds(const std::string& part) const { return m_text.find(part) != std::string::npos; }
    std::string m_text;
    int m_pauses = 0;
};

constexpr std::uint32_t kFlashStart = 0x330000;
constexpr std::uint32_t kBodyWords = 0xFFF8;

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = seed;
    for (std::uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// The sum of the image body's words, high byte first: what an intact flash reports.
std::uint32_t BodySum(const std::vector<std::uint8_t>& image) {
    std::uint32_t sum = 0;
    for (std::size_t at = kImageHeaderBytes; at + 1 < image.size(); at += 2)
        sum += static_cast<std::uint32_t>(image[at] << 8 | image[at + 1]);
    return sum;
}

// Every datagram the host put on channel A, checked against its own checksum byte.
struct WireScan {
    int datagrams = 0;
    int badChecksums = 0;
    int ofType27 = 0;
};

WireScan ScanWire(const std::vector<std::uint8_t>& wire) {
    WireScan scan;
    for (std::size_t at = 0; at < wire.size();) {
        if (wire[at] == 0x00 || wire[at] == 0x80) {
            ++at;
            continue;
        }
        if (at + 4 > wire.size() || at + 4 + wire[at + 1] > wire.size()) {
            ++scan.badChecksums; // a cut-off datagram
            break;
        }
        const std::vector<std::uint8_t> frame(wire.begin() + static_cast<std::ptrdiff_t>(at),
                                              wire.begin() +
                                                  static_cast<std::ptrdiff_t>(at + 4 + wire[at + 1]));
        ++scan.datagrams;
        scan.badChecksums += BoardSimulator::Checksum(frame) == frame[3] ? 0 : 1;
        scan.ofType27 += frame[0] == 27 ? 1 : 0;
        at += frame.size();
    }
    return scan;
}

// Both channels of a second-generation board on a simulated chip, the processor's flash behind channel
// A, on virtual time.
class FirmwareUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_channelA = m_chip.addDevice("Vantrel USB 1 Axis Controller Q7 A", &m_board);
        m_channelBIndex = m_chip.addDevice("Vantrel USB 1 Axis Controller Q7 B", &m_channelB);
        m_channelB.setChannelB(m_boot.size());
        m_board.setWordFlash(&m_flash);
    }

    int update(std::vector<std::string> arguments = {}) {
        FirmwareLoader loader(
            m_chip, m_clock, m_link, m_out, LoaderGeneration::Second(), {m_boot, m_application, m_expected},
            [this](int index) { return std::make_unique<ChipBootPort>(m_chip, m_clock, m_out, index); });
        return loader.run(arguments, "Dec 15 2026", "07:30:00");
    }

    std::vector<std::uint8_t> m_boot = Pattern(34988, 7);
    std::vector<std::uint8_t> m_application = Pattern(131080, 11);
    std::uint32_t m_expected = BodySum(m_application);
    VirtualClock m_clock;
    VirtualClockParticipant m_participant{m_clock};
    RecordingBoardLog m_log;
    BoardSimulator m_board;
    BoardSimulator m_channelB{BoardSimulator::Mode::kBoard};
    SimulatedUsbChip m_chip{m_clock};
    SimulatedWordFlash m_flash{kFlashStart, 0x10000};
    Vantrel::Board::BoardLink m_link{m_chip, m_clock, m_log};
    UpdateOutput m_out;
    int m_channelA = 0;
    int m_channelBIndex = 0;
};

TEST_F(FirmwareUpdateTest, ProgramsTheImageBodyAndConfirmsTheChecksum) {
    ASSERT_EQ(update(), FirmwareLoader::kSuccess) << m_out.m_text;

    EXPECT_EQ(m_channelB.bootImage(), m_boot) << "the boot image goes over channel B unchanged";
    EXPECT_EQ(m_chip.line(m_channelBIndex),
              (SimulatedUsbChip::Line{57600, Vantrel::Board::kUsbBits8, Vantrel::Board::kUsbStopBits1,
                                      Vantrel::Board::kUsbParityNone}));
    const std::vector<std::uint8_t> body(m_application.begin() + kImageHeaderBytes, m_application.end());
    EXPECT_EQ(m_flash.bytes(kFlashStart, kBodyWords), body);
    EXPECT_EQ(m_flash.bytes(kFlashStart + kBodyWords, 8), std::vector<std::uint8_t>(16, 0xFF))
        << "nothing is written past the body";
    EXPECT_EQ(m_flash.erases(), (std::vector<SimulatedWordFlash::Range>{{kFlashStart, 0xFFF9}}));
    EXPECT_EQ(m_flash.checksums(), (std::vector<SimulatedWordFlash::Range>{{kFlashStart, kBodyWords}}));
    EXPECT_EQ(m_flash.chunks(), 547);

    const WireScan scan = ScanWire(m_chip.wire(m_channelA));
    EXPECT_EQ(scan.badChecksums, 0);
    EXPECT_EQ(scan.ofType27, 547);
    // The chunks as the board took them: 546 of 240 bytes and a last one of 16, addresses in step.
    std::uint32_t next = kFlashStart;
    int chunks = 0;
    for (const auto& datagram : m_board.received()) {
        if (datagram.type != 27)
            continue;
        const std::size_t data = datagram.payload.size() - 4;
        EXPECT_EQ(data, chunks < 546 ? 240u : 16u);
        const std::uint32_t address =
            static_cast<std::uint32_t>(datagram.payload[0] << 24 | datagram.payload[1] << 16 |
                                       datagram.payload[2] << 8 | datagram.payload[3]);
        EXPECT_EQ(address, next);
        next += static_cast<std::uint32_t>(data / 2);
        ++chunks;
    }
    EXPECT_EQ(next, kFlashStart + kBodyWords);

    EXPECT_TRUE(m_out.holds("Second Generation Board\n"));
    EXPECT_TRUE(m_out.holds("Erasing Flash ...\n"));
    EXPECT_TRUE(m_out.holds("] 100.00 %\r"));
    EXPECT_TRUE(m_out.holds("Hardware checksum confirmed\n"));
    EXPECT_TRUE(m_out.holds("Update Successful\n"));
    EXPECT_TRUE(m_out.holds("Total Programming Time "));
    EXPECT_FALSE(m_out.holds("Min Address is")) << "no dump without /v";
    EXPECT_FALSE(m_link.linkOpen());
}

TEST_F(FirmwareUpdateTest, VerboseDumpsEveryProgrammedByte) {
    ASSERT_EQ(update({"/v"}), FirmwareLoader::kSuccess) << m_out.m_text;
    EXPECT_TRUE(m_out.holds("Min Address is 00330000\nmax_address is 0033FFF9\n"));
    const std::string first =
        LoaderOutput::Format("00330000:%02X (ba)240\n00330001:%02X\n", m_application[24], m_application[25]);
    EXPECT_TRUE(m_out.holds(first));
    // The last chunk: 16 bytes at word address 0x330000 + 546 x 120.
    const std::size_t last = m_application.size() - 16;
    EXPECT_TRUE(m_out.holds(LoaderOutput::Format("0033FFF0:%02X (ba)16\n", m_application[last])));
    EXPECT_TRUE(m_out.holds(LoaderOutput::Format("0033FFFF:%02X\n", m_application.back())));
    std::size_t lines = 0;
    std::size_t chunks = 0;
    for (std::size_t at = m_out.m_text.find("00330000:"); at < m_out.m_text.size(); ++at)
        lines += m_out.m_text[at] == '\n' ? 1 : 0;
    for (std::size_t at = m_out.m_text.find(" (ba)"); at != std::string::npos;
         at = m_out.m_text.find(" (ba)", at + 1))
        ++chunks;
    EXPECT_GE(lines, 131056u) << "a line per programmed byte";
    EXPECT_EQ(chunks, 547u);
    EXPECT_EQ(m_flash.chunks(), 547) << "the dump changes nothing programmed";
}

TEST_F(FirmwareUpdateTest, TwoArgumentsStopAfterTheBootImage) {
    ASSERT_EQ(update({"/d", "y"}), FirmwareLoader::kSuccess) << m_out.m_text;
    EXPECT_TRUE(m_out.holds("Compile date Dec 15 2026\nCompile time 07:30:00\n"));
    EXPECT_EQ(m_channelB.bootImage(), m_boot);
    EXPECT_TRUE(m_flash.erases().empty());
    EXPECT_EQ(m_flash.chunks(), 0);
    EXPECT_TRUE(m_out.holds("VntAxis_Init Completed Successfully\nUpdate Successful\n"));
}

struct FaultCase {
    const char* name;
    void (*arrange)(BoardSimulator& board, BoardSimulator& channelB, SimulatedWordFlash& flash);
    std::vector<const char*> texts;
    int chunks; // chunks the board was sent
};

class FirmwareFaultTest : public FirmwareUpdateTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FirmwareFaultTest, StopsTheUpdateWithItsMessage) {
    const FaultCase& fault = GetParam();
    fault.arrange(m_board, m_channelB, m_flash);
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    for (const char* text : fault.texts)
        EXPECT_TRUE(m_out.holds(text)) << text << "\n" << m_out.m_text;
    EXPECT_FALSE(m_out.holds("Update Successful")) << m_out.m_text;
    EXPECT_GE(m_out.m_pauses, 1);
    EXPECT_EQ(m_flash.chunks(), fault.chunks);
    EXPECT_FALSE(m_link.linkOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FirmwareFaultTest,
    ::testing::Values(
        FaultCase{"NoSynchronisationOnChannelA",
                  [](BoardSimulator& board, BoardSimulator&, SimulatedWordFlash&) {
                      board.setMode(BoardSimulator::Mode::kSilent);
                  },
                  {"VntAxis_Init Failed\n"},
                  0},
        FaultCase{"NoSynchronisationOfTheChannelBEngine",
                  [](BoardSimulator&, BoardSimulator& channelB, SimulatedWordFlash&) {
                      channelB.setChannelB(34988, false);
                  },
                  {"timed out waiting for return bytes\n", "reset_ftdi failed\n"},
                  0},
        FaultCase{"NoAnswerToTheBootRequest",
                  [](BoardSimulator&, BoardSimulator& channelB, SimulatedWordFlash&) {
                      channelB.setChannelB(34988, true, false);
                  },
                  {"Update failed\n", "error no 10\n"},
                  0},
        FaultCase{"EraseRefused",
                  [](BoardSimulator&, BoardSimulator&, SimulatedWordFlash& flash) { flash.refuseErase(1); },
                  {"Erasing Failed", "Update failed\n"},
                  0},
        FaultCase{
            "ChunkGetsNoAnswer",
            [](BoardSimulator&, BoardSimulator&, SimulatedWordFlash& flash) { flash.silenceChunk(100); },
            {"Program Flash Failed: no answer for address 00332EE0\n", "Update failed\n"},
            101},
        FaultCase{"ChecksumMismatch",
                  [](BoardSimulator&, BoardSimulator&, SimulatedWordFlash& flash) { flash.skewChecksum(1); },
                  {"Failed target checksum file: 0x", "Update failed\n"},
                  547}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace

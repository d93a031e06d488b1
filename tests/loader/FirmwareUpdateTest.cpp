/*
 * Runs the firmware loader against a simulated USB chip, board and word flash on virtual time, and
 * checks the flash contents, the bytes on the wire and the printed text. plugIn() sets up both
 * channels, the flash and matching images, a test then changes what it is about, and update()
 * builds a loader over that state and runs it. A good run sends the boot image over channel B,
 * then erases, programs and confirms the checksum over channel A. The failing runs check how far
 * the loader got and that it never reports success. Derived fixtures change only the generation,
 * the device names or their order.
 */
#include "BoardSimulator.h"
#include "ChipBootPort.h"
#include "FirmwareLoader.h"
#include "RecordingBoardLog.h"
#include "RecordingLoaderOutput.h"
#include "SimulatedUsbChip.h"
#include "SimulatedWordFlash.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

using namespace Vantrel::Loader;

namespace {

constexpr std::uint32_t kFlashStart = 0x330000;
// Counted in 16-bit words, as flash addresses are: 0xFFF8 words are 131056 bytes, which with the
// 24 header bytes make the image of 131080 bytes.
constexpr std::uint32_t kBodyWords = 0xFFF8;

// Fills an image with repeatable bytes from a linear congruential generator, so the same seed
// gives the same image on every run. Each byte is taken from bits 16 to 23 of the state, because
// the lowest bits of such a generator repeat after very short periods.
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
    // Unsigned, so a longer image would wrap modulo 2^32 rather than overflow. The header is left
    // out because it is not programmed, and an odd last byte would be ignored.
    std::uint32_t sum = 0;
    for (std::size_t at = kImageHeaderBytes; at + 1 < image.size(); at += 2)
        sum += static_cast<std::uint32_t>(image[at] << 8 | image[at + 1]);
    return sum;
}

// Every datagram the host put on channel A, checked against its own checksum byte.
struct WireScan {
    int datagrams = 0;
    int badChecksums = 0;
    // Type 27 is the datagram that carries a chunk of the image, so this count must agree with the
    // chunks the flash took.
    int ofType27 = 0;
};

WireScan ScanWire(const std::vector<std::uint8_t>& wire) {
    WireScan scan;
    // Walks the wire from datagram to datagram. A datagram is four bytes plus its payload: the
    // type comes first, the payload length second and the checksum fourth. A chunk of 240 bytes
    // with its four address bytes has a length of 244 and takes 248 bytes on the wire.
    for (std::size_t at = 0; at < wire.size();) {
        // Outside a datagram these two values are single bytes with no length or checksum, so they
        // are stepped over one at a time. Inside a datagram they are never looked at here, since
        // the scan jumps over the whole frame.
        if (wire[at] == 0x00 || wire[at] == 0x80) {
            ++at;
            continue;
        }
        // The first half of the condition must come first: it guarantees that the length byte at +
        // 1 exists before the second half reads it.
        if (at + 4 > wire.size() || at + 4 + wire[at + 1] > wire.size()) {
            ++scan.badChecksums; // a cut-off datagram
            // Without a whole frame the start of the next one is unknown, so the scan ends and the
            // rest counts as one bad datagram.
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
        plugIn(LoaderGeneration::Second(), "Vantrel USB 1 Axis Controller Q7 A", "Vantrel USB 1 Axis Controller Q7 B");
    }

    // The board's two channels on the chip (channel B first when asked), its flash covering the
    // generation's range, and images of the generation's sizes with the checksum an intact flash reports.
    void plugIn(const LoaderGeneration& generation, const std::string& channelA, const std::string& channelB,
                bool channelBFirst = false) {
        // Only the address is kept, so the generation has to live until update() has run.
        m_generation = &generation;
        // The order of the addDevice calls decides the order in which the chip lists the channels,
        // and the returned indexes are what the tests later ask the chip about.
        if (channelBFirst)
            m_channelBIndex = m_chip.addDevice(channelB, &m_channelB);
        m_channelA = m_chip.addDevice(channelA, &m_board);
        if (!channelBFirst)
            m_channelBIndex = m_chip.addDevice(channelB, &m_channelB);
        // Channel B is told how long a boot image to expect; the fault cases below repeat this
        // size as 34988.
        m_channelB.setChannelB(m_boot.size());
        // The eight words beyond the checksummed range let a test see that nothing was written
        // past the body.
        m_flash = std::make_unique<SimulatedWordFlash>(generation.flashStart, generation.checksumLength + 8);
        m_board.setWordFlash(m_flash.get());
        m_application = Pattern(generation.applicationImageBytes, 11);
        // Taken once, here. A test that alters m_application afterwards still passes the intact
        // image's checksum to the loader unless it sets m_expected too.
        m_expected = BodySum(m_application);
    }

    // Builds a new loader from the fixture's present state and runs it once, so changes to the
    // images, the ports or the simulators must be made before the call. The compile date and time
    // are fixed so that the text printed for /d can be compared.
    int update(std::vector<std::string> arguments = {}) {
        FirmwareLoader::BootPortFactory ports = m_bootPorts;
        // Falls back to a port on the simulated chip only when the test has set no factory of its
        // own. The lambda captures the fixture, which outlives the loader built below.
        if (!ports)
            ports = [this](int index) { return std::make_unique<ChipBootPort>(m_chip, m_clock, m_out, index); };
        FirmwareLoader loader(m_chip, m_clock, m_link, m_out, *m_generation, {m_boot, m_application, m_expected},
                              ports);
        return loader.run(arguments, "Dec 15 2026", "07:30:00");
    }

    // The update failed with these texts, nothing erased or programmed, the link closed.
    void expectNothingProgrammed(const std::vector<const char*>& texts) {
        for (const char* text : texts)
            EXPECT_TRUE(m_out.holds(text)) << text << "\n" << m_out.m_text;
        EXPECT_FALSE(m_out.holds("Update Successful")) << m_out.m_text;
        // Exactly one pause: the user gets to read the message once, and is not stopped again on
        // the way out.
        EXPECT_EQ(m_out.m_pauses, 1);
        EXPECT_TRUE(m_flash->erases().empty());
        EXPECT_EQ(m_flash->chunks(), 0);
        EXPECT_FALSE(m_link.linkOpen());
    }

    // Null until plugIn() has run, and update() dereferences it, so a derived SetUp() must call
    // plugIn().
    const LoaderGeneration* m_generation = nullptr;
    std::vector<std::uint8_t> m_boot = Pattern(34988, 7);
    std::vector<std::uint8_t> m_application;
    std::uint32_t m_expected = 0;
    FirmwareLoader::BootPortFactory m_bootPorts; // empty: the chip's channel B
    // The clock comes before the participant, the chip and the link, which are all constructed
    // from it. Members are built in this order and destroyed in reverse, so it also outlives them.
    VirtualClock m_clock;
    VirtualClockParticipant m_participant{m_clock};
    RecordingBoardLog m_log;
    BoardSimulator m_board;
    BoardSimulator m_channelB{BoardSimulator::Mode::kBoard};
    SimulatedUsbChip m_chip{m_clock};
    std::unique_ptr<SimulatedWordFlash> m_flash;
    Vantrel::Board::BoardLink m_link{m_chip, m_clock, m_log};
    RecordingLoaderOutput m_out;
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
    // Flash words are compared as bytes in image order. The body starts after the header, so the
    // header itself must not reach the flash.
    EXPECT_EQ(m_flash->bytes(kFlashStart, kBodyWords), body);
    EXPECT_EQ(m_flash->bytes(kFlashStart + kBodyWords, 8), std::vector<std::uint8_t>(16, 0xFF))
        << "nothing is written past the body";
    // The erase covers one word more than the body, 0xFFF9 against 0xFFF8, while the checksum
    // below covers just the body.
    EXPECT_EQ(m_flash->erases(), (std::vector<SimulatedWordFlash::Range>{{kFlashStart, 0xFFF9}}));
    EXPECT_EQ(m_flash->checksums(), (std::vector<SimulatedWordFlash::Range>{{kFlashStart, kBodyWords}}));
    // The body's 131056 bytes make 546 chunks of 240 bytes, which is 131040, and a last chunk of
    // the remaining 16.
    EXPECT_EQ(m_flash->chunks(), 547);

    const WireScan scan = ScanWire(m_chip.wire(m_channelA));
    EXPECT_EQ(scan.badChecksums, 0);
    EXPECT_EQ(scan.ofType27, 547);
    // The chunks as the board took them: 546 of 240 bytes and a last one of 16, addresses in step.
    std::uint32_t next = kFlashStart;
    int chunks = 0;
    for (const auto& datagram : m_board.received()) {
        if (datagram.type != 27)
            continue;
        // The payload starts with a four-byte address, high byte first; the rest is image data.
        const std::size_t data = datagram.payload.size() - 4;
        EXPECT_EQ(data, chunks < 546 ? 240u : 16u);
        const std::uint32_t address =
            static_cast<std::uint32_t>(datagram.payload[0] << 24 | datagram.payload[1] << 16 |
                                       datagram.payload[2] << 8 | datagram.payload[3]);
        EXPECT_EQ(address, next);
        // Addresses count words, so 240 bytes move the address on by 120. A skipped, repeated or
        // reordered chunk would break the comparison with the next address.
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
    // The second address is the start plus the erased length: 0x330000 + 0xFFF9 = 0x33FFF9.
    EXPECT_TRUE(m_out.holds("Min Address is 00330000\nmax_address is 0033FFF9\n"));
    // The first line of a chunk also gives its size. Within a chunk the printed address rises by
    // one per byte although the flash counts words, so the first chunk's lines run from 00330000
    // to 003300EF while the second chunk starts again at 00330078.
    const std::string first =
        LoaderOutput::Format("00330000:%02X (ba)240\n00330001:%02X\n", m_application[24], m_application[25]);
    EXPECT_TRUE(m_out.holds(first));
    // The last chunk: 16 bytes at word address 0x330000 + 546 x 120.
    const std::size_t last = m_application.size() - 16;
    EXPECT_TRUE(m_out.holds(LoaderOutput::Format("0033FFF0:%02X (ba)16\n", m_application[last])));
    EXPECT_TRUE(m_out.holds(LoaderOutput::Format("0033FFFF:%02X\n", m_application.back())));
    std::size_t lines = 0;
    std::size_t chunks = 0;
    // Counts line ends from the first dumped byte to the end of the text. Messages after the dump
    // are counted as well, hence the lower bound below. Had the dump been missing, find() would
    // return npos, the loop would not run and the count would stay 0.
    for (std::size_t at = m_out.m_text.find("00330000:"); at < m_out.m_text.size(); ++at)
        lines += m_out.m_text[at] == '\n' ? 1 : 0;
    for (std::size_t at = m_out.m_text.find(" (ba)"); at != std::string::npos;
         at = m_out.m_text.find(" (ba)", at + 1))
        ++chunks;
    EXPECT_GE(lines, 131056u) << "a line per programmed byte";
    EXPECT_EQ(chunks, 547u);
    EXPECT_EQ(m_flash->chunks(), 547) << "the dump changes nothing programmed";
}

// With two arguments the loader sends the boot image, opens the link and reports success without
// erasing or programming. The wording of the final message is therefore no proof that the flash
// was written.
TEST_F(FirmwareUpdateTest, TwoArgumentsStopAfterTheBootImage) {
    ASSERT_EQ(update({"/d", "y"}), FirmwareLoader::kSuccess) << m_out.m_text;
    EXPECT_TRUE(m_out.holds("Compile date Dec 15 2026\nCompile time 07:30:00\n"));
    EXPECT_EQ(m_channelB.bootImage(), m_boot);
    EXPECT_TRUE(m_flash->erases().empty());
    EXPECT_EQ(m_flash->chunks(), 0);
    EXPECT_TRUE(m_out.holds("VntAxis_Init Completed Successfully\nUpdate Successful\n"));
}

// One way for the update to fail. The fault is set up on the simulators of a complete, healthy
// board, so whatever differs from a good run comes from arrange alone.
struct FaultCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and reach the
    // fixture only through these three parameters.
    void (*arrange)(BoardSimulator& board, BoardSimulator& channelB, SimulatedWordFlash& flash);
    std::vector<const char*> texts;
    int chunks; // chunks the board was sent
};

class FirmwareFaultTest : public FirmwareUpdateTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FirmwareFaultTest, StopsTheUpdateWithItsMessage) {
    const FaultCase& fault = GetParam();
    // Runs after SetUp(), when the flash exists, and before update(), which is when the fault has
    // to be in place.
    fault.arrange(m_board, m_channelB, *m_flash);
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    for (const char* text : fault.texts)
        EXPECT_TRUE(m_out.holds(text)) << text << "\n" << m_out.m_text;
    EXPECT_FALSE(m_out.holds("Update Successful")) << m_out.m_text;
    EXPECT_GE(m_out.m_pauses, 1);
    // Shows where the update stopped: 0 for a failure before programming, 547 when only the final
    // checksum failed.
    EXPECT_EQ(m_flash->chunks(), fault.chunks);
    EXPECT_FALSE(m_link.linkOpen());
}

// The cases follow the order of an update: link, boot image, erase, chunks, checksum. In
// ChunkGetsNoAnswer chunks are numbered from 0, so number 100 starts at 0x330000 + 100 x 120 =
// 0x332EE0, the address in the message. 101 chunks have been sent by then, the unanswered one
// included, and none follows it.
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
                      // The false switches off the echo, so the reset of channel B fails before
                      // any boot image can be sent.
                      channelB.setChannelB(34988, false);
                  },
                  {"timed out waiting for return bytes\n", "reset_ftdi failed\n"},
                  0},
        FaultCase{"NoAnswerToTheBootRequest",
                  [](BoardSimulator&, BoardSimulator& channelB, SimulatedWordFlash&) {
                      // Here the echo works and the reset succeeds; it is the boot request after
                      // it that gets no answer.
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

TEST_F(FirmwareUpdateTest, AnImageOfAnotherSizeIsRefusedBeforeTheBoardIsTouched) {
    // One byte short of 131080. The size is checked before either channel is opened, which the
    // open counts of 0 below confirm.
    m_application.pop_back();
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    EXPECT_TRUE(m_out.holds("Application image is 131079 bytes, expected 131080\n")) << m_out.m_text;
    EXPECT_FALSE(m_out.holds("Update Successful"));
    EXPECT_GE(m_out.m_pauses, 1);
    EXPECT_TRUE(m_flash->erases().empty());
    EXPECT_TRUE(m_channelB.bootImage().empty());
    EXPECT_EQ(m_chip.openCount(m_channelA), 0);
    EXPECT_EQ(m_chip.openCount(m_channelBIndex), 0);
}

// The board's own checksum rule is not guessed on the host: an image whose expected checksum is the board's
// value for it is programmed and confirmed, whatever the rule.
TEST_F(FirmwareUpdateTest, ABoardWithAnotherChecksumRuleIsUpdatedWhenTheExpectedChecksumIsItsValue) {
    // The common reflected CRC-32: it starts from all ones, takes each word high byte first and
    // inverts the result. The same lambda serves the simulated board and the expected value, so
    // the two agree by construction.
    const auto crc32 = [](std::span<const std::uint16_t> words) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const std::uint16_t word : words)
            for (const std::uint8_t byte : {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)}) {
                crc ^= byte;
                for (int bit = 0; bit < 8; ++bit)
                    crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
        return ~crc;
    };
    m_flash->setChecksumRule(crc32);
    std::vector<std::uint16_t> body;
    for (std::size_t at = kImageHeaderBytes; at + 1 < m_application.size(); at += 2)
        body.push_back(static_cast<std::uint16_t>(m_application[at] << 8 | m_application[at + 1]));
    m_expected = crc32(body);
    // Guards the test itself: if both rules gave the same value for this image, a loader that
    // computed the plain sum on its own would pass unnoticed.
    ASSERT_NE(m_expected, BodySum(m_application));
    ASSERT_EQ(update(), FirmwareLoader::kSuccess) << m_out.m_text;
    EXPECT_TRUE(m_out.holds("Hardware checksum confirmed\n"));
    EXPECT_EQ(m_flash->chunks(), 547);
}

TEST_F(FirmwareUpdateTest, ADamagedImageOfTheRightSizeIsProgrammedAndCaughtByTheBoardsChecksum) {
    // Byte 1000 lies 976 bytes into the body, so it is the high byte of word 488. Flipping its
    // lowest bit moves the sum by 256 and leaves the size unchanged, so only the board's checksum
    // can reveal it.
    m_application[1000] ^= 0x01; // the expected checksum is the intact image's
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    EXPECT_EQ(m_flash->chunks(), 547);
    EXPECT_TRUE(m_out.holds(LoaderOutput::Format("Failed target checksum file: 0x%08X hardware:%08X", m_expected,
                                                 BodySum(m_application))))
        << m_out.m_text;
    EXPECT_TRUE(m_out.holds("Update failed\n"));
}

// The boot line cannot be opened on either attempt: the open's error and its known cause.
class FailingBootPort : public BootPort {
public:
    explicit FailingBootPort(int& opens) : m_opens(opens) {}
    // Counts the attempt and then returns 1, the number that appears in the text as "error no 1".
    int open() override { return ++m_opens, 1; }
    bool write(const std::uint8_t*, std::size_t) override { return false; }
    std::vector<std::uint8_t> read(std::size_t) override { return {}; }
    void close() override {}

private:
    // Refers to the test's own counter, which can still be read after the loader has destroyed its
    // ports.
    int& m_opens;
};

TEST_F(FirmwareUpdateTest, ABootLineThatFailsTwiceEndsWithItsErrorAndTheKnownCause) {
    int opens = 0;
    m_bootPorts = [&opens](int) { return std::make_unique<FailingBootPort>(opens); };
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    EXPECT_EQ(opens, 2) << "two attempts";
    expectNothingProgrammed({"Update failed\n", "error no 1\n",
                             "Known cause:VCP is unchechecked in advanced screen of USB Serial converter B.\n"});
    EXPECT_TRUE(m_channelB.bootImage().empty());
}

TEST_F(FirmwareUpdateTest, WithoutASerialLineToChannelBNoCommPortsAreFound) {
    int asked = 0;
    // The return type is spelled out because the lambda returns a bare nullptr, which would
    // otherwise be deduced as the type. A null port means that channel B has no serial line, which
    // is a different error from a line that fails to open.
    m_bootPorts = [&asked](int) -> std::unique_ptr<BootPort> { return ++asked, nullptr; };
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    EXPECT_EQ(asked, 2);
    expectNothingProgrammed({"No comm ports found\n", "Update failed\n", "error no 5\n"});
    EXPECT_FALSE(m_out.holds("Known cause")) << "the hint belongs to error 1";
}

// The link opens but the library then finds no board: nothing was programmed, so the update failed.
TEST_F(FirmwareUpdateTest, ABoardNotPresentOnceTheLinkOpensIsAFailedUpdate) {
    // Both descriptions change when channel A is opened, so the board check made earlier still
    // passes and only the look after opening finds no known name.
    m_chip.renameOnOpen(m_channelA, {{m_channelA, "USB Serial Converter A"}, {m_channelBIndex, "USB Serial Converter B"}});
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    expectNothingProgrammed({"VntAxis_Init Completed Successfully\n", "Board not present\n", "Update failed\n"});
    EXPECT_FALSE(m_out.holds("error no")) << m_out.m_text;
}

// A pair of device names the second-generation loader must turn away, with the texts it prints.
// listFails makes the device listing itself fail, which gives board type 3, whereas names that
// match no board give type 0.
struct SecondGenerationRefusal {
    const char* name;
    const char* channelA;
    const char* channelB;
    bool listFails;
    std::vector<const char*> texts;
};

class SecondGenerationRefusalTest : public FirmwareUpdateTest,
                                    public ::testing::WithParamInterface<SecondGenerationRefusal> {
protected:
    // Replaces the base SetUp() and does not call it: that would plug in a second pair of channels
    // next to this one.
    void SetUp() override { plugIn(LoaderGeneration::Second(), GetParam().channelA, GetParam().channelB); }
};

TEST_P(SecondGenerationRefusalTest, RefusesEveryOtherBoardBeforeTouchingIt) {
    m_chip.setListFails(GetParam().listFails);
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    expectNothingProgrammed(GetParam().texts);
    EXPECT_TRUE(m_channelB.bootImage().empty());
    EXPECT_EQ(m_chip.openCount(m_channelBIndex), 0);
    EXPECT_FALSE(m_out.holds("Second Generation Board"));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SecondGenerationRefusalTest,
    ::testing::Values(
        SecondGenerationRefusal{"FirstGeneration",
                                "Vantrel USB 1 Axis Controller A",
                                "Vantrel USB 1 Axis Controller B",
                                false,
                                {" first generation board\n",
                                 "Error:You are trying to program a old board with an new bootloader\n"}},
        SecondGenerationRefusal{"Twb",
                                "Vantrel USB 1 Axis Controller Q5 A",
                                "Vantrel USB 1 Axis Controller Q5 B",
                                false,
                                {" TWB board\n", "Error:You are trying to program an TWB board with v2 updater\n"}},
        SecondGenerationRefusal{
            "NoBoard", "USB Serial Converter A", "USB Serial Converter B", false, {" unknown board type 0\n"}},
        SecondGenerationRefusal{"NoDeviceList",
                                "Vantrel USB 1 Axis Controller Q7 A",
                                "Vantrel USB 1 Axis Controller Q7 B",
                                true,
                                {" unknown board type 3\n"}}),
    [](const ::testing::TestParamInfo<SecondGenerationRefusal>& info) { return std::string(info.param.name); });

constexpr std::uint32_t kTwbStart = 0x328000;
// The range starts lower than the second generation's but ends at the same word: 0x328000 +
// 0x17FF8 = 0x33FFF8, as does 0x330000 + 0xFFF8.
constexpr std::uint32_t kTwbBodyWords = 0x17FF8;

class TwbUpdateTest : public FirmwareUpdateTest {
protected:
    void SetUp() override {
        plugIn(LoaderGeneration::Twb(), "Vantrel USB 1 Axis Controller Q5 A", "Vantrel USB 1 Axis Controller Q5 B");
    }
};

TEST_F(TwbUpdateTest, ProgramsTheOlderBoardsRangeWithItsOwnTexts) {
    // The 24 header bytes plus 2 x 0x17FF8 = 196592 body bytes.
    ASSERT_EQ(m_application.size(), 196616u);
    ASSERT_EQ(update({"/v"}), FirmwareLoader::kSuccess) << m_out.m_text;
    const std::vector<std::uint8_t> body(m_application.begin() + kImageHeaderBytes, m_application.end());
    EXPECT_EQ(m_flash->bytes(kTwbStart, kTwbBodyWords), body);
    EXPECT_EQ(m_flash->erases(), (std::vector<SimulatedWordFlash::Range>{{kTwbStart, 0x17FF9}}));
    EXPECT_EQ(m_flash->checksums(), (std::vector<SimulatedWordFlash::Range>{{kTwbStart, kTwbBodyWords}}));
    EXPECT_EQ(m_flash->chunks(), 820) << "819 of 240 bytes and one of 32";

    for (const char* text : {" TWB board\n", "Configuring TWB bootloader\n", "comport is ",
                             "VntAxis_Init Completed succesfully\n", "Erasing Complete time ", "Programing FLash (",
                             "Program Flash Complete: time ", "Hardware checksum confirmed\n", "Update Successful\n"})
        EXPECT_TRUE(m_out.holds(text)) << text << "\n" << m_out.m_text;
    EXPECT_FALSE(m_out.holds("\nProgram Flash Complete")) << "no line end before it in this build";
    EXPECT_FALSE(m_out.holds("] 100.00 %")) << "no bar in this build";
    EXPECT_FALSE(m_out.holds("Min Address is")) << "/v is not an option of this build";
    // The progress, at most once a second, climbs from the start of the range towards 100 %.
    double last = -1;
    int lines = 0;
    for (std::size_t at = m_out.m_text.find("Programing FLash ("); at != std::string::npos;
         at = m_out.m_text.find("Programing FLash (", at + 1)) {
        // The searched text is 18 characters long, so the number begins right after its bracket;
        // stod stops at the first character that is not part of it.
        const double percent = std::stod(m_out.m_text.substr(at + 18));
        EXPECT_GT(percent, last);
        EXPECT_LE(percent, 100.0);
        last = percent;
        ++lines;
    }
    // Without this the checks in the loop would pass even if no progress had been printed.
    EXPECT_GE(lines, 1);
}

struct TwbRefusal {
    const char* name;
    // Only the first device varies; the second stays a Q5 channel B. The refusals therefore show
    // that the first name alone is enough to turn the board away.
    const char* firstDevice;
    std::vector<const char*> texts;
};

class TwbRefusalTest : public FirmwareUpdateTest, public ::testing::WithParamInterface<TwbRefusal> {
protected:
    void SetUp() override {
        // Channel A is added first here. ChannelARuleTest plugs in the same Q7 and Q5 pair the
        // other way round, and there the update gets as far as opening the link.
        plugIn(LoaderGeneration::Twb(), GetParam().firstDevice, "Vantrel USB 1 Axis Controller Q5 B");
    }
};

TEST_P(TwbRefusalTest, RefusesEveryOtherBoardBeforeTouchingIt) {
    EXPECT_NE(update(), FirmwareLoader::kSuccess);
    for (const char* text : GetParam().texts)
        EXPECT_TRUE(m_out.holds(text)) << text << "\n" << m_out.m_text;
    EXPECT_EQ(m_out.m_pauses, 1);
    EXPECT_TRUE(m_channelB.bootImage().empty());
    EXPECT_TRUE(m_flash->erases().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Boards, TwbRefusalTest,
    ::testing::Values(
        TwbRefusal{"FirstGeneration",
                   "Vantrel USB 1 Axis Controller A",
                   {" first generation board\n", "Error:You are trying to program a old board with an TWB bootloader\n"}},
        TwbRefusal{"SecondGeneration",
                   "Vantrel USB 1 Axis Controller Q7 A",
                   {" second generation board\n",
                    "Error:You are trying to program a v2 TWX board with an TWB bootloader\n"}}),
    [](const ::testing::TestParamInfo<TwbRefusal>& info) { return std::string(info.param.name); });

// Channel A as each build of the loader's library knows it: by the beginning of its description.
struct ChannelACase {
    const char* name;
    // Chooses the generation, and with it the names accepted for channel A and the spelling of the
    // failure message.
    bool twb;
    const char* channelA;
    const char* channelB;
    bool found;
    const char* logged; // the library's log line when channel A is not found
};

class ChannelARuleTest : public FirmwareUpdateTest, public ::testing::WithParamInterface<ChannelACase> {
protected:
    void SetUp() override {
        const ChannelACase& c = GetParam();
        // Channel B goes first, at index 0, so a library that simply opened the first device would
        // take the wrong one. It also lets the board check pass on channel B's name, so that a
        // wrong channel A is met only when the link opens.
        plugIn(c.twb ? LoaderGeneration::Twb() : LoaderGeneration::Second(), c.channelA, c.channelB, true);
    }
};

TEST_P(ChannelARuleTest, OpensTheDeviceWhoseDescriptionBeginsWithItsName) {
    const ChannelACase& c = GetParam();
    EXPECT_EQ(update(), c.found ? FirmwareLoader::kSuccess : FirmwareLoader::kFailure) << m_out.m_text;
    // Success alone would not show which device was used; the open count ties it to channel A's
    // index.
    EXPECT_EQ(m_chip.openCount(m_channelA) > 0, c.found);
    if (!c.found) {
        EXPECT_TRUE(m_out.holds(c.twb ? "VntAxis_Init failed\n" : "VntAxis_Init Failed\n")) << m_out.m_text;
        EXPECT_TRUE(m_log.contains(c.logged)) << m_log.text();
    }
}

// The second-generation build takes both Q7 and Q6 and allows a suffix after the name, but not Q8.
// The other build takes Q5 and refuses Q7.
INSTANTIATE_TEST_SUITE_P(
    Names, ChannelARuleTest,
    ::testing::Values(
        ChannelACase{"Q7", false, "Vantrel USB 1 Axis Controller Q7 A", "Vantrel USB 1 Axis Controller Q7 B", true, ""},
        ChannelACase{"Q6", false, "Vantrel USB 1 Axis Controller Q6 A", "Vantrel USB 1 Axis Controller Q7 B", true, ""},
        ChannelACase{"NameWithASuffix", false, "Vantrel USB 1 Axis Controller Q7 A rev 2",
                     "Vantrel USB 1 Axis Controller Q7 B", true, ""},
        ChannelACase{"OtherKind", false, "Vantrel USB 1 Axis Controller Q8 A", "Vantrel USB 1 Axis Controller Q7 B",
                     false, "Error in Opening VNT/FTDI link 1\n"},
        ChannelACase{"TwbQ5", true, "Vantrel USB 1 Axis Controller Q5 A", "Vantrel USB 1 Axis Controller Q5 B", true,
                     ""},
        ChannelACase{"TwbNotQ7", true, "Vantrel USB 1 Axis Controller Q7 A", "Vantrel USB 1 Axis Controller Q5 B",
                     false, "Error in Opening VNT/FTDI link FT_INVALID_HANDLE\n"}),
    [](const ::testing::TestParamInfo<ChannelACase>& info) { return std::string(info.param.name); });

} // namespace

/*
 * Drives the channel B reset against a simulated USB chip and checks the raw bytes on the wire,
 * the port number, the elapsed time and the printed text. The chip and the reset share one virtual
 * clock, so waiting costs no real time and can be measured. One test runs both modes through the
 * same reset object, the other builds a fresh chip for each fault and resets twice.
 */
#include "ChannelBReset.h"
#include "BoardSimulator.h"
#include "RecordingLoaderOutput.h"
#include "SimulatedUsbChip.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

using namespace Vantrel::Loader;

namespace {

class ChannelBResetTest : public ::testing::Test {
protected:
    VirtualClock m_clock;
    VirtualClockParticipant m_participant{m_clock};
    BoardSimulator m_channelB{BoardSimulator::Mode::kBoard};
    SimulatedUsbChip m_chip{m_clock};
    RecordingLoaderOutput m_out;
    // Built from the chip, the clock and the output, so it has to stay declared after them.
    ChannelBReset m_reset{m_chip, m_clock, m_out, LoaderGeneration::Second()};
};

TEST_F(ChannelBResetTest, BootAndRunDriveThePinsInTheirSequence) {
    m_chip.addDevice("Vantrel USB 1 Axis Controller Q7 A");
    const int b = m_chip.addDevice("Vantrel USB 1 Axis Controller Q7 B", &m_channelB);
    m_channelB.setChannelB(0);
    // These eleven bytes open both sequences; only the six pin bytes that follow depend on the
    // mode.
    const std::vector<std::uint8_t> setup{0xAA, 0x8A, 0x97, 0x8D, 0x82, 0x00, 0x00, 0x86, 0xDB, 0x05, 0x85};
    struct Case {
        ChannelBReset::Mode mode;
        std::vector<std::uint8_t> pins;
    };
    const Case cases[] = {{ChannelBReset::Mode::kBoot, {0x82, 0x00, 0x22, 0x82, 0x02, 0x22}},
                          {ChannelBReset::Mode::kRun, {0x82, 0x20, 0x22, 0x82, 0x22, 0x22}}};
    // The chip's record of the wire keeps growing over both resets, so each pass compares only the
    // bytes from here on.
    std::size_t before = 0;
    for (const Case& test : cases) {
        int port = 0;
        const std::uint32_t start = m_clock.milliseconds();
        ASSERT_EQ(m_reset.reset(test.mode, port), 0) << m_out.m_text;
        // The port is the chip's index plus one: channel B is added second, at index 1, which
        // gives the COM2 of the text.
        EXPECT_EQ(port, b + 1);
        EXPECT_GE(m_clock.milliseconds() - start, ChannelBReset::kPinSettleMs);
        std::vector<std::uint8_t> expected = setup;
        expected.insert(expected.end(), test.pins.begin(), test.pins.end());
        const std::vector<std::uint8_t> wire = m_chip.wire(b);
        EXPECT_EQ(std::vector<std::uint8_t>(wire.begin() + static_cast<std::ptrdiff_t>(before), wire.end()),
                  expected);
        before = wire.size();
        EXPECT_FALSE(m_chip.isOpen(b));
    }
    EXPECT_EQ(m_out.m_text, "Device Found At COM2\nConfiguring TWX bootloader\n") << "the port is told once";
}

TEST_F(ChannelBResetTest, FaultsGiveTheirMessagesAndCodes) {
    struct Case {
        const char* name;
        int devices;
        bool echo;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"no device", 0, true, 1, "known causes:\nUSB cable unplugged"},
        {"three devices", 3, true, 1, "A search of your system reveals 3 devices (2 per VNT card)\n"},
        {"no echo", 2, false, ChannelBReset::kNoEcho, "timed out waiting for return bytes\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case gets its own clock, chip and output, so neither devices nor text carry over
        // to the next.
        VirtualClock clock;
        VirtualClockParticipant participant(clock);
        SimulatedUsbChip chip(clock);
        BoardSimulator board;
        board.setChannelB(0, test.echo);
        for (int at = 0; at < test.devices; ++at)
            chip.addDevice(at == 1 ? "Vantrel USB 1 Axis Controller Q7 B" : "Vantrel USB 1 Axis Controller Q7 A",
                           at == 1 ? &board : nullptr);
        RecordingLoaderOutput out;
        ChannelBReset reset(chip, clock, out, LoaderGeneration::Second());
        int port = 0;
        EXPECT_EQ(reset.reset(ChannelBReset::Mode::kBoot, port), test.code);
        EXPECT_NE(out.m_text.find(test.text), std::string::npos) << out.m_text;
        const std::string first = out.m_text;
        reset.reset(ChannelBReset::Mode::kBoot, port);
        // With a wrong device count the second search must add no text. The two-device case fails
        // later, at the echo, and is left out of this check.
        if (test.devices != 2) {
            EXPECT_EQ(out.m_text, first) << "an unchanged search stays silent";
        }
    }
}

} // namespace

/*
 * Finds the board's second USB channel by its description, switches it into the FTDI command
 * engine, and pulses the processor's reset line while the boot pin selects serial boot or flash.
 * One reset() call runs the whole path: count the devices, match a name, open, empty the queue,
 * configure, prove the engine is in step, drive the pins. Once the device is open, every exit
 * closes it again. The state kept between calls mainly keeps repeated searches quiet.
 */
#include "ChannelBReset.h"

#include <array>
#include <cstring>
#include <vector>

namespace Vantrel::Loader {

namespace {

constexpr std::size_t kComparedChars = 35;

std::string Description(Board::UsbChip& chip, std::uint32_t index) {
    Board::UsbDeviceInfo info;
    if (chip.getDeviceInfoDetail(index, info) != Board::kUsbOk)
        return {};
    return std::string(info.description.data(), strnlen(info.description.data(), info.description.size()));
}

} // namespace

ChannelBReset::ChannelBReset(Board::UsbChip& chip, Board::BoardClock& clock, LoaderOutput& out,
                             const LoaderGeneration& generation)
    : m_chip(chip), m_clock(clock), m_out(out), m_generation(generation) {}

bool ChannelBReset::write(Board::UsbHandle handle, std::initializer_list<std::uint8_t> bytes) {
    const std::vector<std::uint8_t> buffer(bytes);
    std::uint32_t written = 0;
    return m_chip.write(handle, buffer.data(), static_cast<std::uint32_t>(buffer.size()), written) ==
               Board::kUsbOk &&
           written == buffer.size();
}

// For exits after a successful open: releases the device so that a later attempt can open it.
int ChannelBReset::fail(Board::UsbHandle handle, int code) {
    m_chip.close(handle);
    return code;
}

int ChannelBReset::reset(Mode mode, int& port) {
    port = 0;
    m_channelB = -1;
    std::uint32_t count = 0;
    const Board::UsbStatus listStatus = m_chip.createDeviceInfoList(count);
    // A search with the same status and count as the last one prints nothing and answers 1. With
    // no board attached, only the first call lists the causes.
    const bool changed = !m_searched || listStatus != m_lastStatus || count != m_lastCount;
    m_searched = true;
    m_lastStatus = listStatus;
    m_lastCount = count;
    if (changed && !(listStatus == Board::kUsbOk && count == 2))
        m_out.print("VNT:Status %d num devices %d(2 per card)\n", static_cast<int>(listStatus),
                    static_cast<int>(count));
    if (listStatus != Board::kUsbOk || count != 2) {
        if (!changed)
            return 1;
        if (count >= 3) {
            m_out.print("Error this code will only work with one FTDI device plugged in\n");
            m_out.print("A search of your system reveals %d devices (2 per VNT card)\n", static_cast<int>(count));
            m_out.print("Devices plugged in:\n");
            for (std::uint32_t index = 0; index < count; ++index)
                m_out.print("\"%s\"\n", Description(m_chip, index).c_str());
        } else if (count == 1) {
            m_out.print("Could not find %s connected to this PC \nknown cause:driver disabled.\n ",
                        m_generation.boardName);
        } else {
            m_out.print("Could not find %s connected to this PC \nknown causes:\nUSB cable unplugged\n power off "
                        "on TWB stand\ndriver disabled.\n ",
                        m_generation.boardName);
        }
        return 1;
    }

    // The list is built afresh and may have changed, so the search uses the new count; zero here
    // answers kNoDevice, while zero in the check above answered 1.
    if (m_chip.createDeviceInfoList(count) != Board::kUsbOk) {
        m_out.print("Error in getting the number of devices\n");
        return 1;
    }
    if (count == 0) {
        m_out.print("No VNT devices detected\n");
        return kNoDevice;
    }
    int found = -1;
    std::string other;
    for (std::uint32_t index = 0; index < count && found < 0; ++index) {
        const std::string text = Description(m_chip, index);
        for (const char* name : m_generation.channelB) {
            // At most 35 characters of either side count: a 40-character name matches a
            // description sharing its first 35, while a 20-character name needs a description of
            // exactly those 20. Null names are skipped.
            if (name && text.compare(0, kComparedChars, name, std::min(kComparedChars, std::strlen(name))) == 0)
                found = static_cast<int>(index);
        }
        if (other.empty())
            other = text;
    }
    if (found < 0) {
        if (!m_otherCardPrinted) {
            m_otherCardPrinted = true;
            m_out.print("It appears that you have a card other than the:\n \"Vantrel USB 1 Axis Controller\" "
                        "\nplugged in.\n");
            m_out.print("You have a :\n\"%s\" plugged in.\n", other.c_str());
        }
        return 1;
    }

    Board::UsbHandle handle = Board::kNoUsbHandle;
    const Board::UsbStatus opened = m_chip.open(found, handle);
    if (opened != Board::kUsbOk) {
        m_out.print("g_correct_id=%d\n", found);
        m_out.print("Open Failed with error %d\n", static_cast<int>(opened));
        return kOpenFailed;
    }
    // Set before the configuration, so a later failure still reports the channel: index 1 gives
    // port 2.
    m_channelB = found;
    port = found + 1;
    if (port != m_lastPort) {
        m_out.print(m_generation.foundAtText, port);
        if (port > 0)
            m_out.print("Configuring %s bootloader\n", m_generation.boardName);
    }
    m_lastPort = port;

    // Leftover bytes would end the wait for the echo below at once and be taken for its answer.
    std::uint32_t waiting = 0;
    if (m_chip.getQueueStatus(handle, waiting) == Board::kUsbOk && waiting > 0) {
        std::vector<std::uint8_t> discard(waiting);
        std::uint32_t got = 0;
        m_chip.read(handle, discard.data(), waiting, got);
    }

    Board::UsbStatus status = m_chip.setUsbParameters(handle, 65536, 65535);
    status |= m_chip.setChars(handle, 0, false, 0, false);
    status |= m_chip.setTimeouts(handle, 0, 5000);
    status |= m_chip.setLatencyTimer(handle, 16);
    // Mode 0 resets the channel before mode 2 starts the command engine. The statuses are ORed, so
    // a failure in any of the six calls still shows in the one check.
    status |= m_chip.setBitMode(handle, 0, 0);
    status |= m_chip.setBitMode(handle, 0, 2);
    if (status != Board::kUsbOk) {
        m_out.print("Error in initializing the MPSSE %d\n", static_cast<int>(status));
        return fail(handle, kConfigureFailed);
    }

    // An invalid command (0xAA) is answered with 0xFA and the command: the engine is in step.
    if (!write(handle, {0xAA}))
        return fail(handle, 1);
    const std::uint32_t deadline = m_clock.milliseconds() + kEchoWaitMs;
    waiting = 0;
    while (m_chip.getQueueStatus(handle, waiting) == Board::kUsbOk && waiting == 0) {
        if (Board::BoardClock::reached(m_clock.milliseconds(), deadline))
            break;
        m_clock.pause(kPollMs);
    }
    if (waiting == 0) {
        m_out.print("timed out waiting for return bytes\n");
        return fail(handle, kNoEcho);
    }
    std::vector<std::uint8_t> answer(waiting);
    std::uint32_t got = 0;
    m_chip.read(handle, answer.data(), waiting, got);
    bool inStep = false;
    // The echo may follow other bytes: 00 FA AA matches at position 1.
    for (std::uint32_t at = 0; at + 1 < got; ++at)
        inStep = inStep || (answer[at] == 0xFA && answer[at + 1] == 0xAA);
    if (!inStep) {
        m_out.print("Error in synchronizing the MPSSE\n");
        return fail(handle, 1);
    }

    // High byte pins: 0x02 the processor's reset (low = reset), 0x20 its boot pin (low = serial boot).
    bool sent = write(handle, {0x8A, 0x97, 0x8D}) && write(handle, {0x82, 0x00, 0x00}) &&
                write(handle, {0x86, 0xDB, 0x05}) && write(handle, {0x85});
    // Boot writes 0x00 then 0x02, run writes 0x20 then 0x22; direction 0x22 makes both pins
    // outputs. The boot pin thus has its level while reset is held low for 100 ms, and keeps it as
    // reset rises.
    const std::uint8_t bootPin = mode == Mode::kBoot ? 0x00 : 0x20;
    sent = sent && write(handle, {0x82, bootPin, 0x22});
    m_clock.pause(kPinSettleMs);
    sent = sent && write(handle, {0x82, static_cast<std::uint8_t>(bootPin | 0x02), 0x22});
    // Runs even after a failed write: the channel must leave the command engine and be closed for
    // the serial boot.
    m_chip.setBitMode(handle, 0, 0);
    m_chip.resetDevice(handle);
    m_chip.close(handle);
    return sent ? 0 : 1;
}

} // namespace Vantrel::Loader

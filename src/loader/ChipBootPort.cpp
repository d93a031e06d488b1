/*
 * Carries the serial boot over the USB chip's driver interface, polling its queue to give reads
 * the time-outs of a serial port. Without an open handle, write() answers false and read() returns
 * nothing. The destructor closes whatever is still open, including a device whose set-up failed
 * halfway.
 */
#include "ChipBootPort.h"

namespace Vantrel::Loader {

namespace {
constexpr std::uint32_t kQuietMs = 20;
constexpr std::uint32_t kPollMs = 5;
constexpr std::uint32_t kBootBaud = 57600;
} // namespace

ChipBootPort::ChipBootPort(Board::UsbChip& chip, Board::BoardClock& clock, LoaderOutput& out, int deviceIndex)
    : m_chip(chip), m_clock(clock), m_out(out), m_index(deviceIndex) {}

ChipBootPort::~ChipBootPort() {
    close();
}

int ChipBootPort::open() {
    std::uint32_t count = 0;
    // The index refers to the driver's device list, so the list is built before opening by it; a
    // negative index never reaches the open call.
    m_chip.createDeviceInfoList(count);
    const Board::UsbStatus status = m_index < 0 ? Board::kUsbDeviceNotFound : m_chip.open(m_index, m_handle);
    if (status != Board::kUsbOk) {
        m_out.print("CreateFile failed with error %d.\n", static_cast<int>(status));
        return 1;
    }
    // Bit mode 0 puts the channel back to its serial function.
    if (m_chip.setBitMode(m_handle, 0, 0) != Board::kUsbOk) {
        m_out.print("SetCommState failed with error %d.\n", static_cast<int>(Board::kUsbIoError));
        return 3;
    }
    const Board::UsbStatus baud = m_chip.setBaudRate(m_handle, kBootBaud);
    const Board::UsbStatus format = m_chip.setDataCharacteristics(
        m_handle, Board::kUsbBits8, Board::kUsbStopBits1, Board::kUsbParityNone);
    if (baud != Board::kUsbOk || format != Board::kUsbOk) {
        m_out.print("SetCommState failed with error %d.\n",
                    static_cast<int>(baud != Board::kUsbOk ? baud : format));
        return 3;
    }
    // Read time-out 0 sets no limit, but read() asks only for bytes already queued, so it does not
    // wait inside the driver.
    if (m_chip.setTimeouts(m_handle, 0, 5000) != Board::kUsbOk) {
        m_out.print("SetCommTimeouts failed with error %d.\n", static_cast<int>(Board::kUsbIoError));
        return 4;
    }
    return 0;
}

bool ChipBootPort::write(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t written = 0;
    return m_handle != Board::kNoUsbHandle &&
           m_chip.write(m_handle, bytes, static_cast<std::uint32_t>(count), written) == Board::kUsbOk &&
           written == count;
}

std::vector<std::uint8_t> ChipBootPort::read(std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    if (m_handle == Board::kNoUsbHandle)
        return bytes;
    const std::uint32_t start = m_clock.milliseconds();
    // Limit 8 gives 180 ms in all, counted from the start. A single byte at 40 ms ends the read at
    // about 60 ms; with no byte at all, the full 180 ms pass.
    const std::uint32_t total = 100 + 10 * static_cast<std::uint32_t>(limit);
    std::uint32_t lastArrival = start;
    while (bytes.size() < limit) {
        std::uint32_t waiting = 0;
        if (m_chip.getQueueStatus(m_handle, waiting) != Board::kUsbOk)
            break;
        if (waiting > 0) {
            // Capped to the room left, so bytes beyond the limit stay queued for the next read.
            std::vector<std::uint8_t> chunk(std::min<std::size_t>(waiting, limit - bytes.size()));
            std::uint32_t got = 0;
            m_chip.read(m_handle, chunk.data(), static_cast<std::uint32_t>(chunk.size()), got);
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
            lastArrival = m_clock.milliseconds();
            continue;
        }
        const std::uint32_t now = m_clock.milliseconds();
        if (Board::BoardClock::reached(now, start + total) ||
            (!bytes.empty() && Board::BoardClock::reached(now, lastArrival + kQuietMs)))
            break;
        m_clock.pause(kPollMs);
    }
    return bytes;
}

void ChipBootPort::close() {
    if (m_handle == Board::kNoUsbHandle)
        return;
    m_chip.close(m_handle);
    // Clearing the handle makes a second close, such as the destructor's, do nothing.
    m_handle = Board::kNoUsbHandle;
}

} // namespace Vantrel::Loader

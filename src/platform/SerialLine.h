#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel::Platform {

// A serial port in place of the system's COM ports: a terminal device (not a link to one) opened by this
// process alone, raw,
// 8 data bits, no parity, one stop bit at the given speed. Reads and writes end at the deadlines the
// callers know from serial drivers: a total of `perByteMs` per byte plus `constantMs`, and for reads a
// gap of `gapMs` between bytes once the first came. Tests put a pseudo-terminal pair in place of a port.
class SerialLine {
public:
    // What failed while opening; `error` then holds the system's error number.
    enum class OpenResult {
        kOpened,
        kOpenFailed,
        kReadSettingsFailed,
        kSetSettingsFailed,
        kSetTimeoutsFailed
    };
    struct Timeouts {
        int gapMs = 20;
        int perByteMs = 10;
        int constantMs = 100;
    };

    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Closes a port left open first. `baud` is one of the standard speeds (9600, 57600, ...).
    OpenResult open(const std::string& path, std::uint32_t baud, const Timeouts& timeouts, int& error);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Returns once the bytes went out; false when not all of them did by the deadline.
    bool write(const std::uint8_t* bytes, std::size_t count);
    // Up to `limit` bytes; fewer (or none) when the deadlines passed.
    std::vector<std::uint8_t> read(std::size_t limit);

private:
    int m_fd = -1;
    Timeouts m_timeouts;
};

} // namespace Vantrel::Platform

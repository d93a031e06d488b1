/*
 * Opens a terminal device as a raw serial port and moves bytes through it under time limits. A
 * successful open stores the descriptor and the timeouts, and write and read turn those timeouts
 * into one deadline per call. The descriptor is non-blocking, so the waiting for readiness happens
 * in poll, with the time left worked out anew on each pass. A failed open leaves the object
 * closed.
 */
#include "SerialLine.h"

#include "MonotonicClock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

// B0 marks a speed that is not in the table; open refuses it before it reaches the device, where
// termios takes B0 as a request to hang up.
speed_t SpeedOf(std::uint32_t baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

// Milliseconds left until `deadline`, never below 0.
int Left(std::uint32_t deadline) {
    // The signed difference stays right when the 32-bit clock wraps, for deadlines less than 2^31
    // ms away: with the deadline at 5 and the clock at 4294967290 it gives 11.
    const auto left = static_cast<std::int32_t>(deadline - MonotonicMilliseconds());
    return left > 0 ? left : 0;
}

} // namespace

SerialLine::~SerialLine() {
    close();
}

SerialLine::OpenResult SerialLine::open(const std::string& path, std::uint32_t baud, const Timeouts& timeouts,
                                        int& error) {
    close();
    error = 0;
    // errno is copied before close(), whose own system call could overwrite it.
    const auto fail = [&](OpenResult result) {
        error = errno;
        close();
        return result;
    };
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming the controlling terminal of the process.
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (m_fd < 0)
        return fail(OpenResult::kOpenFailed);
    // Not shared: a second opener is refused, as a COM port refuses it.
    if (!isatty(m_fd) || ioctl(m_fd, TIOCEXCL) != 0)
        return fail(OpenResult::kOpenFailed);
    termios settings{};
    if (tcgetattr(m_fd, &settings) != 0)
        return fail(OpenResult::kReadSettingsFailed);
    const speed_t speed = SpeedOf(baud);
    cfmakeraw(&settings);
    // cfmakeraw leaves stop bits and hardware flow control as they were set before, so they are
    // cleared here. CLOCAL ignores the modem lines and CREAD turns the receiver on.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    if (speed == B0) {
        errno = EINVAL;
        return fail(OpenResult::kSetSettingsFailed);
    }
    if (cfsetispeed(&settings, speed) != 0 || cfsetospeed(&settings, speed) != 0 ||
        tcsetattr(m_fd, TCSANOW, &settings) != 0)
        return fail(OpenResult::kSetSettingsFailed);
    if (timeouts.gapMs < 0 || timeouts.perByteMs < 0 || timeouts.constantMs < 0) {
        errno = EINVAL;
        return fail(OpenResult::kSetTimeoutsFailed);
    }
    m_timeouts = timeouts;
    return OpenResult::kOpened;
}

void SerialLine::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool SerialLine::write(const std::uint8_t* bytes, std::size_t count) {
    const std::uint32_t deadline =
        MonotonicMilliseconds() + static_cast<std::uint32_t>(m_timeouts.constantMs) +
        static_cast<std::uint32_t>(m_timeouts.perByteMs) * static_cast<std::uint32_t>(count);
    std::size_t done = 0;
    while (m_fd >= 0 && done < count) {
        // A full output queue may take only part of the bytes; `done` marks where the next pass
        // goes on.
        const ssize_t wrote = ::write(m_fd, bytes + done, count - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd ready{m_fd, POLLOUT, 0};
        if (::poll(&ready, 1, Left(deadline)) == 0)
            return false;
    }
    // The loop ends once the driver has accepted the bytes; tcdrain then waits until they are
    // transmitted.
    return m_fd >= 0 && tcdrain(m_fd) == 0;
}

std::vector<std::uint8_t> SerialLine::read(std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    // With the default timeouts and a limit of 10 this allows 100 + 10 * 10 = 200 ms for the whole
    // read.
    const std::uint32_t deadline =
        MonotonicMilliseconds() + static_cast<std::uint32_t>(m_timeouts.constantMs) +
        static_cast<std::uint32_t>(m_timeouts.perByteMs) * static_cast<std::uint32_t>(limit);
    while (m_fd >= 0 && bytes.size() < limit) {
        const int left = Left(deadline);
        // The gap counts only after the first byte, so a slow answer may use the full time, but a
        // pause after it ends the read early.
        const int waitMs = bytes.empty() ? left : std::min(left, m_timeouts.gapMs);
        pollfd ready{m_fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, waitMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        std::uint8_t buffer[256];
        const ssize_t got = ::read(m_fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

} // namespace Vantrel::Platform

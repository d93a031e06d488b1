#include "TermiosBootPort.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Vantrel::Loader {

TermiosBootPort::TermiosBootPort(std::string path, LoaderOutput& out) : m_path(std::move(path)), m_out(out) {}

TermiosBootPort::~TermiosBootPort() {
    close();
}

int TermiosBootPort::open() {
    close();
    // A character device only, opened by this process alone.
    m_fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0) {
        m_out.print("CreateFile failed with error %d.\n", errno);
        return 1;
    }
    if (!isatty(m_fd) || ioctl(m_fd, TIOCEXCL) != 0) {
        m_out.print("CreateFile failed with error %d.\n", errno);
        close();
        return 1;
    }
    termios settings{};
    if (tcgetattr(m_fd, &settings) != 0) {
        m_out.print("GetCommState failed with error %d.\n", errno);
        return 2;
    }
    cfmakeraw(&settings);
    cfsetispeed(&settings, B57600);
    cfsetospeed(&settings, B57600);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(m_fd, TCSANOW, &settings) != 0) {
        m_out.print("SetCommState failed with error %d.\n", errno);
        return 3;
    }
    return 0;
}

bool TermiosBootPort::write(const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (m_fd >= 0 && done < count) {
        const ssize_t wrote = ::write(m_fd, bytes + done, count - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return m_fd >= 0 && tcdrain(m_fd) == 0;
}

std::vector<std::uint8_t> TermiosBootPort::read(std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    int waitMs = 100 + 10 * static_cast<int>(limit);
    while (m_fd >= 0 && bytes.size() < limit) {
        pollfd ready{m_fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, bytes.empty() ? waitMs : 20);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        std::uint8_t buffer[256];
        const ssize_t got = ::read(m_fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
        waitMs = 20;
    }
    return bytes;
}

void TermiosBootPort::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace Vantrel::Loader

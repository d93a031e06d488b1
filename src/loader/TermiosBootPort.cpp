/*
 * Adapts a serial device to the BootPort interface by passing calls on to SerialLine and turning
 * its open results into messages and numbers.
 */
#include "TermiosBootPort.h"

namespace Vantrel::Loader {

namespace {

constexpr std::uint32_t kBaud = 57600;

} // namespace

TermiosBootPort::TermiosBootPort(std::string path, LoaderOutput& out, Vantrel::Platform::SerialLine::Timeouts timeouts)
    : m_path(std::move(path)), m_out(out), m_timeouts(timeouts) {}

TermiosBootPort::~TermiosBootPort() {
    // loadBootImage has usually closed the port by now, so the line must accept a second close.
    close();
}

// The number tells which step failed, and FirmwareLoader prints it as "error no". It adds a hint
// on the cause for 1, so these values must keep their meaning.
int TermiosBootPort::open() {
    using Result = Vantrel::Platform::SerialLine::OpenResult;
    int error = 0;
    switch (m_line.open(m_path, kBaud, m_timeouts, error)) {
    case Result::kOpened:
        return 0;
    case Result::kOpenFailed:
        m_out.print("CreateFile failed with error %d.\n", error);
        return 1;
    case Result::kReadSettingsFailed:
        m_out.print("GetCommState failed with error %d.\n", error);
        return 2;
    case Result::kSetSettingsFailed:
        m_out.print("SetCommState failed with error %d.\n", error);
        return 3;
    case Result::kSetTimeoutsFailed:
        m_out.print("SetCommTimeouts failed with error %d.\n", error);
        return 4;
    }
    return 3;
}

bool TermiosBootPort::write(const std::uint8_t* bytes, std::size_t count) {
    return m_line.write(bytes, count);
}

std::vector<std::uint8_t> TermiosBootPort::read(std::size_t limit) {
    return m_line.read(limit);
}

void TermiosBootPort::close() {
    m_line.close();
}

} // namespace Vantrel::Loader

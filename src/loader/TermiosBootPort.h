#pragma once

#include "BootPort.h"
#include "LoaderOutput.h"
#include "SerialLine.h"

#include <string>

namespace Vantrel::Loader {

// The boot line on a plain serial device (for boards whose channel B is wired to one).
class TermiosBootPort : public BootPort {
public:
    // The boot mode's read and write time-outs.
    static constexpr Vantrel::Platform::SerialLine::Timeouts kBootTimeouts{20, 10, 100};

    TermiosBootPort(std::string path, LoaderOutput& out,
                    Vantrel::Platform::SerialLine::Timeouts timeouts = kBootTimeouts);
    ~TermiosBootPort() override;

    int open() override;
    bool write(const std::uint8_t* bytes, std::size_t count) override;
    std::vector<std::uint8_t> read(std::size_t limit) override;
    void close() override;

private:
    std::string m_path;
    LoaderOutput& m_out;
    Vantrel::Platform::SerialLine::Timeouts m_timeouts;
    Vantrel::Platform::SerialLine m_line;
};

} // namespace Vantrel::Loader

#pragma once

#include "BootPort.h"
#include "LoaderOutput.h"
#include "SerialLine.h"

#include <string>

namespace Vantrel::Loader {

// The boot line on a plain serial device (for boards whose channel B is wired to one).
class TermiosBootPort : public BootPort {
public:
    TermiosBootPort(std::string path, LoaderOutput& out);
    ~TermiosBootPort() override;

    int open() override;
    bool write(const std::uint8_t* bytes, std::size_t count) override;
    std::vector<std::uint8_t> read(std::size_t limit) override;
    void close() override;

private:
    std::string m_path;
    LoaderOutput& m_out;
    Vantrel::Platform::SerialLine m_line;
};

} // namespace Vantrel::Loader

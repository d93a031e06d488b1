#pragma once

#include "BootPort.h"
#include "BoardClock.h"
#include "LoaderOutput.h"
#include "UsbChip.h"

namespace Vantrel::Loader {

// The boot line through channel B of the USB chip in its serial (UART) mode.
class ChipBootPort : public BootPort {
public:
    ChipBootPort(Vantrel::Board::UsbChip& chip, Vantrel::Board::BoardClock& clock, LoaderOutput& out,
                 int deviceIndex);
    ~ChipBootPort() override;

    int open() override;
    bool write(const std::uint8_t* bytes, std::size_t count) override;
    std::vector<std::uint8_t> read(std::size_t limit) override;
    void close() override;

private:
    Vantrel::Board::UsbChip& m_chip;
    Vantrel::Board::BoardClock& m_clock;
    LoaderOutput& m_out;
    int m_index;
    Vantrel::Board::UsbHandle m_handle = Vantrel::Board::kNoUsbHandle;
};

} // namespace Vantrel::Loader

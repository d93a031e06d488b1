#pragma once

#include "BoardClock.h"
#include "LoaderGeneration.h"
#include "LoaderOutput.h"
#include "UsbChip.h"

#include <cstdint>
#include <string>

namespace Vantrel::Loader {

// Drives the board's processor reset and boot-mode pins through the command engine of the chip's
// channel B: boot mode leaves the processor waiting for a serial boot image, run mode starts its flash.
// Remembers what the last search found, so that a repeated search prints only what changed.
class ChannelBReset {
public:
    enum class Mode { kRun = 0, kBoot = 1 };
    static constexpr int kNoDevice = 1001;
    static constexpr int kOpenFailed = 1002;
    static constexpr int kConfigureFailed = 1003;
    static constexpr int kNoEcho = 1004;
    static constexpr std::uint32_t kEchoWaitMs = 3000;
    static constexpr std::uint32_t kPinSettleMs = 100;
    static constexpr std::uint32_t kPollMs = 5;

    ChannelBReset(Vantrel::Board::UsbChip& chip, Vantrel::Board::BoardClock& clock, LoaderOutput& out,
                  const LoaderGeneration& generation);

    // 0 when the pins were driven; 1 for a wrong device count, a missing channel B or no
    // synchronisation, else one of the codes above. `port` is channel B's serial port number (its device
    // index + 1: the serial boot runs on the same device), 0 when none was found.
    int reset(Mode mode, int& port);
    // The device index of channel B found by the last reset, -1 none.
    int channelBIndex() const { return m_channelB; }

private:
    bool write(Vantrel::Board::UsbHandle handle, std::initializer_list<std::uint8_t> bytes);
    int fail(Vantrel::Board::UsbHandle handle, int code);

    Vantrel::Board::UsbChip& m_chip;
    Vantrel::Board::BoardClock& m_clock;
    LoaderOutput& m_out;
    const LoaderGeneration& m_generation;
    bool m_searched = false;
    Vantrel::Board::UsbStatus m_lastStatus = 0;
    std::uint32_t m_lastCount = 0;
    int m_lastPort = 0;
    bool m_otherCardPrinted = false;
    int m_channelB = -1;
};

} // namespace Vantrel::Loader

#pragma once

#include "BoardClock.h"
#include "BoardLink.h"
#include "BootPort.h"
#include "ChannelBReset.h"
#include "LoaderGeneration.h"
#include "LoaderOutput.h"
#include "UsbChip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::Loader {

// The firmware update: the generation check, channel B's reset into boot mode, the boot image over the
// serial line, then erase, program and checksum of the application image over the datagram link, and
// the reset into run mode. Every failure prints its message and ends with a non-zero code.
class FirmwareLoader {
public:
    struct Images {
        std::span<const std::uint8_t> boot;
        std::span<const std::uint8_t> application;
        std::uint32_t expectedChecksum = 0;
    };
    // Makes the boot line for channel B's device index; null when there is no serial line to it.
    using BootPortFactory = std::function<std::unique_ptr<BootPort>(int channelBIndex)>;

    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 1;
    static constexpr std::uint32_t kBootSettleMs = 750;
    static constexpr std::uint32_t kEraseLimitMs = 10000;
    static constexpr std::uint32_t kChunkLimitMs = 5000;
    static constexpr std::uint8_t kProgramType = 27;

    FirmwareLoader(Vantrel::Board::UsbChip& chip, Vantrel::Board::BoardClock& clock,
                   Vantrel::Board::BoardLink& link, LoaderOutput& out, const LoaderGeneration& generation,
                   Images images, BootPortFactory bootPorts);

    // The program after the single-instance test: `arguments` without the program name.
    int run(const std::vector<std::string>& arguments, const char* buildDate, const char* buildTime);

    // 100 first generation, 101/102 second, 103 TWB, 0 none, 3 no device list.
    std::uint8_t boardGeneration();
    int loadBootImage(BootPort& port);
    // False with its message printed when the board refused or did not answer.
    bool programApplicationImage();
    bool programFlashRange(std::uint32_t wordAddress, std::uint32_t count, const std::uint8_t* data);

private:
    // False, with its message printed, when the image is not of the generation's size.
    bool imageSizeMatches();
    int refuse(const char* first, const char* second);
    void progress(std::size_t nextByte, std::uint32_t wordAddress);

    Vantrel::Board::UsbChip& m_chip;
    Vantrel::Board::BoardClock& m_clock;
    Vantrel::Board::BoardLink& m_link;
    LoaderOutput& m_out;
    const LoaderGeneration& m_generation;
    Images m_images;
    BootPortFactory m_bootPorts;
    ChannelBReset m_reset;
    bool m_verbose = false;
    std::uint32_t m_lastProgressTick = 0;
};

} // namespace Vantrel::Loader

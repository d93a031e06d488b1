#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vantrel::Loader {

// What differs between the loader for the second board generation and the older one for the TWB board:
// the channel-B device names, the flash range, the image size and the texts.
struct LoaderGeneration {
    int number = 2;
    const char* channelB[2] = {"Vantrel USB 1 Axis Controller Q7 B", "Vantrel USB 1 Axis Controller Q6 B"};
    // The beginnings of channel A's description, as this build of the board library knows them.
    const char* channelA[2] = {"Vantrel USB 1 Axis Controller Q7 A", "Vantrel USB 1 Axis Controller Q6 A"};
    // The library logs the chip's status codes by name.
    bool statusNames = false;
    const char* boardName = "TWX";
    std::size_t bootImageBytes = 34988;
    std::size_t applicationImageBytes = 131080;
    std::uint32_t flashStart = 0x330000;
    std::uint32_t eraseLength = 0xFFF9;
    std::uint32_t checksumLength = 0xFFF8;
    bool verboseAllowed = true;
    const char* foundAtText = "Device Found At COM%d\n";
    const char* initCompletedText = "VntAxis_Init Completed Successfully\n";
    const char* initFailedText = "VntAxis_Init Failed\n";
    const char* eraseCompleteText = "Erasing Complete Time %d (ms)\n";
    const char* programCompleteText = "\nProgram Flash Complete: time %d (ms)\n";

    static const LoaderGeneration& Second();
    static const LoaderGeneration& Twb();
};

inline constexpr std::size_t kImageHeaderBytes = 24;
inline constexpr std::uint32_t kChunkBytes = 240;

} // namespace Vantrel::Loader

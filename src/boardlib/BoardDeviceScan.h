#pragma once

#include "BoardLog.h"
#include "UsbChip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Board {

// Finds and classifies the controller board among the chip's devices by their descriptions. The kind
// character is the one after "Vantrel USB ".
class BoardDeviceScan {
public:
    enum class ListResult { kListed, kNoDriver, kListError, kNoDevices };

    BoardDeviceScan(UsbChip& chip, BoardLog& log) : m_chip(chip), m_log(log) {}

    // The firmware loader's builds of the library know channel A by its whole name: the first device
    // whose description begins with one of `names`. Empty (the default): the library's own rule, a
    // description that holds "Vantrel USB 1 Axis Controller" and ends in 'A'.
    void setChannelANames(std::vector<std::string> names) { m_channelANames = std::move(names); }

    // The device index of channel A of the one-axis controller, or -1 none, -2 no driver entry, -3 list
    // error, -4 no devices. `boardKind` becomes 3 when found, else 0 (unchanged on -2 .. -4).
    int correctDeviceId(std::uint8_t& boardKind);
    // VntAxis_GetVNTBoardType: 0 after a scan, 1 when there was no list. Flags of a list without a
    // match stay as they were.
    std::uint8_t boardFlags(std::uint8_t& connected, std::uint8_t& maxAxes, std::uint8_t& counterCardOnly,
                            std::uint8_t& processorInstalled);
    // VntAxis_GetVNTBoardTypeShort: 0 after a scan (kind 0 when no device decides), 1 when there was
    // no list.
    std::uint8_t boardKind(std::uint8_t& kind);

    ListResult list(std::uint32_t& count);
    std::string description(std::uint32_t index);

    // The board kind of a kind character at `kindAt` in the description; 0 when it is not a kind.
    static std::uint8_t KindAt(std::string_view description, std::size_t kindAt);
    static constexpr std::string_view kVantrel = "Vantrel";
    static constexpr std::size_t kKindOffset = 12; // strlen("Vantrel USB ")

private:
    bool isChannelA(const std::string& description) const;

    UsbChip& m_chip;
    BoardLog& m_log;
    std::vector<std::string> m_channelANames;
};

} // namespace Vantrel::Board

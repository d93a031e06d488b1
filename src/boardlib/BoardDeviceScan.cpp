/*
 * Finds controller boards among the devices the USB driver lists and tells their kind from single
 * characters of their descriptions. Each scan first calls list(), which renews the device count,
 * and then fetches the descriptions by index. A description that cannot be read comes back empty,
 * matches nothing, and the scan goes on.
 */
#include "BoardDeviceScan.h"

#include <cstring>

namespace Vantrel::Board {

namespace {

constexpr std::string_view kOneAxisController = "Vantrel USB 1 Axis Controller";

// Past the end it answers a null character, so short descriptions fall into the default cases.
char CharAt(std::string_view text, std::size_t at) {
    return at < text.size() ? text[at] : '\0';
}

} // namespace

BoardDeviceScan::ListResult BoardDeviceScan::list(std::uint32_t& count) {
    count = 0;
    if (!m_chip.isBound(UsbOperation::kCreateDeviceInfoList))
        return ListResult::kNoDriver;
    if (m_chip.createDeviceInfoList(count) != kUsbOk) {
        // A failed call may have left a number here; callers get zero with each failure.
        count = 0;
        return ListResult::kListError;
    }
    return count == 0 ? ListResult::kNoDevices : ListResult::kListed;
}

std::string BoardDeviceScan::description(std::uint32_t index) {
    UsbDeviceInfo info;
    if (!m_chip.isBound(UsbOperation::kGetDeviceInfoDetail) ||
        m_chip.getDeviceInfoDetail(index, info) != kUsbOk)
        return {};
    // The length is bounded by the array, as a full one may have no terminator.
    return std::string(info.description.data(), ::strnlen(info.description.data(), info.description.size()));
}

// In "Vantrel USB 1 Axis Controller" the "1" is at index 12, so a kindAt of 12 gives 3. Zero means
// not recognised.
std::uint8_t BoardDeviceScan::KindAt(std::string_view description, std::size_t kindAt) {
    switch (CharAt(description, kindAt)) {
    case '1':
        return 3;
    case '2':
        return 2;
    case '3':
        return CharAt(description, kindAt + 14) == 'K' ? 7 : 4;
    case '4':
        return 1;
    case 'L':
        return CharAt(description, kindAt + 11) == '4' ? 6 : 5;
    default:
        return 0;
    }
}

// Answers the device index, or a negative code. The kind is left untouched when listing gives no
// devices (-2 to -4) and set to 0 when none of them fits (-1).
int BoardDeviceScan::correctDeviceId(std::uint8_t& boardKind) {
    std::uint32_t count = 0;
    switch (list(count)) {
    case ListResult::kNoDriver:
        return -2;
    case ListResult::kListError:
        m_log.write("Error in getting the number of devices\n");
        return -3;
    case ListResult::kNoDevices:
        return -4;
    case ListResult::kListed:
        break;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::string text = description(index);
        if (text.find(kOneAxisController) == std::string::npos)
            continue;
        m_log.write("Device " + std::to_string(index) + " Description:" + text + "\n");
        if (isChannelA(text)) {
            boardKind = 3;
            return static_cast<int>(index);
        }
    }
    boardKind = 0;
    return -1;
}

bool BoardDeviceScan::isChannelA(const std::string& description) const {
    // Needs a text that is not empty, which the name search in correctDeviceId ensures.
    if (m_channelANames.empty())
        return description.back() == 'A';
    for (const std::string& name : m_channelANames)
        if (description.compare(0, name.size(), name) == 0)
            return true;
    return false;
}

std::uint8_t BoardDeviceScan::boardFlags(std::uint8_t& connected, std::uint8_t& maxAxes,
                                         std::uint8_t& counterCardOnly, std::uint8_t& processorInstalled) {
    std::uint32_t count = 0;
    if (list(count) != ListResult::kListed)
        return 1;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::string text = description(index);
        // Later matches overwrite earlier ones, so the last board found sets the flags. Without a
        // match they keep the caller's values, and the result is still 0.
        for (std::size_t at = text.find(kVantrel); at != std::string::npos;
             at = text.find(kVantrel, at + 1)) {
            const std::size_t kindAt = at + kKindOffset;
            const char kind = CharAt(text, kindAt);
            connected = 1;
            maxAxes = kind == '3' ? 3 : kind == '4' ? 4 : 0;
            const bool counterCard = CharAt(text, kindAt + 7) == 'T';
            counterCardOnly = counterCard ? 1 : 0;
            processorInstalled = counterCard ? 0 : 1;
        }
    }
    return 0;
}

std::uint8_t BoardDeviceScan::boardKind(std::uint8_t& kind) {
    std::uint32_t count = 0;
    switch (list(count)) {
    case ListResult::kListError:
        m_log.write("Error in getting the number of devices\n");
        return 1;
    case ListResult::kNoDriver:
    case ListResult::kNoDevices:
        return 1;
    case ListResult::kListed:
        break;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::string text = description(index);
        const std::size_t at = text.find(kVantrel);
        if (at == std::string::npos)
            continue;
        const std::uint8_t found = KindAt(text, at + kKindOffset);
        // An unrecognised kind does not end the search; the first recognised one does.
        if (found != 0) {
            kind = found;
            return 0;
        }
    }
    // Devices were listed but none recognised: this counts as success with kind 0.
    kind = 0;
    return 0;
}

} // namespace Vantrel::Board

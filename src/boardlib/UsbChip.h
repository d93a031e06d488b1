#pragma once

#include <array>
#include <cstdint>

namespace Vantrel::Board {

// Status codes of the USB-chip operations, as the driver interface numbers them.
using UsbStatus = std::uint32_t;
inline constexpr UsbStatus kUsbOk = 0;
inline constexpr UsbStatus kUsbInvalidHandle = 1;
inline constexpr UsbStatus kUsbDeviceNotFound = 2;
inline constexpr UsbStatus kUsbDeviceNotOpened = 3;
inline constexpr UsbStatus kUsbIoError = 4;
inline constexpr UsbStatus kUsbInsufficientResources = 5;
inline constexpr UsbStatus kUsbInvalidParameter = 6;
inline constexpr UsbStatus kUsbOtherError = 18;

inline constexpr std::uint8_t kUsbPurgeReceive = 1;
inline constexpr std::uint8_t kUsbPurgeTransmit = 2;

// The character format of a channel in its serial (UART) function, numbered as the driver interface does.
inline constexpr std::uint8_t kUsbBits7 = 7;
inline constexpr std::uint8_t kUsbBits8 = 8;
inline constexpr std::uint8_t kUsbStopBits1 = 0;
inline constexpr std::uint8_t kUsbStopBits2 = 2;
inline constexpr std::uint8_t kUsbParityNone = 0;
inline constexpr std::uint8_t kUsbParityOdd = 1;
inline constexpr std::uint8_t kUsbParityEven = 2;
inline constexpr std::uint8_t kUsbParityMark = 3;
inline constexpr std::uint8_t kUsbParitySpace = 4;

using UsbHandle = std::uintptr_t;
inline constexpr UsbHandle kNoUsbHandle = 0;

// The sixteen driver operations the library binds by name, in binding order.
enum class UsbOperation {
    kWrite,
    kRead,
    kOpen,
    kOpenEx,
    kClose,
    kListDevices,
    kGetQueueStatus,
    kResetDevice,
    kSetTimeouts,
    kPurge,
    kCreateDeviceInfoList,
    kGetDeviceInfoDetail,
    kSetUsbParameters,
    kSetChars,
    kSetLatencyTimer,
    kSetBitMode,
};
inline constexpr int kUsbOperationCount = 16;

// The driver's name of an operation ("FT_Write", ...).
const char* UsbOperationName(UsbOperation operation);

struct UsbDeviceInfo {
    std::uint32_t flags = 0;
    std::uint32_t type = 0;
    std::uint32_t id = 0;
    std::uint32_t location = 0;
    std::array<char, 16> serialNumber{};
    std::array<char, 64> description{}; // zero-terminated
    UsbHandle handle = kNoUsbHandle;
};

// The USB chip of the board as the library uses it: the operations of the vendor's driver interface,
// bound at run time. A chip that is not bound, or an operation that is missing, answers an error status,
// never a crash. Every call may come from any thread; callers serialise calls on one handle.
class UsbChip {
public:
    enum class BindResult { kBound, kLibraryMissing, kOperationMissing };

    virtual ~UsbChip() = default;

    // Loads the driver library and binds the operations in binding order, stopping at the first missing
    // one (those before it stay bound). `missing` names it for kOperationMissing.
    virtual BindResult bind(UsbOperation& missing) = 0;
    virtual bool isBound(UsbOperation operation) const = 0;

    virtual UsbStatus createDeviceInfoList(std::uint32_t& count) = 0;
    virtual UsbStatus getDeviceInfoDetail(std::uint32_t index, UsbDeviceInfo& info) = 0;
    virtual UsbStatus open(int index, UsbHandle& handle) = 0;
    virtual UsbStatus close(UsbHandle handle) = 0;
    virtual UsbStatus resetDevice(UsbHandle handle) = 0;
    // mask: kUsbPurgeReceive, kUsbPurgeTransmit or both.
    virtual UsbStatus purge(UsbHandle handle, std::uint8_t mask) = 0;
    virtual UsbStatus setTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual UsbStatus setLatencyTimer(UsbHandle handle, std::uint8_t milliseconds) = 0;
    virtual UsbStatus setBitMode(UsbHandle handle, std::uint8_t mask, std::uint8_t mode) = 0;
    virtual UsbStatus setUsbParameters(UsbHandle handle, std::uint32_t inSize, std::uint32_t outSize) = 0;
    virtual UsbStatus setChars(UsbHandle handle, std::uint8_t eventChar, bool eventEnabled,
                               std::uint8_t errorChar, bool errorEnabled) = 0;
    // The serial function's line: speed, and word length (kUsbBits*), stop bits (kUsbStopBits*) and
    // parity (kUsbParity*); other values answer kUsbInvalidParameter. Not among the bound operations
    // above: a driver library without them still binds, and these then answer kUsbOtherError.
    virtual UsbStatus setBaudRate(UsbHandle handle, std::uint32_t baud) = 0;
    virtual UsbStatus setDataCharacteristics(UsbHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                             std::uint8_t parity) = 0;
    // Waits until `size` bytes came or the read time-out passed; `got` tells how many came. kUsbIoError
    // may still have delivered bytes.
    virtual UsbStatus read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t size,
                           std::uint32_t& got) = 0;
    virtual UsbStatus write(UsbHandle handle, const std::uint8_t* buffer, std::uint32_t size,
                            std::uint32_t& written) = 0;
    // Bytes received and not read yet; a non-zero status means the device is gone.
    virtual UsbStatus getQueueStatus(UsbHandle handle, std::uint32_t& waiting) = 0;
};

} // namespace Vantrel::Board

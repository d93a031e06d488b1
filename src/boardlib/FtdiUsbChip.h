#pragma once

#include "UsbChip.h"

#include <array>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct ftdi_context;
struct ftdi_device_list;
struct libusb_device;

namespace Vantrel::Board {

// The USB chip over libftdi1, loaded at run time (no link-time dependency): a missing library or entry
// point is a bind result, not a crash. Devices are listed as the vendor's driver lists them: a chip with
// several channels gives one device per channel, its description and serial number ending in the
// channel letter ("... A", "... B").
class FtdiUsbChip : public UsbChip {
public:
    explicit FtdiUsbChip(std::string libraryName = "libftdi1.so.2");
    ~FtdiUsbChip() override;
    FtdiUsbChip(const FtdiUsbChip&) = delete;
    FtdiUsbChip& operator=(const FtdiUsbChip&) = delete;

    BindResult bind(UsbOperation& missing) override;
    bool isBound(UsbOperation operation) const override;

    UsbStatus createDeviceInfoList(std::uint32_t& count) override;
    UsbStatus getDeviceInfoDetail(std::uint32_t index, UsbDeviceInfo& info) override;
    UsbStatus open(int index, UsbHandle& handle) override;
    UsbStatus close(UsbHandle handle) override;
    UsbStatus resetDevice(UsbHandle handle) override;
    UsbStatus purge(UsbHandle handle, std::uint8_t mask) override;
    UsbStatus setTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    UsbStatus setLatencyTimer(UsbHandle handle, std::uint8_t milliseconds) override;
    UsbStatus setBitMode(UsbHandle handle, std::uint8_t mask, std::uint8_t mode) override;
    UsbStatus setUsbParameters(UsbHandle handle, std::uint32_t inSize, std::uint32_t outSize) override;
    UsbStatus setChars(UsbHandle handle, std::uint8_t eventChar, bool eventEnabled, std::uint8_t errorChar,
                       bool errorEnabled) override;
    UsbStatus setBaudRate(UsbHandle handle, std::uint32_t baud) override;
    UsbStatus setDataCharacteristics(UsbHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                     std::uint8_t parity) override;
    UsbStatus read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& got) override;
    UsbStatus write(UsbHandle handle, const std::uint8_t* buffer, std::uint32_t size,
                    std::uint32_t& written) override;
    UsbStatus getQueueStatus(UsbHandle handle, std::uint32_t& waiting) override;

    struct Api;

private:
    struct Device;
    struct Listed {
        libusb_device* device = nullptr;
        int channel = 0; // 0 = the chip has one channel
        UsbDeviceInfo info;
    };

    Device* find(UsbHandle handle);
    // Moves whatever the chip has received into the device's own buffer; false when the device is gone.
    bool fetch(Device& device);

    std::string m_libraryName;
    void* m_library = nullptr;
    std::unique_ptr<Api> m_api;
    std::array<bool, kUsbOperationCount> m_bound{};

    std::mutex m_lock; // guards the list and the set of open devices
    ftdi_context* m_listContext = nullptr;
    ftdi_device_list* m_list = nullptr;
    std::vector<Listed> m_listed;
    std::set<Device*> m_open;
};

} // namespace Vantrel::Board

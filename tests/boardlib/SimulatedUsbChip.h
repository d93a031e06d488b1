#pragma once

#include "BoardSimulator.h"
#include "UsbChip.h"
#include "VirtualClock.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A USB chip with simulated devices behind it, on virtual time. A device may have a board behind it;
// bytes the board sends arrive after their delay, in order (a late answer holds back what follows it,
// as on a real line). A streaming board makes its samples as the host looks at the chip. Faults of the
// chip itself: reads that hand out arrived bytes a few at a time, a line noise of one byte per interval,
// a lost device, a missing driver or entry point.
class SimulatedUsbChip : public Vantrel::Board::UsbChip {
public:
    explicit SimulatedUsbChip(VirtualClock& clock);
    ~SimulatedUsbChip() override;

    // Returns the device's index.
    int addDevice(const std::string& description, BoardSimulator* board = nullptr);
    void setLibraryMissing(bool missing);
    void setMissingOperation(std::optional<Vantrel::Board::UsbOperation> operation);
    void setListFails(bool fails);
    // The device is gone: every call on it fails and it is no longer listed.
    void unplug(int device);
    // From the next open of `opened` on, the devices listed report these descriptions (a board whose
    // identity is lost once its link opens).
    void renameOnOpen(int opened, std::vector<std::pair<int, std::string>> descriptions);
    // Bytes come to light a few at a time: each look at the chip uncovers what had arrived before the
    // previous look, and at most `bytes` more (0 = everything that has arrived).
    void setSplitReads(std::uint32_t bytes);
    // From now on a 0x00 byte arrives every `intervalMs` (0 = none).
    void setNoise(int device, std::uint32_t intervalMs);

    std::vector<std::uint8_t> wire(int device) const;
    bool isOpen(int device) const;
    int openCount(int device) const;
    // The serial line as last set on the device (0 before any setting).
    struct Line {
        std::uint32_t baud = 0;
        std::uint8_t wordLength = 0;
        std::uint8_t stopBits = 0;
        std::uint8_t parity = 0;
        bool operator==(const Line&) const = default;
    };
    Line line(int device) const;

    BindResult bind(Vantrel::Board::UsbOperation& missing) override;
    bool isBound(Vantrel::Board::UsbOperation operation) const override;
    Vantrel::Board::UsbStatus createDeviceInfoList(std::uint32_t& count) override;
    Vantrel::Board::UsbStatus getDeviceInfoDetail(std::uint32_t index,
                                                  Vantrel::Board::UsbDeviceInfo& info) override;
    Vantrel::Board::UsbStatus open(int index, Vantrel::Board::UsbHandle& handle) override;
    Vantrel::Board::UsbStatus close(Vantrel::Board::UsbHandle handle) override;
    Vantrel::Board::UsbStatus resetDevice(Vantrel::Board::UsbHandle handle) override;
    Vantrel::Board::UsbStatus purge(Vantrel::Board::UsbHandle handle, std::uint8_t mask) override;
    Vantrel::Board::UsbStatus setTimeouts(Vantrel::Board::UsbHandle handle, std::uint32_t readMs,
                                          std::uint32_t writeMs) override;
    Vantrel::Board::UsbStatus setLatencyTimer(Vantrel::Board::UsbHandle handle,
                                              std::uint8_t milliseconds) override;
    Vantrel::Board::UsbStatus setBitMode(Vantrel::Board::UsbHandle handle, std::uint8_t mask,
                                         std::uint8_t mode) override;
    Vantrel::Board::UsbStatus setUsbParameters(Vantrel::Board::UsbHandle handle, std::uint32_t inSize,
                                               std::uint32_t outSize) override;
    Vantrel::Board::UsbStatus setChars(Vantrel::Board::UsbHandle handle, std::uint8_t eventChar,
                                       bool eventEnabled, std::uint8_t errorChar, bool errorEnabled) override;
    Vantrel::Board::UsbStatus setBaudRate(Vantrel::Board::UsbHandle handle, std::uint32_t baud) override;
    Vantrel::Board::UsbStatus setDataCharacteristics(Vantrel::Board::UsbHandle handle,
                                                     std::uint8_t wordLength, std::uint8_t stopBits,
                                                     std::uint8_t parity) override;
    Vantrel::Board::UsbStatus read(Vantrel::Board::UsbHandle handle, std::uint8_t* buffer, std::uint32_t size,
                                   std::uint32_t& got) override;
    Vantrel::Board::UsbStatus write(Vantrel::Board::UsbHandle handle, const std::uint8_t* buffer,
                                    std::uint32_t size, std::uint32_t& written) override;
    Vantrel::Board::UsbStatus getQueueStatus(Vantrel::Board::UsbHandle handle,
                                             std::uint32_t& waiting) override;

private:
    struct Incoming {
        std::uint8_t byte;
        std::uint32_t at;
    };
    struct Device {
        std::string description;
        BoardSimulator* board = nullptr;
        bool present = true;
        bool open = false;
        int opens = 0;
        std::deque<Incoming> incoming;
        std::size_t uncovered = 0;
        std::uint32_t lastLook = 0;
        std::uint32_t lastArrival = 0;
        std::uint32_t noiseInterval = 0;
        std::uint32_t nextNoise = 0;
        std::uint32_t readTimeoutMs = 0;
        std::vector<std::uint8_t> wire;
        Line line;
    };

    // Without m_lock: lets the device's board send what is due by now.
    void pumpBoard(Vantrel::Board::UsbHandle handle);
    // With m_lock held.
    Device* device(Vantrel::Board::UsbHandle handle);
    std::vector<Device*> listed();
    std::size_t arrived(Device& device);
    void look(Device& device);
    void toHost(int index, const std::vector<std::uint8_t>& bytes, std::uint32_t delayMs);
    std::optional<std::uint32_t> nextArrival(std::uint32_t now);

    VirtualClock& m_clock;
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Device>> m_devices;
    std::vector<Device*> m_list; // as of the last createDeviceInfoList
    bool m_libraryMissing = false;
    std::optional<Vantrel::Board::UsbOperation> m_missing;
    bool m_listFails = false;
    int m_renameOn = -1;
    std::vector<std::pair<int, std::string>> m_renames;
    std::uint32_t m_split = 0;
    int m_wakeupSource = 0;
};

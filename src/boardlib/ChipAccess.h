#pragma once

#include "BoardClock.h"
#include "UsbChip.h"

#include <mutex>

namespace Vantrel::Board {

// Turns for the open device handle: whoever reads, writes, purges or closes it holds a turn, so that no
// call reaches a handle that another thread is closing. Waiting for a turn goes through the board clock,
// so a virtual clock sees the waiter as idle.
class ChipAccess {
public:
    ChipAccess(UsbChip& chip, BoardClock& clock) : m_chip(chip), m_clock(clock) {}

    class Hold {
    public:
        Hold(ChipAccess& access, std::uint32_t waitMs);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        bool held() const { return m_held; }
        // Held and a device is open.
        bool open() const { return m_held && m_access.m_handle != kNoUsbHandle; }
        UsbHandle handle() const { return m_held ? m_access.m_handle : kNoUsbHandle; }
        UsbChip& chip() const { return m_access.m_chip; }
        void attach(UsbHandle handle);
        // Closes the device (when one is open); the chip's status.
        UsbStatus closeDevice();

    private:
        ChipAccess& m_access;
        bool m_held;
    };

    // Whether a device is open, for a caller without a turn; it may change at once.
    bool deviceOpen();

private:
    UsbChip& m_chip;
    BoardClock& m_clock;
    std::mutex m_lock; // guards m_inUse; m_handle belongs to the holder of the turn
    bool m_inUse = false;
    UsbHandle m_handle = kNoUsbHandle;
    bool m_handleOpen = false;
};

} // namespace Vantrel::Board

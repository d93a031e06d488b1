/*
 * Implements the turns with a flag under a briefly held mutex, so that the mutex is not held
 * across a chip call.
 */
#include "ChipAccess.h"

namespace Vantrel::Board {

ChipAccess::Hold::Hold(ChipAccess& access, std::uint32_t waitMs) : m_access(access), m_held(false) {
    // Test and set share one lock, so one waiter at most gets the turn; after a time-out m_held
    // stays false.
    m_held = access.m_clock.waitUntil(access.m_clock.milliseconds() + waitMs, [&access] {
        const std::lock_guard<std::mutex> hold(access.m_lock);
        if (access.m_inUse)
            return false;
        access.m_inUse = true;
        return true;
    });
}

ChipAccess::Hold::~Hold() {
    if (!m_held)
        return;
    {
        const std::lock_guard<std::mutex> hold(m_access.m_lock);
        // deviceOpen() reads this copy, which follows attach and closeDevice only when the turn
        // ends.
        m_access.m_handleOpen = m_access.m_handle != kNoUsbHandle;
        m_access.m_inUse = false;
    }
    m_access.m_clock.notify();
}

void ChipAccess::Hold::attach(UsbHandle handle) {
    if (m_held)
        m_access.m_handle = handle;
}

UsbStatus ChipAccess::Hold::closeDevice() {
    if (!open())
        return kUsbInvalidHandle;
    const UsbStatus status = m_access.m_chip.close(m_access.m_handle);
    // Forgotten whatever the status, so a second close returns kUsbInvalidHandle.
    m_access.m_handle = kNoUsbHandle;
    return status;
}

bool ChipAccess::deviceOpen() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_handleOpen;
}

} // namespace Vantrel::Board

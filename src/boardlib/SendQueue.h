#pragma once

#include "Datagram.h"
#include "UsbChip.h"

#include <array>
#include <cstdint>

namespace Vantrel::Board {

// The eight send slots. A datagram goes into the next slot, which then advances (7 wraps to 0); a slot
// still full refuses, the queue never waits for room. Guarded by "DGLock" (the caller holds it).
class SendQueue {
public:
    static constexpr int kSlotCount = 8;
    static constexpr std::size_t kSlotSize = 261; // 260 datagram bytes and the full marker
    static constexpr std::uint8_t kFull = 0xFF;

    // False when the next slot is still full.
    bool queue(std::uint8_t type, std::uint8_t length, const std::uint8_t* payload, std::uint8_t sequence);
    // Writes every full slot, 0 to 7, to the chip when `datagramBoard`; the number written. `bytes`
    // grows by length + 4 of each (what the chip reports is not looked at).
    int flush(UsbChip& chip, UsbHandle handle, bool datagramBoard, std::uint32_t& bytes);
    static constexpr std::size_t kBurstBytes = 4096;
    // Writes each full slot's datagram `copies` times back to back in one write and empties the slot;
    // `bytes` grows by all the copies. A slot whose copies would not fit kBurstBytes is written once.
    void flushRepeated(UsbChip& chip, UsbHandle handle, std::uint32_t copies, std::uint32_t& bytes);
    // Marks every slot empty; the next slot stays.
    void clear();

    int nextSlot() const { return m_nextSlot; }
    bool slotFull(int slot) const { return m_slots[static_cast<std::size_t>(slot)][kSlotSize - 1] == kFull; }

private:
    std::array<std::array<std::uint8_t, kSlotSize>, kSlotCount> m_slots{};
    int m_nextSlot = 0;
};

} // namespace Vantrel::Board

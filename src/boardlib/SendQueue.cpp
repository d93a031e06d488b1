/*
 * Keeps encoded datagrams in fixed slots until they are written to the chip. The last byte of a
 * slot, beyond the datagram, marks it full: queue encodes and sets the mark, and flush or
 * flushRepeated writes the slot and clears it.
 */
#include "SendQueue.h"

#include <algorithm>

namespace Vantrel::Board {

bool SendQueue::queue(std::uint8_t type, std::uint8_t length, const std::uint8_t* payload,
                      std::uint8_t sequence) {
    auto& slot = m_slots[static_cast<std::size_t>(m_nextSlot)];
    // Only the next slot is looked at, so a full one refuses even when others are empty;
    // m_nextSlot then stays put.
    if (slot[kSlotSize - 1] == kFull)
        return false;
    EncodeDatagram(type, sequence, payload, length, slot.data());
    slot[kSlotSize - 1] = kFull;
    m_nextSlot = (m_nextSlot + 1) % kSlotCount;
    return true;
}

int SendQueue::flush(UsbChip& chip, UsbHandle handle, bool datagramBoard, std::uint32_t& bytes) {
    int written = 0;
    for (auto& slot : m_slots) {
        if (!datagramBoard || slot[kSlotSize - 1] != kFull)
            continue;
        // The second byte of the encoded datagram is its payload length, so a payload of 10 gives
        // a write of 14 bytes.
        const std::uint32_t size = kDatagramHeaderSize + slot[1];
        std::uint32_t sent = 0;
        chip.write(handle, slot.data(), size, sent); // a failed write shows up as a missing reply
        slot[kSlotSize - 1] = 0;
        bytes += size;
        ++written;
    }
    return written;
}

void SendQueue::flushRepeated(UsbChip& chip, UsbHandle handle, std::uint32_t copies, std::uint32_t& bytes) {
    std::array<std::uint8_t, kBurstBytes> burst{};
    for (auto& slot : m_slots) {
        if (slot[kSlotSize - 1] != kFull)
            continue;
        const std::uint32_t size = kDatagramHeaderSize + slot[1];
        // It is all or one, not as many as fit: at 100 bytes, 40 copies make 4000 and go out, but
        // 41 would make 4100 and a single copy is sent.
        const std::uint32_t fitting = size * copies <= kBurstBytes ? copies : 1;
        for (std::uint32_t copy = 0; copy < fitting; ++copy)
            std::copy_n(slot.begin(), size, burst.begin() + copy * size);
        std::uint32_t sent = 0;
        chip.write(handle, burst.data(), size * fitting, sent);
        slot[kSlotSize - 1] = 0;
        bytes += size * fitting;
    }
}

void SendQueue::clear() {
    for (auto& slot : m_slots)
        slot[kSlotSize - 1] = 0;
}

} // namespace Vantrel::Board

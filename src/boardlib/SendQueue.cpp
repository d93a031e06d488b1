#include "SendQueue.h"

namespace Vantrel::Board {

bool SendQueue::queue(std::uint8_t type, std::uint8_t length, const std::uint8_t* payload,
                      std::uint8_t sequence) {
    auto& slot = m_slots[static_cast<std::size_t>(m_nextSlot)];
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
        const std::uint32_t size = kDatagramHeaderSize + slot[1];
        std::uint32_t sent = 0;
        chip.write(handle, slot.data(), size, sent); // a failed write shows up as a missing reply
        slot[kSlotSize - 1] = 0;
        bytes += size;
        ++written;
    }
    return written;
}

void SendQueue::clear() {
    for (auto& slot : m_slots)
        slot[kSlotSize - 1] = 0;
}

} // namespace Vantrel::Board

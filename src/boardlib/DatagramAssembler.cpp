/*
 * Collects bytes in one reused buffer until the length given in the header is met.
 */
#include "DatagramAssembler.h"

namespace Vantrel::Board {

DatagramAssembler::Step DatagramAssembler::feed(std::uint8_t byte) {
    if (m_complete) {
        m_complete = false;
        m_count = 0;
    }
    if (m_count == 0 && (byte == 0x00 || byte == kResyncByte))
        return Step::kDropped;
    m_buffer[m_count++] = byte;
    // The order matters: m_buffer[1] holds this datagram's length only once the header is in.
    if (m_count < kDatagramHeaderSize || m_count < kDatagramHeaderSize + m_buffer[1])
        return Step::kNeedMore;
    m_complete = true;
    return Step::kComplete;
}

void DatagramAssembler::reset() {
    m_count = 0;
    m_complete = false;
}

} // namespace Vantrel::Board

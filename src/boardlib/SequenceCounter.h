#pragma once

#include <cstdint>

namespace Vantrel::Board {

// Sequence numbers of the datagrams the host sends: 1, 2, ..., 255, 0, 1, ... Taken under "DGLock".
class SequenceCounter {
public:
    std::uint8_t next() {
        m_last = m_last + 1 > 255 ? 0 : m_last + 1;
        return static_cast<std::uint8_t>(m_last);
    }
    std::int32_t last() const { return m_last; }

private:
    std::int32_t m_last = 0;
};

} // namespace Vantrel::Board

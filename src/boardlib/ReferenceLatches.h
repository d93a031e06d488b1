#pragma once

#include <array>
#include <cstdint>

namespace Vantrel::Board {

// The reference marks latched on each of the four axes: how many came and the last four positions,
// newest first. Both the processor boards (datagram 252) and the counter card latch here. The caller
// holds "AxisLock".
class ReferenceLatches {
public:
    static constexpr std::size_t kAxes = 4;
    static constexpr std::size_t kKept = 4;

    // False for an axis the latches do not have.
    bool latch(std::size_t axis, std::int32_t position) {
        if (axis >= kAxes)
            return false;
        Axis& target = m_axes[axis];
        for (std::size_t at = kKept - 1; at > 0; --at)
            target.positions[at] = target.positions[at - 1];
        target.positions[0] = position;
        ++target.count;
        return true;
    }
    // The newest min(count, 4) positions, newest first, the rest 0; and the count.
    bool read(std::size_t axis, std::array<std::int32_t, kKept>& positions, std::int32_t& count) const {
        if (axis >= kAxes)
            return false;
        const Axis& source = m_axes[axis];
        positions.fill(0);
        const std::size_t kept =
            source.count < static_cast<std::int32_t>(kKept) ? static_cast<std::size_t>(source.count) : kKept;
        for (std::size_t at = 0; at < kept; ++at)
            positions[at] = source.positions[at];
        count = source.count;
        return true;
    }
    void clear() { m_axes = {}; }

private:
    struct Axis {
        std::int32_t count = 0;
        std::array<std::int32_t, kKept> positions{};
    };
    std::array<Axis, kAxes> m_axes{};
};

} // namespace Vantrel::Board

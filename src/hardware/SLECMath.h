#pragma once

#include "Vector3D.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vantrel::Transforms {

// The segmented correction of the linear axes X, Y and Z: per axis a table of stations, each a
// reference position (standard) and what the axis read there (observed), the error between them
// interpolated linearly. A one-station table scales its axis by standard over observed. The rotary
// axis has an enabled flag but no table.
class SLECMath {
public:
    static constexpr std::int32_t kLinearAxes = 3;
    static constexpr std::int32_t kAxisQ = 3;
    // How far inside its first or last station a position beyond the table is looked up.
    static constexpr double kEndInset = 0.0001;

    // Empty tables, all disabled, map offsets 0.
    SLECMath() = default;

    // Copies the first three SLEC tables (X, Y, Z) and the map offsets of channels 0 to 2. A table
    // whose correction is undefined (a single station observed at 0, standards not strictly
    // ascending) is kept but never applied, and logged here once. A missing table, channel or
    // station field throws BaseException "operator->() NULL PTR".
    void load();

    // Axes X, Y, Z in turn; an enabled empty table stops the axes after it.
    void correct(Vector3D& v) const;

    // Axis 0 to 2 (X, Y, Z) or kAxisQ.
    bool isEnabled(std::int32_t axis) const { return m_enabled[axisIndex(axis)]; }
    void setEnabled(std::int32_t axis, bool enabled) { m_enabled[axisIndex(axis)] = enabled; }
    bool anyEnabled() const;
    std::int32_t stationCount(std::int32_t axis) const;

private:
    struct Table {
        double mapOffset = 0.0;
        std::vector<double> standards;
        std::vector<double> observed;
        std::vector<double> errors;
        bool usable = true;
    };

    static std::size_t axisIndex(std::int32_t axis) { return axis >= 0 && axis <= kAxisQ ? axis : 0; }
    static double corrected(const Table& table, double position);

    std::array<Table, kLinearAxes> m_tables;
    std::array<bool, kLinearAxes + 1> m_enabled{};
};

} // namespace Vantrel::Transforms

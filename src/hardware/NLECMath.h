#pragma once

#include "Vector3D.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel::Transforms {

// The calibration grid of the XY correction: the measured error at each of nx by ny points, row by row
// (row r, column c is entry r * nx + c), spaced evenly from the point at (origin row, origin column),
// which lies at `origin`. The empty grid (2 by 2, both spacings kEmptySpacing, zero errors) is what a
// missing or unreadable grid file gives; its Y spacing is how the pipeline tells it apart.
class NLECMath {
public:
    static constexpr double kEmptySpacing = 11.111;
    static constexpr double kMinimumSpacing = 0.00000005;
    // How far inside its first or last line a point beyond the grid is looked up.
    static constexpr double kEdgeInset = 0.001;

    NLECMath();
    // The empty grid unless nx and ny are at least 2, both spacings above kMinimumSpacing in magnitude
    // and the origin indices lie on the grid; then nx * ny zero errors. Disabled either way.
    NLECMath(std::int32_t ny, std::int32_t nx, std::int32_t originRow, std::int32_t originColumn,
             double ySpacing, double xSpacing);

    // Subtracts the error interpolated bilinearly at v's x and y; z never changes.
    void correct(Vector3D& v) const;

    // The zero vector (or false and no change) off the grid or when the list is short.
    Vector3D correctionAt(std::int32_t row, std::int32_t column) const;
    bool setCorrection(std::int32_t row, std::int32_t column, const Vector3D& correction);

    const Vector3D& origin() const { return m_origin; }
    void setOrigin(const Vector3D& origin) { m_origin = origin; }
    std::int32_t rowCount() const { return m_ny; }
    std::int32_t columnCount() const { return m_nx; }
    void spacing(double& ySpacing, double& xSpacing) const {
        ySpacing = m_ySpacing;
        xSpacing = m_xSpacing;
    }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // The grid file's header texts; the reader leaves them empty (the calibration record keeps them).
    const std::wstring& dateText() const { return m_dateText; }
    const std::wstring& serialText() const { return m_serialText; }
    void setDateText(std::wstring text) { m_dateText = std::move(text); }
    void setSerialText(std::wstring text) { m_serialText = std::move(text); }

private:
    bool onGrid(std::int32_t row, std::int32_t column) const;
    bool holdsAllPoints() const;

    bool m_enabled = false;
    std::int32_t m_ny = 2;
    std::int32_t m_nx = 2;
    std::int32_t m_originRow = 0;
    std::int32_t m_originColumn = 0;
    double m_ySpacing = kEmptySpacing;
    double m_xSpacing = kEmptySpacing;
    Vector3D m_origin;
    std::vector<Vector3D> m_corrections;
    std::wstring m_dateText;
    std::wstring m_serialText;
};

} // namespace Vantrel::Transforms

/*
 * Keeps a grid of XY errors and subtracts from a point the error interpolated between the four
 * grid points around it. The constructor fixes sizes and spacings, setCorrection fills in the
 * points and setOrigin places the grid, after which correct can be used. correct does not consult
 * the enabled flag; that is left to its callers.
 */
#include "NLECMath.h"

#include "ZendalNumberConversion.h"

#include <cmath>

namespace Vantrel::Transforms {

NLECMath::NLECMath() : m_corrections(4) {}

NLECMath::NLECMath(std::int32_t ny, std::int32_t nx, std::int32_t originRow, std::int32_t originColumn,
                   double ySpacing, double xSpacing)
    : NLECMath() {
    const bool valid = nx >= 2 && ny >= 2 && std::fabs(xSpacing) > kMinimumSpacing &&
                       std::fabs(ySpacing) > kMinimumSpacing && originRow >= 0 && originRow <= ny - 1 &&
                       originColumn >= 0 && originColumn <= nx - 1;
    // The delegated constructor has already built the empty grid, so returning here leaves a
    // complete object.
    if (!valid)
        return;
    m_ny = ny;
    m_nx = nx;
    m_originRow = originRow;
    m_originColumn = originColumn;
    m_ySpacing = ySpacing;
    m_xSpacing = xSpacing;
    m_corrections.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), Vector3D());
}

bool NLECMath::onGrid(std::int32_t row, std::int32_t column) const {
    return row >= 0 && row < m_ny && column >= 0 && column < m_nx && holdsAllPoints();
}

// Guards the indexing: the list must cover the sizes, or a valid row and column could still point
// past its end.
bool NLECMath::holdsAllPoints() const {
    return m_corrections.size() >= static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny);
}

Vector3D NLECMath::correctionAt(std::int32_t row, std::int32_t column) const {
    if (!onGrid(row, column))
        return {};
    return m_corrections[static_cast<std::size_t>(row) * m_nx + column];
}

bool NLECMath::setCorrection(std::int32_t row, std::int32_t column, const Vector3D& correction) {
    if (!onGrid(row, column))
        return false;
    m_corrections[static_cast<std::size_t>(row) * m_nx + column] = correction;
    return true;
}

void NLECMath::correct(Vector3D& v) const {
    const Vector3D p = v - m_origin;
    // The limits are relative to the origin point. With 3 columns, spacing 10 and origin column 1
    // they are -10 and 10; an x of 12 is looked up at 9.999, which gives column 1 and a weight tx
    // of 0.9999.
    const double xmin = -(m_originColumn * m_xSpacing);
    const double ymin = -(m_originRow * m_ySpacing);
    const double xmax = xmin + (m_nx - 1) * m_xSpacing;
    const double ymax = ymin + (m_ny - 1) * m_ySpacing;

    // The clamped point only picks the cell and the weights.
    const auto inside = [](double value, double low, double high) {
        if (value < low)
            value = low + kEdgeInset;
        // A point exactly on the last line must move inwards too, since its cell would have no
        // neighbour beyond it.
        if (value >= high)
            value = high - kEdgeInset;
        return value;
    };
    const double x = inside(p.x(), xmin, xmax);
    const double y = inside(p.y(), ymin, ymax);
    const auto column = Vantrel::Data::TruncateToward0<std::int32_t>((x - xmin) / m_xSpacing);
    const auto row = Vantrel::Data::TruncateToward0<std::int32_t>((y - ymin) / m_ySpacing);

    Vector3D c00, c01, c10, c11;
    if (row >= 0 && row < m_ny - 1 && column >= 0 && column < m_nx - 1 && holdsAllPoints()) {
        const std::size_t base = static_cast<std::size_t>(row) * m_nx + column;
        c00 = m_corrections[base];
        c01 = m_corrections[base + 1];
        c10 = m_corrections[base + m_nx];
        c11 = m_corrections[base + m_nx + 1];
    }
    const double tx = (x - (column * m_xSpacing + xmin)) / m_xSpacing;
    const double ty = (y - (row * m_ySpacing + ymin)) / m_ySpacing;
    Vector3D c = c00 * ((1 - tx) * (1 - ty)) + c01 * (tx * (1 - ty)) + c10 * ((1 - tx) * ty) + c11 * (tx * ty);
    // Stored corrections may carry a z, because setCorrection takes whole vectors.
    c.setZ(0.0);
    v.subtract(c);
}

} // namespace Vantrel::Transforms

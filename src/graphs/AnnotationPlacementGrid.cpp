/*
 * Keeps track of which cells of the graph's box are taken and searches for room for an annotation.
 * update sets the box and, when it moved, bins the selected run's curve into cells; the mark
 * methods then add tool cells, and findFreePlace looks for cells with neither bit. Coordinates
 * become cell indices relative to the lower corner, so update has to come before marking or
 * searching. A rebuild empties the whole grid, tool marks included, so marks belong after it.
 */
#include "AnnotationPlacementGrid.h"

#include "SelectedRunSeries.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::GraphicalObjects {

namespace {

constexpr double kMoveTolerance = 5e-8;
constexpr std::int32_t kMarkSteps = 100;
// Far beyond the grid either way, so truncating a point far outside the box stays defined.
constexpr double kFarIndex = 1e6;

std::int32_t TruncatedIndex(double value) {
    // Clamping a NaN gives NaN again, and converting that to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(value, -kFarIndex, kFarIndex));
}

// Truncation goes towards zero, so a value less than one cell before the start still gets index 0:
// with start 0 and cell length 0.2, -0.1 gives -0.5 and then 0.
std::int32_t IndexAlong(double value, double start, double cellLength) {
    return TruncatedIndex((value - start) / cellLength);
}

std::int32_t Clamped(std::int32_t index) {
    return std::clamp(index, 0, AnnotationPlacementGrid::kSize - 1);
}

bool Inside(std::int32_t index) {
    return index >= 0 && index < AnnotationPlacementGrid::kSize;
}

// Part of a cell counts as a whole one: length 0.5 over cells of 0.2 is 2.5, so 3. A negative cell
// length, from a box whose upper corner lies below its lower one, gives a negative or zero count
// for a positive length.
std::int32_t CellsSpanned(double length, double cellLength) {
    return TruncatedIndex(std::ceil(length / cellLength));
}

} // namespace

AnnotationPlacementGrid& AnnotationPlacementGrid::instance() {
    static AnnotationPlacementGrid grid;
    return grid;
}

bool AnnotationPlacementGrid::hasArea() const {
    // The finite tests are needed beside the zero tests, because NaN and infinity both differ from
    // 0. A negative width or height passes.
    return width() != 0.0 && height() != 0.0 && std::isfinite(width()) && std::isfinite(height());
}

std::int32_t AnnotationPlacementGrid::columnOf(double x) const {
    return IndexAlong(x, m_boxMin.x(), width() / kSize);
}

std::int32_t AnnotationPlacementGrid::rowOf(double y) const {
    return IndexAlong(y, m_boxMin.y(), height() / kSize);
}

void AnnotationPlacementGrid::mark(std::int32_t row, std::int32_t column, std::uint32_t bit) {
    // Indices outside the grid fold onto the nearest edge cell, so callers may step past the
    // border without a check.
    m_cells[Index(Clamped(row), Clamped(column))] |= bit;
}

void AnnotationPlacementGrid::update(DrawingContext&, const PaintOptions&, const Vector3D& lower,
                                     const Vector3D& upper, std::int32_t graphKind) {
    // Stored even when no rebuild follows, because marking and searching measure against the
    // current corners.
    m_boxMin = lower;
    m_boxMax = upper;
    if ((lower - m_builtMin).length() <= kMoveTolerance && (upper - m_builtMax).length() <= kMoveTolerance)
        return;
    rebuild(lower, upper, graphKind);
    m_builtMin = lower;
    m_builtMax = upper;
}

void AnnotationPlacementGrid::rebuild(const Vector3D& lower, const Vector3D& upper, std::int32_t graphKind) {
    m_cells.fill(0);
    std::vector<Vantrel::Geometry::Point2>& points = m_series;
    points.clear();
    if (!SelectedRunSeries::instance().points(graphKind, points))
        return;
    const double cellWidth = (upper.x() - lower.x()) / kSize;
    const double cellHeight = (upper.y() - lower.y()) / kSize;
    // A flat box bins no point, since the reciprocals below would divide by zero; the grid then
    // stays empty.
    if (cellWidth != 0.0 && cellHeight != 0.0) {
        // Per point only multiplications: a long run is binned at every change of the axis range.
        const double perColumn = 1.0 / cellWidth;
        const double perRow = 1.0 / cellHeight;
        for (const Vantrel::Geometry::Point2& point : points)
            mark(TruncatedIndex((point.m_y - lower.y()) * perRow),
                 TruncatedIndex((point.m_x - lower.x()) * perColumn), kCurveBit);
    }

    // A cell reached by an earlier cell's widening no longer holds only the curve bit and does not widen.
    for (std::int32_t row = 0; row < kSize; ++row) {
        for (std::int32_t column = 0; column < kSize; ++column) {
            // With curve cells in columns 10 and 11 of one row, column 10 turns column 11 into 1 |
            // 4 = 5. Column 11 is then skipped, and column 12 stays free.
            if (m_cells[Index(row, column)] != kCurveBit)
                continue;
            for (std::int32_t dr = -1; dr <= 1; ++dr) {
                for (std::int32_t dc = -1; dc <= 1; ++dc) {
                    if (dr != 0 || dc != 0)
                        mark(row + dr, column + dc, kScratchBit);
                }
            }
        }
    }
    // Scratch bits become curve bits only after the full scan; done earlier, new curve cells would
    // widen in turn and spread across the grid.
    for (std::uint32_t& cell : m_cells) {
        if ((cell & kScratchBit) != 0)
            cell = (cell & ~kScratchBit) | kCurveBit;
    }
}

void AnnotationPlacementGrid::clearToolMarks() {
    for (std::uint32_t& cell : m_cells)
        cell &= ~kToolBit;
}

bool AnnotationPlacementGrid::markLeftward(double x, double y) {
    if (!hasArea())
        return true;
    std::int32_t column = columnOf(x);
    const std::int32_t row = rowOf(y);
    // There are more steps than columns, so a point inside the grid reaches column 0; mark folds
    // the surplus steps onto that column.
    for (std::int32_t step = 0; step < kMarkSteps; ++step, --column)
        mark(row, column, kToolBit);
    return true;
}

bool AnnotationPlacementGrid::markDownward(double x, double y) {
    if (!hasArea())
        return true;
    std::int32_t row = rowOf(y);
    const std::int32_t column = columnOf(x);
    for (std::int32_t step = 0; step < kMarkSteps; ++step, --row)
        mark(row, column, kToolBit);
    return true;
}

bool AnnotationPlacementGrid::markBox(double x, double y, double width, double height) {
    if (!hasArea())
        return true;
    const double cellWidth = this->width() / kSize;
    const double cellHeight = this->height() / kSize;
    const std::int32_t columns = CellsSpanned(width, cellWidth);
    const std::int32_t rows = CellsSpanned(height, cellHeight);
    if (rows < 0)
        return true;
    const std::int32_t firstRow = TruncatedIndex((y - height / 2 - m_boxMin.y()) / cellHeight);
    const std::int32_t firstColumn = TruncatedIndex((x - width / 2 - m_boxMin.x()) / cellWidth);
    // Both ends are included because a box can straddle one more cell than it spans: 2.5 cells
    // starting at 0.8 end at 3.3, so with a span of 3 the cells 0 to 3 are marked.
    for (std::int32_t row = firstRow; row <= firstRow + rows; ++row) {
        for (std::int32_t column = firstColumn; column <= firstColumn + columns; ++column)
            mark(row, column, kToolBit);
    }
    return true;
}

bool AnnotationPlacementGrid::findFreePlace(double& placeX, double& placeY, double x, double y, double width,
                                            double height) {
    if (!hasArea())
        return false;
    const double gridWidth = this->width();
    const double gridHeight = this->height();
    const double cellWidth = gridWidth / kSize;
    const double cellHeight = gridHeight / kSize;
    std::int32_t column = columnOf(x);
    std::int32_t row = rowOf(y);
    // Kept in members because fits and tryRing read the box size from there.
    m_boxColumns = CellsSpanned(width, cellWidth);
    m_boxRows = CellsSpanned(height, cellHeight);
    // An even box keeps the candidate cell at its middle.
    if (m_boxColumns > 0 && m_boxColumns % 2 != 0)
        ++m_boxColumns;
    if (m_boxRows > 0 && m_boxRows % 2 != 0)
        ++m_boxRows;
    // Starts at ring 1, so the point's own cell is not a candidate. A ring without a fit leaves
    // column and row alone, which keeps the next ring centred on the same cell.
    for (std::int32_t ring = 1; ring <= kRings; ++ring) {
        if (!tryRing(column, row, ring, 2 * ring + 1))
            continue;
        // The cell's middle as a fraction: column 10 gives 10.5 / 50 = 0.21. Rows count upwards
        // but placeY counts from the top, so row 10 gives 0.79.
        placeX = (column * cellWidth + cellWidth / 2) / gridWidth;
        placeY = (gridHeight - (row * cellHeight + cellHeight / 2)) / gridHeight;
        return true;
    }
    return false;
}

bool AnnotationPlacementGrid::fits(std::int32_t column, std::int32_t row) const {
    // Both ends count, so a box of 4 columns around column 10 tests columns 8 to 12, two on either
    // side. A size of 0 tests the candidate cell alone.
    const std::int32_t firstColumn = column - m_boxColumns / 2;
    const std::int32_t firstRow = row - m_boxRows / 2;
    const std::int32_t lastColumn = firstColumn + m_boxColumns;
    const std::int32_t lastRow = firstRow + m_boxRows;
    if (!Inside(firstRow) || !Inside(lastRow))
        return false;
    // With a negative column count the inner loop below has no turns either, so the rows alone
    // decide.
    if (m_boxColumns >= 0 && (!Inside(firstColumn) || !Inside(lastColumn)))
        return false;
    for (std::int32_t r = firstRow; r <= lastRow; ++r) {
        for (std::int32_t c = firstColumn; c <= lastColumn; ++c) {
            if (!isFree(r, c))
                return false;
        }
    }
    return true;
}

bool AnnotationPlacementGrid::tryRing(std::int32_t& column, std::int32_t& row, std::int32_t ring, std::int32_t) {
    const std::int32_t c = column;
    const std::int32_t r = row;
    const auto found = [&](std::int32_t cc, std::int32_t rr) {
        column = cc;
        row = rr;
        return true;
    };
    // A negative row count takes the ring's first corner without testing any cell.
    if (m_boxRows < 0)
        return found(c - ring, r + ring);
    // The order settles which of several fits wins: the row above from left to right, the left
    // side downwards, the row below, then the right side. The side loops leave out the corners,
    // which the row loops have tried.
    for (std::int32_t cc = c - ring; cc <= c + ring; ++cc) {
        if (fits(cc, r + ring))
            return found(cc, r + ring);
    }
    for (std::int32_t rr = r + ring - 1; rr >= r - ring + 1; --rr) {
        if (fits(c - ring, rr))
            return found(c - ring, rr);
    }
    for (std::int32_t cc = c - ring; cc <= c + ring; ++cc) {
        if (fits(cc, r - ring))
            return found(cc, r - ring);
    }
    for (std::int32_t rr = r + ring - 1; rr >= r - ring + 1; --rr) {
        if (fits(c + ring, rr))
            return found(c + ring, rr);
    }
    return false;
}

} // namespace Vantrel::GraphicalObjects

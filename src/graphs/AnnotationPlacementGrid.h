#pragma once

#include "Point2.h"
#include "Vector3D.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vantrel::GraphicalObjects {

class DrawingContext;
class PaintOptions;

// A coarse occupancy grid of 50 x 50 cells over the graph's data box, so that annotation boxes keep off
// the selected run's curve and each other's marks. Rows run up along y from the lower corner, columns
// right along x. The curve cells are rebuilt only when the box moves; the tool marks live until cleared.
// A box without width or height marks nothing and finds no place. One for the process, GUI thread only.
class AnnotationPlacementGrid {
public:
    static constexpr std::int32_t kSize = 50;
    static constexpr std::uint32_t kCurveBit = 1;
    static constexpr std::uint32_t kToolBit = 2;
    static constexpr std::uint32_t kScratchBit = 4;
    static constexpr std::int32_t kRings = 20;

    static AnnotationPlacementGrid& instance();

    // The box of this drawing; the curve cells are rebuilt when a corner moved by more than 5e-8.
    void update(DrawingContext& context, const PaintOptions& options, const Vector3D& lower, const Vector3D& upper,
                std::int32_t graphKind);
    // The curve cells of the selected run's curve, widened by one cell all round.
    void rebuild(const Vector3D& lower, const Vector3D& upper, std::int32_t graphKind);
    void clearToolMarks();
    // The row of the point from its column to column 0.
    bool markLeftward(double x, double y);
    // The column of the point from its row down to row 0.
    bool markDownward(double x, double y);
    // The cells under a box given by its centre and size.
    bool markBox(double x, double y, double width, double height);
    // The centre of the nearest cell, ring by ring around the point, where a box of the size fits on
    // free cells; as fractions of the grid, x from the left and y from the top. False after 20 rings,
    // the out values untouched.
    bool findFreePlace(double& placeX, double& placeY, double x, double y, double width, double height);
    // The first candidate of ring k around (column, row) where the box fits, into column and row.
    bool tryRing(std::int32_t& column, std::int32_t& row, std::int32_t ring, std::int32_t ringSize);

    std::uint32_t cell(std::int32_t row, std::int32_t column) const { return m_cells[Index(row, column)]; }
    bool isFree(std::int32_t row, std::int32_t column) const {
        return (cell(row, column) & (kCurveBit | kToolBit)) == 0;
    }
    const Vector3D& boxMin() const { return m_boxMin; }
    const Vector3D& boxMax() const { return m_boxMax; }

private:
    static std::size_t Index(std::int32_t row, std::int32_t column) {
        return static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column);
    }
    double width() const { return m_boxMax.x() - m_boxMin.x(); }
    double height() const { return m_boxMax.y() - m_boxMin.y(); }
    bool hasArea() const;
    std::int32_t columnOf(double x) const;
    std::int32_t rowOf(double y) const;
    void mark(std::int32_t row, std::int32_t column, std::uint32_t bit);
    bool fits(std::int32_t column, std::int32_t row) const;

    std::array<std::uint32_t, kSize * kSize> m_cells{};
    Vector3D m_boxMin;
    Vector3D m_boxMax;
    Vector3D m_builtMin;
    Vector3D m_builtMax;
    // Box size in cells of the search in progress.
    std::int32_t m_boxColumns = 0;
    std::int32_t m_boxRows = 0;
    // The series of the last rebuild, kept so a rebuild of a long run reuses its storage.
    std::vector<Vantrel::Geometry::Point2> m_series;
};

} // namespace Vantrel::GraphicalObjects

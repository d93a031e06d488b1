#include "AnnotationPlacementGrid.h"
#include "CoordinateMapping.h"
#include "DeviceContext.h"
#include "DrawingContext.h"
#include "PaintOptions.h"
#include "SelectedRunSeries.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <vector>

using Vantrel::Geometry::Point2;
using Vantrel::GraphicalObjects::AnnotationPlacementGrid;

namespace {

using Grid = AnnotationPlacementGrid;

// The selected run's curve as the test sets it; counts the builds.
class FakeSeries : public SelectedRunSeries {
public:
    bool points(std::int32_t graphKind, std::vector<Point2>& points) const override {
        ++m_builds;
        m_kind = graphKind;
        if (!m_hasRun)
            return false;
        points = m_points;
        return true;
    }
    std::vector<Point2> m_points;
    bool m_hasRun = true;
    mutable int m_builds = 0;
    mutable std::int32_t m_kind = -1;
};

// A grid over (0, 0)-(100, 100): cells of 2 x 2 data units.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override { update({0, 0, 0}, {100, 100, 0}); }
    void update(const Vector3D& lower, const Vector3D& upper) {
        Vantrel::OSIndependence::XP2::DeviceContext device;
        Vantrel::Transforms::CoordinateMapping mapping;
        Vantrel::GraphicalObjects::DrawingContext context(device, mapping);
        m_grid.update(context, m_options, lower, upper, 2);
    }
    std::uint32_t bits(std::int32_t row, std::int32_t column) const { return m_grid.cell(row, column); }
    int countWith(std::uint32_t bit) const {
        int count = 0;
        for (std::int32_t row = 0; row < Grid::kSize; ++row)
            for (std::int32_t column = 0; column < Grid::kSize; ++column)
                count += (bits(row, column) & bit) != 0;
        return count;
    }

    FakeSeries m_series;
    ZendalInstanceSeam<SelectedRunSeries>::Scoped m_use{&m_series};
    Vantrel::GraphicalObjects::PaintOptions m_options;
    Grid m_grid;
};

} // namespace

// Points of row 25, columns 10 to 40: the odd curve cells are reached by a neighbour's widening before
// their own visit and do not widen; the band is still rows 24 to 26 over columns 9 to 41.
TEST_F(GridTest, TheCurveIsWidenedByOneCellRowByRow) {
    for (int column = 10; column <= 40; ++column)
        m_series.m_points.push_back({column * 2.0 + 1.0, 51.0});
    update({0, 0, 0}, {100, 100, 1});
    EXPECT_EQ(m_series.m_kind, 2);
    for (std::int32_t row = 0; row < Grid::kSize; ++row) {
        for (std::int32_t column = 0; column < Grid::kSize; ++column) {
            const bool band = row >= 24 && row <= 26 && column >= 9 && column <= 41;
            EXPECT_EQ(bits(row, column), band ? Grid::kCurveBit : 0u) << row << "," << column;
        }
    }
}

TEST_F(GridTest, RebuildsOnlyWhenACornerMoves) {
    m_series.m_points = {{1, 1}, {99, 99}};
    const int before = m_series.m_builds;
    update({0, 0, 0}, {100, 100, 0});
    update({0, 0, 0}, {100, 100 + 4e-8, 0});
    EXPECT_EQ(m_series.m_builds, before);
    update({0, 0, 0}, {100, 100 + 1e-7, 0});
    EXPECT_EQ(m_series.m_builds, before + 1);
    // Points far outside fall onto the edge cells; no run leaves the grid empty.
    m_series.m_points = {{-1e30, 1e30}};
    update({0, 0, 0}, {200, 200, 0});
    EXPECT_EQ(bits(49, 0), Grid::kCurveBit);
    m_series.m_hasRun = false;
    update({0, 0, 0}, {100, 100, 0});
    EXPECT_EQ(countWith(Grid::kCurveBit), 0);
}

TEST_F(GridTest, MarksRunLeftwardDownwardAndOverBoxesAndClearOnlyTheToolBit) {
    m_grid.markLeftward(121, 51); // column 60, row 25
    for (std::int32_t column = 0; column < Grid::kSize; ++column)
        EXPECT_EQ(bits(25, column), Grid::kToolBit) << column;
    EXPECT_EQ(countWith(Grid::kToolBit), 50);
    m_grid.clearToolMarks();

    m_grid.markDownward(11, 21); // column 5, row 10
    for (std::int32_t row = 0; row <= 10; ++row)
        EXPECT_EQ(bits(row, 5), Grid::kToolBit) << row;
    EXPECT_EQ(countWith(Grid::kToolBit), 11);
    m_grid.clearToolMarks();

    // 4 x 2 data units round the centre (50, 50): 2 + 1 columns from 24, 1 + 1 rows from 24.
    m_grid.markBox(50, 50, 4, 2);
    EXPECT_EQ(countWith(Grid::kToolBit), 6);
    EXPECT_EQ(bits(24, 24), Grid::kToolBit);
    EXPECT_EQ(bits(25, 26), Grid::kToolBit);
    EXPECT_EQ(bits(26, 26), 0u);
    m_grid.clearToolMarks();
    EXPECT_EQ(countWith(Grid::kToolBit), 0);
}

TEST_F(GridTest, FindsTheFirstFittingCandidateOfTheNearestRing) {
    double x = -1.0;
    double y = -1.0;
    // Cell (column 25, row 25), a box of one cell: 2 x 2 after rounding up to even; the first candidate
    // of ring 1 is (24, 26).
    ASSERT_TRUE(m_grid.findFreePlace(x, y, 51, 51, 2, 2));
    EXPECT_DOUBLE_EQ(x, (24 * 2 + 1) / 100.0);
    EXPECT_DOUBLE_EQ(y, (100 - (26 * 2 + 1)) / 100.0);

    // The top edge taken: the left edge's top candidate is next.
    m_grid.markBox(51, 57, 20, 4);
    ASSERT_TRUE(m_grid.findFreePlace(x, y, 51, 51, 2, 2));
    EXPECT_DOUBLE_EQ(x, (24 * 2 + 1) / 100.0);
    EXPECT_DOUBLE_EQ(y, (100 - (25 * 2 + 1)) / 100.0);
}

TEST_F(GridTest, TwentyFailedRingsLeaveTheOutValues) {
    m_grid.markBox(50, 50, 100, 100);
    double x = 7.0;
    double y = 8.0;
    EXPECT_FALSE(m_grid.findFreePlace(x, y, 51, 51, 2, 2));
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
}

// Coinciding corners would give infinite cell indices: such a grid marks nothing and finds no place.
TEST_F(GridTest, AGridWithoutWidthOrHeightMarksNothingAndFindsNothing) {
    m_series.m_points = {{1, 1}};
    for (const Vector3D& upper : {Vector3D(0, 100, 0), Vector3D(100, 0, 0), Vector3D(0, 0, 0)}) {
        update({0, 0, 0}, upper);
        EXPECT_TRUE(m_grid.markLeftward(10, 10));
        EXPECT_TRUE(m_grid.markDownward(10, 10));
        EXPECT_TRUE(m_grid.markBox(10, 10, 5, 5));
        EXPECT_EQ(countWith(Grid::kToolBit | Grid::kCurveBit), 0);
        double x = 7.0;
        double y = 8.0;
        EXPECT_FALSE(m_grid.findFreePlace(x, y, 10, 10, 2, 2));
        EXPECT_EQ(x, 7.0);
    }
}

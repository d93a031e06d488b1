#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class Anchoring : public FrameworkTest {};

// The anchor is a sibling at (100, 200), 80 by 40; the placed window is 50 by 30, gaps 10 and 10; the
// container (the bounds window) is at (5, 5), 1000 by 800.
struct PlacementCase {
    int mode;
    int x;
    int y;
};
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << "mode " << c.mode << " at " << c.x << "," << c.y;
}

class Placement : public FrameworkTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, ModePlacesTheWindow) {
    const auto container = probe("container", 5, 5, 1000, 800);
    const auto anchor = probe("anchor", 100, 200, 80, 40);
    const auto placed = probe("placed", 7, 7, 50, 30);
    placed->setAnchor(anchor.get(), GetParam().mode);
    placed->placeByAnchor(container.get());
    EXPECT_EQ(placed->x(), GetParam().x) << "mode " << GetParam().mode;
    EXPECT_EQ(placed->y(), GetParam().y) << "mode " << GetParam().mode;
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, Placement,
    ::testing::Values(PlacementCase{0, 7, 7},                     // no placement
                      PlacementCase{1, 100 - 10 - 50, 200},       // left of A
                      PlacementCase{2, 100 + 80 + 9, 200},        // right of A
                      PlacementCase{3, 100 + 80 + 9, 200},        // right of A, room enough
                      PlacementCase{4, 100, 200 - 10 - 30 + 1},   // above A
                      PlacementCase{5, 189, 200 + 40 - 30},       // right of A, bottoms aligned
                      PlacementCase{6, 100, 200 + 40 + 9},        // below A
                      PlacementCase{7, 100, 249},                 // below A, room enough
                      PlacementCase{8, 100 + (80 - 50) / 2, 249}, // below A, centred
                      PlacementCase{9, 100 + 80 - 50, 249},       // below A, right edges aligned
                      PlacementCase{10, 10, 10},                  // container's top left
                      PlacementCase{11, 80 - 10 - 50, 10},        // A's top right
                      PlacementCase{12, 10, 40 - 10 - 30},        // A's bottom left
                      PlacementCase{13, 80 - 10 - 50, 0},         // A's bottom right
                      PlacementCase{14, (80 - 50) / 2 + 10, 0},   // A's bottom centre
                      PlacementCase{15, (80 - 50) / 2 + 10, (40 - 30) / 2 + 10}, // A's centre
                      PlacementCase{16, 7, 7}));                                 // no placement

struct WrapCase {
    int mode;
    int boundsExtent; // the bounds window's width (mode 3) or height (mode 7)
    int x;
    int y;
};
void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << "mode " << c.mode << " bounds " << c.boundsExtent;
}

class Wrapping : public FrameworkTest, public ::testing::WithParamInterface<WrapCase> {};

// The bounds window is at (20, 30); its own position counts in the wrap test.
TEST_P(Wrapping, WrapsAtTheBoundsEdgeMinusOne) {
    const WrapCase& wrap = GetParam();
    const auto bounds = probe("bounds", 20, 30, wrap.mode == 3 ? wrap.boundsExtent : 1000,
                              wrap.mode == 7 ? wrap.boundsExtent : 1000);
    const auto anchor = probe("anchor", 100, 200, 80, 40);
    const auto placed = probe("placed", 0, 0, 50, 30);
    placed->setAnchor(anchor.get(), wrap.mode);
    placed->placeByAnchor(bounds.get());
    EXPECT_EQ(placed->x(), wrap.x);
    EXPECT_EQ(placed->y(), wrap.y);
}

// Mode 3: the window would end at x = 189 + 50 = 239; it wraps when that reaches 20 + width - 1.
// Mode 7: it would end at y = 249 + 30 = 279; it wraps when that reaches 30 + height - 1.
INSTANTIATE_TEST_SUITE_P(Edges, Wrapping,
                         ::testing::Values(WrapCase{3, 221, 189, 200}, WrapCase{3, 220, 10, 249},
                                           WrapCase{7, 251, 100, 249}, WrapCase{7, 250, 189, 10}));

TEST_F(Anchoring, InsideModesIgnoreTheContainersOwnPosition) {
    const auto container = probe("container", 100, 100, 300, 200);
    const auto child = probe("child", 0, 0, 50, 30);
    child->setAnchor(container.get(), ZendalLayoutWindow::kPlaceBottomRight);
    container->addChild(child);
    EXPECT_EQ(child->x(), 300 - 10 - 50);
    EXPECT_EQ(child->y(), 200 - 10 - 30);
}

TEST_F(Anchoring, WithoutAnAnchorOnlyTheTopLeftModePlaces) {
    const auto container = probe("container", 0, 0, 300, 200);
    const auto child = probe("child", 3, 4, 50, 30);
    child->setAnchor(nullptr, ZendalLayoutWindow::kPlaceBottomRight);
    child->placeByAnchor(container.get());
    EXPECT_EQ(child->x(), 3);
    child->setAnchor(nullptr, ZendalLayoutWindow::kPlaceTopLeft);
    child->placeByAnchor(container.get());
    EXPECT_EQ(child->x(), 10);
    EXPECT_EQ(child->y(), 10);
}

TEST_F(Anchoring, FirstChildPlacementAppliesToTheNextChildOnly) {
    const auto container = probe("container", 0, 0, 300, 200);
    container->setFirstChildPlacement(ZendalLayoutWindow::kPlaceTopLeft);
    const auto first = probe("first", 0, 0, 50, 30);
    const auto second = probe("second", 0, 0, 50, 30);
    second->setAnchor(first.get(), ZendalLayoutWindow::kPlaceRight);
    container->addChild(first);
    container->addChild(second);
    EXPECT_EQ(first->placementMode(), ZendalLayoutWindow::kPlaceTopLeft);
    EXPECT_EQ(first->x(), 10);
    EXPECT_EQ(first->y(), 10);
    EXPECT_EQ(second->x(), 10 + 50 + 9);
    EXPECT_EQ(second->y(), 10);
    EXPECT_EQ(second->parent(), container.get());
}

TEST_F(Anchoring, AddChildFrontGoesFirstAndAnEmptyChildThrows) {
    const auto container = probe("container", 0, 0, 300, 200);
    const auto back = probe("back", 0, 0, 5, 5);
    const auto front = probe("front", 0, 0, 5, 5);
    container->addChild(back);
    container->addChildFront(front);
    ASSERT_EQ(container->children().size(), 2u);
    EXPECT_EQ(container->children()[0].get(), front.get());
    EXPECT_THROW(container->addChild({}), BaseException);
    EXPECT_EQ(container->children().size(), 2u);
}

TEST_F(Anchoring, FitToChildrenNearSizesAndPlacesBesideThePoint) {
    const auto popup = probe("popup", 0, 0, 0, 0);
    popup->addChild(probe("a", 5, 5, 100, 40));
    popup->addChild(probe("b", 20, 50, 60, 30));
    popup->fitToChildrenNear(10.0, 6.0, 2, 400.0, 300.0);
    EXPECT_EQ(popup->width(), 105 + 10);
    EXPECT_EQ(popup->height(), 80 + 6);
    EXPECT_EQ(popup->x(), 400 - 115 / 2);
    EXPECT_EQ(popup->y(), 320);

    popup->fitToChildrenNear(10.0, 6.0, 1, 30.0, 50.0);
    EXPECT_EQ(popup->x(), 18);
    EXPECT_EQ(popup->y(), 6);
}

TEST_F(Anchoring, EditBoxWidthForChars) {
    EXPECT_EQ(EditBoxWidthForChars(10, 20), 112);
    EXPECT_EQ(EditBoxWidthForChars(10, 40), 232);
}

} // namespace

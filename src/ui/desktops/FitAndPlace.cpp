/*
 * Fits a window to its children and then places it by a point, within a least left and top
 * position.
 */
#include "FitAndPlace.h"

#include "ZendalLayoutWindow.h"

#include <algorithm>

namespace {

constexpr int kLeastX = 18;

} // namespace

void FitAndPlace(ZendalLayoutWindow& window, int padX, int padY, int placement, int px, int py) {
    int right = 0;
    int bottom = 0;
    for (const auto& child : window.children()) {
        // A child marked for removal can still be in the list; counting it would keep the window
        // at its old size.
        if (child->isMarkedForRemoval())
            continue;
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    // Without remaining children both edges are 0 and the window becomes padX by padY.
    const int width = right + padX;
    const int height = bottom + padY;
    window.setSize(width, height);
    int x = window.x();
    int y = window.y();
    switch (static_cast<ToolbarPlacement>(placement)) {
    case ToolbarPlacement::kCentredAbove:
        x = px - width / 2;
        y = py - height - 20;
        break;
    case ToolbarPlacement::kCentredBelow:
        x = px - width / 2;
        y = py + 20;
        break;
    case ToolbarPlacement::kEndingBelow:
        x = px - width + 20;
        y = py + 10;
        break;
    case ToolbarPlacement::kLeftOf:
        // With px 500, right 200 and padX 10, x is 270 and the window ends at 480, 2 padX short of
        // the point.
        x = px - right - 3 * padX;
        y = py - height / 2;
        break;
    default:
        break;
    }
    window.setPosition(std::max(x, kLeastX), std::max(y, padY));
}

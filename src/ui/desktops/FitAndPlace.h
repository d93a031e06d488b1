#pragma once

class ZendalLayoutWindow;

// How a popup toolbar is placed by the point of the button that opened it.
enum class ToolbarPlacement {
    kCentredAbove = 1, // x = px - width / 2, y = py - height - 20
    kCentredBelow = 2, // x = px - width / 2, y = py + 20
    kEndingBelow = 3,  // x = px - width + 20, y = py + 10
    kLeftOf = 4,       // x = px - largest right edge - 3 padX, y = py - height / 2
};

// The window sized to its children (the largest right edge plus padX, the largest bottom edge plus
// padY), then placed by the point; x is raised to at least 18 and y to at least padY. Halves are rounded
// toward zero. Any other placement keeps the position.
void FitAndPlace(ZendalLayoutWindow& window, int padX, int padY, int placement, int px, int py);

#pragma once

#include <cstdint>

// What the graph's print drawing reads of the page layout of the list it is printed in: the print scale,
// the page rectangle, the text line height and the position the next line is printed at. The print job
// above fills it. GUI thread only.
struct GraphPrintLayout {
    double scale = 1.0;
    std::int32_t pageLeft = 0;
    std::int32_t pageTop = 0;
    std::int32_t pageRight = 0;
    std::int32_t pageBottom = 0;
    std::int32_t lineHeight = 0;
    std::int32_t positionY = 0;
};

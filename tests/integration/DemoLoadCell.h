#pragma once

// The load cell of the demonstration stage: the identification pages of a cell of model 13, as the
// demonstration mode hands them over.

#include "TedsChips.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

// Its pages 1 and 2 as the chip holds them.
inline TedsTwoPages DemoLoadCellPages() {
    TedsTwoPages pages{};
    const std::uint8_t basic[] = {0x2D, 0x41, 0x03, 0x20, 0x08, 0x39, 0x30, 0x00};
    std::copy(std::begin(basic), std::end(basic), pages.begin() + 1);
    return pages;
}

inline void PlugInDemoLoadCell() {
    DecodeBasicTeds(DemoLoadCellPages(), 0);
}

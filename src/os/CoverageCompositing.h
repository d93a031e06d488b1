#pragma once

#include <cstdint>

// Composites an 8-bit coverage mask in an opaque colour over 32-bit pixels (with or without alpha) with the
// bytes that pixman's over operator gives for a solid source through an a8 mask, the way Cairo's image
// backend draws glyphs: each channel becomes c·m/255 + d·(255 − m)/255, each quotient rounded as pixman
// rounds it. A box of `width` × `height` pixels from `pixels` (its rows `stride` bytes apart) takes the
// mask from `coverage` (its rows `coverageStride` bytes apart). `colour` is 0xRRGGBB.
void CompositeCoverage(unsigned char* pixels, int stride, const unsigned char* coverage, int coverageStride,
                       int width, int height, std::uint32_t colour);

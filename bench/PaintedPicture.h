#pragma once

#include "NimbralOSColor.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalListView.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The red, green and blue of a pixel of an image surface of 32-bit pixels, a translucent one as it shows
// over white.
struct PicturePixels {
    explicit PicturePixels(cairo_surface_t* surface)
        : data(cairo_image_surface_get_data((cairo_surface_flush(surface), surface))),
          stride(cairo_image_surface_get_stride(surface)), width(cairo_image_surface_get_width(surface)),
          height(cairo_image_surface_get_height(surface)),
          withAlpha(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {}
    // Red, green, blue; premultiplied colour over white adds what the alpha leaves uncovered.
    std::array<int, 3> at(int x, int y) const {
        const std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        const int uncovered = withAlpha ? 255 - static_cast<int>(pixel >> 24) : 0;
        return {static_cast<int>((pixel >> 16) & 0xFF) + uncovered, static_cast<int>((pixel >> 8) & 0xFF) + uncovered,
                static_cast<int>(pixel & 0xFF) + uncovered};
    }
    int brightness(int x, int y) const {
        const std::array<int, 3> rgb = at(x, y);
        return (rgb[0] + rgb[1] + rgb[2]) / 3;
    }
    // Within half the scale in each channel and nearer the colour than white: an anti-aliased line's
    // partly covered pixels count, a white background never.
    bool near(int x, int y, const NimbralOSColor& colour) const {
        const std::array<int, 3> rgb = at(x, y);
        const std::array<int, 3> wanted{colour.m_red, colour.m_green, colour.m_blue};
        int toColour = 0;
        int toWhite = 0;
        for (std::size_t channel = 0; channel < rgb.size(); ++channel) {
            if (std::abs(rgb[channel] - wanted[channel]) >= 128)
                return false;
            toColour += std::abs(rgb[channel] - wanted[channel]);
            toWhite += 255 - rgb[channel];
        }
        return toColour < toWhite;
    }
    const unsigned char* data;
    int stride;
    int width;
    int height;
    bool withAlpha;
};

// How many pixel columns from `left` to `right` (excluded) hold no pixel between `top` and `bottom` near
// one of the colours: none, for a curve of those colours drawn across the whole width.
inline int ColumnsWithoutColour(cairo_surface_t* surface, int left, int top, int right, int bottom,
                                const std::vector<NimbralOSColor>& colours) {
    const PicturePixels pixels(surface);
    int empty = 0;
    for (int x = std::max(left, 0); x < std::min(right, pixels.width); ++x) {
        bool found = false;
        for (int y = std::max(top, 0); !found && y < std::min(bottom, pixels.height); ++y)
            for (const NimbralOSColor& colour : colours)
                found = found || pixels.near(x, y, colour);
        empty += found ? 0 : 1;
    }
    return empty;
}

// How many separate marks an area of the picture holds along x (`acrossColumns`) or along y: runs of pixel
// columns (or rows) with ink, far from the area's usual brightness, apart by at least `gap` without.
inline int MarksInArea(cairo_surface_t* surface, int left, int top, int right, int bottom, bool acrossColumns,
                       int gap) {
    const PicturePixels pixels(surface);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, pixels.width);
    bottom = std::min(bottom, pixels.height);
    if (left >= right || top >= bottom)
        return 0;
    std::vector<int> levels;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            levels.push_back(pixels.brightness(x, y));
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    const int usual = levels[levels.size() / 2];
    const int lines = acrossColumns ? right - left : bottom - top;
    const int length = acrossColumns ? bottom - top : right - left;
    int marks = 0;
    int sinceInk = gap;
    for (int line = 0; line < lines; ++line) {
        bool ink = false;
        for (int along = 0; along < length && !ink; ++along) {
            const int x = acrossColumns ? left + line : left + along;
            const int y = acrossColumns ? top + along : top + line;
            ink = std::abs(pixels.brightness(x, y) - usual) > 80;
        }
        if (ink && sinceInk >= gap)
            ++marks;
        sinceInk = ink ? 0 : sinceInk + 1;
    }
    return marks;
}

// How many of a painted list's row bands hold no text: `rows` bands of `rowHeight` pixels from `top`,
// between `left` and `right`, on an image surface of 32-bit pixels. A band holds text when some pixel
// columns of its middle half show ink (far from the band's usual brightness) in part of their height:
// lines drawn along or across the rows fill a column's middle half wholly or not at all.
inline int RowsWithoutText(cairo_surface_t* surface, int left, int top, int right, int rowHeight, int rows) {
    const PicturePixels pixels(surface);
    const int width = pixels.width;
    const int height = pixels.height;
    const auto brightness = [&pixels](int x, int y) { return pixels.brightness(x, y); };
    left = std::max(left, 0);
    right = std::min(right, width);
    int empty = 0;
    for (int row = 0; row < rows; ++row) {
        const int from = top + row * rowHeight + rowHeight / 4;
        const int to = std::min(top + row * rowHeight + rowHeight * 3 / 4, height);
        if (from >= to || left >= right) {
            ++empty;
            continue;
        }
        std::vector<int> levels;
        for (int x = left; x < right; ++x)
            levels.push_back(brightness(x, (from + to) / 2));
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        const int usual = levels[levels.size() / 2];
        int textColumns = 0;
        for (int x = left; x < right; ++x) {
            int inked = 0;
            for (int y = from; y < to; ++y)
                inked += std::abs(brightness(x, y) - usual) > 80 ? 1 : 0;
            textColumns += inked > 0 && inked < to - from ? 1 : 0;
        }
        empty += textColumns >= 3 ? 0 : 1;
    }
    return empty;
}

// How many of the rows a list window shows hold no text once it has painted them on the surface (which
// it paints at its own origin); every one when it shows none.
inline int ListRowsWithoutText(ZendalLayoutListWindow& list, cairo_surface_t* surface) {
    const int shown = std::min(list.rowsPerPage(), list.view()->rowCount() - list.firstRow());
    if (shown <= 0)
        return list.rowsPerPage();
    const int rowHeight = list.rowHeight();
    return RowsWithoutText(surface, 0, list.headerRows() * rowHeight, list.width(), rowHeight, shown);
}

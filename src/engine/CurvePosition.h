#pragma once

#include <cstdint>
#include <string>

// One place on a run's curve, as the run locates it and an annotation keeps it: its anchor kind (0 not
// set, 5 defined by its y value with its tab on the vertical axis, 6 defined by its x value with its tab
// on the horizontal axis), the sample index (-1 not set), the point in the graph kind's world units and
// the axes' channel names and data kinds. A copy takes all eight fields; a move takes them too and
// leaves the source's names empty.
struct CurvePosition {
    std::int32_t anchor = 0;
    std::int32_t sampleIndex = -1;
    double x = 0.0;
    double y = 0.0;
    std::wstring xChannel;
    std::wstring yChannel;
    std::int32_t xKind = 0;
    std::int32_t yKind = 0;

    CurvePosition() = default;
    CurvePosition(const CurvePosition&) = default;
    CurvePosition& operator=(const CurvePosition&) = default;
    CurvePosition(CurvePosition&& other) noexcept { *this = std::move(other); }
    CurvePosition& operator=(CurvePosition&& other) noexcept {
        anchor = other.anchor;
        sampleIndex = other.sampleIndex;
        x = other.x;
        y = other.y;
        xChannel = std::move(other.xChannel);
        yChannel = std::move(other.yChannel);
        other.xChannel.clear();
        other.yChannel.clear();
        xKind = other.xKind;
        yKind = other.yKind;
        return *this;
    }
    bool operator==(const CurvePosition&) const = default;
};

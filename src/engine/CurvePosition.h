#pragma once

#include <cstdint>
#include <string>

// Where an annotation box or a tool is anchored on a run's curve: how it sits against the curve point,
// the sample index, the point in the graph kind's coordinates and the axes' channel names and value
// kinds. Anchor codes used by the run: 0 on the curve, 5 at or above it, 6 below it.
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
    // Member-wise; the source keeps its numbers and loses its names.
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

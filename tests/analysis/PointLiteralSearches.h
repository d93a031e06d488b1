#pragma once

#include "PointSuperCoefficient.h"
#include "StreamMessage.h"

#include <cstdint>
#include <vector>

// The offset-yield and envelope searches as first written, kept as the reference of the fast ones.

// Phase 1 finds the first point left of the line; phase 2 takes each point on or below and right of the
// line in turn and checks every later point up to count - 7, starting again one on at the first that
// is not.
inline std::int32_t LiteralOffsetYieldCrossing(const CurveSeries& series, std::int32_t first, double slope, double x0,
                                               bool& leftFound) {
    leftFound = false;
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    const std::int32_t last = count - 7;
    const double c = -x0 * slope;
    const auto xl = [&](std::int32_t i) { return (series[static_cast<std::size_t>(i)].y - c) / slope; };
    const auto yl = [&](std::int32_t i) { return (series[static_cast<std::size_t>(i)].x - x0) * slope; };
    const auto x = [&](std::int32_t i) { return series[static_cast<std::size_t>(i)].x; };
    const auto y = [&](std::int32_t i) { return series[static_cast<std::size_t>(i)].y; };
    std::int32_t i = first < 0 ? 0 : first;
    for (; i < count - 6; ++i)
        if (xl(i) > x(i))
            break;
    if (i >= count - 6)
        return -1;
    leftFound = true;
    for (;;) {
        if (i == last)
            return -1;
        if (xl(i) > x(i) || y(i) > yl(i)) {
            ++i;
            continue;
        }
        bool allBelow = true;
        for (std::int32_t j = i + 1; j <= last; ++j) {
            if (xl(j) > x(j) || y(j) > yl(j)) {
                allBelow = false;
                break;
            }
        }
        if (allBelow)
            return i;
        ++i;
    }
}

// Every segment tried from the first: x(j) <= x < x(j + 1) (pull) or x(j) >= x > x(j + 1) (push); x on
// the last corner takes the last segment.
inline void LiteralCheckEnvelope(const std::vector<EnvelopeCorner>& corners, bool push,
                                 const CoefficientSampleList& samples, std::int32_t& aboveOk, std::int32_t& belowOk) {
    if (corners.size() < 2)
        return;
    for (const StreamMessagePtr& sample : samples) {
        const double x = sample->m_d;
        const double y = sample->m_l;
        bool found = false;
        std::size_t segment = 0;
        for (std::size_t j = 0; j + 1 < corners.size() && !found; ++j) {
            const bool inside = push ? corners[j].x >= x && x > corners[j + 1].x
                                     : corners[j].x <= x && x < corners[j + 1].x;
            if (inside) {
                segment = j;
                found = true;
            }
        }
        if (!found && x == corners.back().x) {
            segment = corners.size() - 2;
            found = true;
        }
        if (!found)
            continue;
        CheckEnvelopeSample(corners, segment, push, x, y, aboveOk, belowOk);
    }
}

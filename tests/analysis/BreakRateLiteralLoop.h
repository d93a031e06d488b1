/*
 * Fits a line to each window in turn and stops at the first that falls at least as steeply as the
 * rate, as the expected result for tests.
 */
#pragma once

#include "LineFit.h"
#include "RunCurve.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The break-rate loop as written: every window from the maximum fitted in turn.
struct LiteralBreak {
    std::int32_t window = -1;
    bool examined = false;
    double meanX = 0.0;
    double meanY = 0.0;
};

inline LiteralBreak LiteralBreakRate(const CurveSeries& points, std::int32_t first, std::int32_t end,
                                     std::int32_t length, double rate) {
    LiteralBreak result;
    std::vector<float> x(static_cast<std::size_t>(length));
    std::vector<float> y(static_cast<std::size_t>(length));
    // The window starting at end - length is left out: with end 40 and length 9 the last start is
    // 30.
    for (std::int32_t i = first; i < end - length; ++i) {
        double sumX = 0.0;
        double sumY = 0.0;
        for (std::int32_t k = 0; k < length; ++k) {
            const SeriesPoint& point = points[static_cast<std::size_t>(i + k)];
            sumX += point.x;
            sumY += point.y;
            x[static_cast<std::size_t>(k)] = static_cast<float>(point.x);
            y[static_cast<std::size_t>(k)] = static_cast<float>(point.y);
        }
        result.examined = true;
        // Taken from the doubles, not the float copies, and kept from the last window fitted even
        // when none matches.
        result.meanX = sumX / length;
        result.meanY = sumY / length;
        double slope = 0.0;
        double meanX = 0.0;
        double meanY = 0.0;
        if (FitLineSlope(length, x.data(), y.data(), slope, meanX, meanY) && std::fabs(slope) >= rate && slope < 0.0) {
            result.window = i;
            return result;
        }
    }
    return result;
}

#pragma once

#include "LineFit.h"
#include "RunCurve.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The two window searches of the slope results as first written, every window copied and fitted with the
// trimmed fit: the reference of the fast ones.

// A window of the series copied as floats, for the fits.
class LiteralFloatWindow {
public:
    explicit LiteralFloatWindow(std::int32_t length)
        : m_x(static_cast<std::size_t>(length)), m_y(static_cast<std::size_t>(length)) {}

    // Copies `length` points from `first`; false at the third fall in a row, with its index in `fall`.
    bool copy(const CurveSeries& series, std::int32_t first, std::int32_t& fall) {
        std::int32_t falls = 0;
        for (std::size_t k = 0; k < m_x.size(); ++k) {
            const SeriesPoint& point = series[static_cast<std::size_t>(first) + k];
            m_x[k] = static_cast<float>(point.x);
            m_y[k] = static_cast<float>(point.y);
            if (k == 0)
                continue;
            falls = m_y[k] < m_y[k - 1] ? falls + 1 : 0;
            if (falls == 3) {
                fall = first + static_cast<std::int32_t>(k);
                return false;
            }
        }
        return true;
    }

    bool fitTrimmed(double& slope) {
        double meanX = 0.0;
        double meanY = 0.0;
        return FitLineSlopeTrimmed(static_cast<std::int32_t>(m_x.size()), m_x.data(), m_y.data(), slope, meanX,
                                   meanY);
    }

private:
    std::vector<float> m_x;
    std::vector<float> m_y;
};

inline double LiteralChordSlope(const CurveSeries& series, std::int32_t lo, std::int32_t hi) {
    const SeriesPoint& low = series[static_cast<std::size_t>(lo)];
    const SeriesPoint& high = series[static_cast<std::size_t>(hi)];
    return high.x > low.x + 1e-9 ? (high.y - low.y) / (high.x - low.x) : 0.0;
}

inline void LiteralSteepestFitWindow(std::int32_t start, std::int32_t end, std::int32_t length, const CurveSeries& series,
                           std::int32_t& first, std::int32_t& last) {
    first = 0;
    last = 0;
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    if (count < 2 || length < 1 || start < 0)
        return;
    end = std::min(end, count);
    double ymax = -1e9;
    std::int32_t imax = 0;
    for (std::int32_t i = start; i < end; ++i) {
        if (series[static_cast<std::size_t>(i)].y > ymax) {
            ymax = series[static_cast<std::size_t>(i)].y;
            imax = i;
        }
    }
    const double threshold = ymax / 20.0;
    LiteralFloatWindow window(length);
    double best = 0.0;
    for (std::int32_t i = start; i < imax - length;) {
        if (series[static_cast<std::size_t>(i)].y < threshold) {
            ++i;
            continue;
        }
        std::int32_t fall = 0;
        if (!window.copy(series, i, fall)) {
            i = fall + 2;
            continue;
        }
        double slope = 0.0;
        if (window.fitTrimmed(slope) && slope > best) {
            first = i;
            last = i + length;
            best = slope;
        }
        ++i;
    }
}

inline void LiteralModulusWindow(std::int32_t from, std::int32_t to, std::int32_t length, const CurveSeries& series,
                       std::int32_t& first, std::int32_t& last) {
    first = 0;
    last = 0;
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    if (count < 2 || length < 1 || from < 0)
        return;
    to = std::min(to, count);
    double ymax = -1e9;
    double ymin = 1e9;
    std::int32_t imax = from;
    std::int32_t imin = from;
    for (std::int32_t i = from; i < to; ++i) {
        const double y = series[static_cast<std::size_t>(i)].y;
        if (y > ymax) {
            ymax = y;
            imax = i;
        }
        if (y < ymin) {
            ymin = y;
            imin = i;
        }
    }
    if (from >= to)
        return;

    // The first points past each fifth of the rise split it into five stretches.
    const double step = (ymax - ymin) / 5.0;
    std::int32_t marks[6] = {imin, imin, imin, imin, imin, imax};
    bool found[5] = {true, false, false, false, false};
    for (std::int32_t i = imin; i < imax; ++i)
        for (std::int32_t k = 1; k <= 4; ++k)
            if (!found[k] && series[static_cast<std::size_t>(i)].y > ymin + k * step) {
                marks[k] = i;
                found[k] = true;
            }
    std::int32_t lo = marks[0];
    std::int32_t hi = marks[1];
    double steepest = LiteralChordSlope(series, lo, hi);
    for (std::int32_t k = 1; k < 5; ++k) {
        const double slope = LiteralChordSlope(series, marks[k], marks[k + 1]);
        if (slope > steepest) {
            steepest = slope;
            lo = marks[k];
            hi = marks[k + 1];
        }
    }

    LiteralFloatWindow window(length);
    double best = 0.0;
    for (std::int32_t j = lo; j < hi - length; ++j) {
        std::int32_t fall = 0;
        if (!window.copy(series, j, fall))
            return;
        double slope = 0.0;
        if (window.fitTrimmed(slope) && slope > best) {
            first = j;
            last = j + length;
            best = slope;
        }
    }
}


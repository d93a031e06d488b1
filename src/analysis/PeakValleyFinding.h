#pragma once

#include "RunCurve.h"

#include <cstdint>

// A read-only look at a curve's y values: in sample order or reversed (the last point is index 0), and
// as they are or negated, so that one search serves peaks and valleys from either end without copying
// a run of millions of points.
class CurveView {
public:
    CurveView(const CurveSeries& series) // NOLINT: every search takes a plain series as well
        : m_points(series.data()), m_count(static_cast<std::int32_t>(series.size())) {}

    std::int32_t size() const { return m_count; }
    double y(std::int32_t index) const { return m_sign * m_points[m_reversed ? m_count - 1 - index : index].y; }
    CurveView reversed() const {
        CurveView view = *this;
        view.m_reversed = !m_reversed;
        return view;
    }
    CurveView negated() const {
        CurveView view = *this;
        view.m_sign = -m_sign;
        return view;
    }

private:
    const SeriesPoint* m_points;
    std::int32_t m_count;
    bool m_reversed = false;
    double m_sign = 1.0;
};

// Largest y minus smallest y; 0 for an empty curve.
double YRange(const CurveView& points);

// The next peak from `position` on that rises and then falls by more than `threshold`. On true `peak` is
// the first point of the top and `position` the last point of the rise, from the preceding minimum, still
// at least `threshold` below it. A threshold of 0 never finds one.
bool FindNextPeak(const CurveView& points, double threshold, std::int32_t& position, std::int32_t& peak);
// The mirror image: a fall and then a rise by more than `threshold`.
bool FindNextValley(const CurveView& points, double threshold, std::int32_t& position, std::int32_t& valley);

// Peaks from the first point on at `sensitivity` percent of the y range, up to the first one whose
// following valley lies beyond `last`: with `last` at a peak, that peak's number from 1.
std::int32_t CountPeaks(const CurveView& points, std::int32_t last, double sensitivity);
std::int32_t CountValleys(const CurveView& points, std::int32_t last, double sensitivity);

// The sensitivity in percent that keeps the peak near `start` with a margin over `noise`: three quarters
// of the shallower of the two drops that frame it. 100, the outputs untouched, when none can be proposed.
// `left` and `right` get the first points on either side below the proposed level.
double SuggestPeakSensitivity(const CurveView& points, std::int32_t start, double noise, std::int32_t& left,
                              std::int32_t& right, std::int32_t& peak);
double SuggestValleySensitivity(const CurveView& points, std::int32_t start, double noise, std::int32_t& left,
                                std::int32_t& right, std::int32_t& valley);

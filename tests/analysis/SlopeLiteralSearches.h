/*
 * Slides a window of fixed length along a curve and keeps the one with the steepest line fit,
 * either before the peak or within the steepest fifth of the load range. For each start,
 * LiteralCopy takes the points and rejects three falls in a row, then LiteralTrimmedFit fits them
 * through LiteralOrthogonal. The winner is given as its first point and one past its last, both 0
 * when none wins. Callers must keep the indexes inside the series.
 */
#pragma once

#include "RunCurve.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The two window searches of the slope results written out plainly, every window copied as floats and
// fitted with a trimmed fit of their own that refits all its points every round: the reference of the
// fast searches. Nothing here calls the fits or searches under test.

struct LiteralFit {
    bool fitted = false;
    double slope = 0.0;
    double meanX = 0.0;
    double meanY = 0.0;
};

// The orthogonal line a*x + b*y + c = 0 of the first `count` points.
inline bool LiteralOrthogonal(std::size_t count, const std::vector<float>& x, const std::vector<float>& y, double& a,
                              double& b, double& c, double& meanX, double& meanY) {
    if (count <= 1)
        return false;
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    const double mx = sumX / static_cast<double>(count);
    const double my = sumY / static_cast<double>(count);
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    const double trace = sxx + syy;
    const double discriminant = trace * trace - 4.0 * (sxx * syy - sxy * sxy);
    if (discriminant < 0.0)
        return false;
    // Eigenvalues of the scatter matrix; the line's normal (a, b) is the unit eigenvector of the
    // smaller one. Points (0, 1) and (1, 4) give sxx 0.5, syy 4.5 and sxy 1.5, so l2 = 0 and the
    // normal lies along (1.5, -0.5), a slope of 3.
    const double l1 = (trace + std::sqrt(discriminant)) / 2.0;
    const double l2 = (trace - std::sqrt(discriminant)) / 2.0;
    const double u1x = sxy, u1y = l1 - sxx;
    const double u2x = sxy, u2y = l2 - sxx;
    const double n1 = std::sqrt(u1x * u1x + u1y * u1y);
    const double n2 = std::sqrt(u2x * u2x + u2y * u2y);
    // When sxy is 0 one eigenvalue equals sxx and its vector vanishes, so exactly level or upright
    // points get no line. The outputs are still untouched here.
    if (n1 < 1e-12 || n2 < 1e-12)
        return false;
    a = u1x / n1;
    b = u1y / n1;
    if (std::fabs(l1) > std::fabs(l2)) {
        a = u2x / n2;
        b = u2y / n2;
    }
    c = -(a * mx) - b * my;
    meanX = mx;
    meanY = my;
    return true;
}

// Fit, then count/10 times drop the farthest point (the first of equal ones) and refit. The points are
// dropped from the arrays given.
inline LiteralFit LiteralTrimmedFit(std::vector<float>& x, std::vector<float>& y) {
    LiteralFit fit;
    std::size_t count = x.size();
    double a = 0.0, b = 0.0, c = 0.0;
    if (!LiteralOrthogonal(count, x, y, a, b, c, fit.meanX, fit.meanY))
        return fit;
    // Fixed before any point is dropped: 19 points lose 1, 100 lose 10, fewer than 10 lose none.
    const std::size_t rounds = count / 10;
    for (std::size_t round = 0; round < rounds; ++round) {
        std::size_t farthest = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (std::fabs(a * x[i] + b * y[i] + c) > std::fabs(a * x[farthest] + b * y[farthest] + c))
                farthest = i;
        x.erase(x.begin() + static_cast<std::ptrdiff_t>(farthest));
        y.erase(y.begin() + static_cast<std::ptrdiff_t>(farthest));
        --count;
        // A failed refit leaves fitted false and keeps the means of the fit before.
        if (!LiteralOrthogonal(count, x, y, a, b, c, fit.meanX, fit.meanY))
            return fit;
    }
    fit.fitted = true;
    // A line this close to upright has no usable quotient, so 1e12 stands for its slope, signed by
    // a.
    fit.slope = std::fabs(b) < 1e-12 ? (a < 0.0 ? -1e12 : 1e12) : -a / b;
    return fit;
}

// The `length` points from `first` as floats; false at the third fall running, its index in `fall`.
inline bool LiteralCopy(const CurveSeries& series, std::int32_t first, std::int32_t length, std::vector<float>& x,
                        std::vector<float>& y, std::int32_t& fall) {
    x.clear();
    y.clear();
    std::int32_t falls = 0;
    for (std::int32_t k = 0; k < length; ++k) {
        x.push_back(static_cast<float>(series[static_cast<std::size_t>(first + k)].x));
        y.push_back(static_cast<float>(series[static_cast<std::size_t>(first + k)].y));
        if (k == 0)
            continue;
        // Compares the float copies, so a fall too small for a float does not count; an equal or
        // higher point starts the count again.
        falls = y[static_cast<std::size_t>(k)] < y[static_cast<std::size_t>(k - 1)] ? falls + 1 : 0;
        if (falls == 3) {
            fall = first + k;
            return false;
        }
    }
    return true;
}

// Fits one given window without the check for falls. The arrays are built anew because the trimmed
// fit erases from them.
inline LiteralFit LiteralWindowFit(const CurveSeries& series, std::int32_t first, std::int32_t length) {
    std::vector<float> x, y;
    for (std::int32_t k = 0; k < length; ++k) {
        x.push_back(static_cast<float>(series[static_cast<std::size_t>(first + k)].x));
        y.push_back(static_cast<float>(series[static_cast<std::size_t>(first + k)].y));
    }
    return LiteralTrimmedFit(x, y);
}

inline void LiteralSteepestFitWindow(std::int32_t start, std::int32_t end, std::int32_t length,
                                     const CurveSeries& series, std::int32_t& first, std::int32_t& last) {
    first = 0;
    last = 0;
    if (series.size() < 2)
        return;
    double ymax = -1e9;
    std::int32_t imax = 0;
    for (std::int32_t i = start; i < end; ++i)
        if (series[static_cast<std::size_t>(i)].y > ymax) {
            ymax = series[static_cast<std::size_t>(i)].y;
            imax = i;
        }
    // Starts below a twentieth of the peak are passed over. With a negative peak every point lies
    // below it, so no window is tried.
    const double threshold = ymax / 20.0;
    double best = 0.0;
    std::vector<float> x, y;
    // Windows end short of the peak: from start 0, a peak at 10002 and a length of 10000 leave
    // only starts 0 and 1.
    for (std::int32_t i = start; i < imax - length;) {
        if (series[static_cast<std::size_t>(i)].y < threshold) {
            ++i;
            continue;
        }
        std::int32_t fall = 0;
        if (!LiteralCopy(series, i, length, x, y, fall)) {
            // Goes on two past the third fall, beyond every start whose window would hold these
            // falls: falls at 5, 6 and 7 make 9 the next start.
            i = fall + 2;
            continue;
        }
        const LiteralFit fit = LiteralTrimmedFit(x, y);
        // best begins at 0 and must be beaten, so only rising fits count and the earliest of equal
        // windows stays.
        if (fit.fitted && fit.slope > best) {
            first = i;
            last = i + length;
            best = fit.slope;
        }
        ++i;
    }
}

inline void LiteralModulusWindow(std::int32_t from, std::int32_t to, std::int32_t length, const CurveSeries& series,
                                 std::int32_t& first, std::int32_t& last) {
    first = 0;
    last = 0;
    if (series.size() < 2)
        return;
    const auto y = [&](std::int32_t i) { return series[static_cast<std::size_t>(i)].y; };
    const auto x = [&](std::int32_t i) { return series[static_cast<std::size_t>(i)].x; };
    double ymax = -1e9, ymin = 1e9;
    std::int32_t imax = from, imin = from;
    for (std::int32_t i = from; i < to; ++i) {
        if (y(i) > ymax) {
            ymax = y(i);
            imax = i;
        }
        if (y(i) < ymin) {
            ymin = y(i);
            imin = i;
        }
    }
    const double step = (ymax - ymin) / 5.0;
    // Each inner end is the first point above k fifths of the range, or imin when none before the
    // peak is. For y = 3i + 1 over samples 0 to 99 the step is 59.4 and the inner ends are 20, 40,
    // 60 and 80.
    std::int32_t ends[6] = {imin, imin, imin, imin, imin, imax};
    for (std::int32_t k = 1; k <= 4; ++k)
        for (std::int32_t i = imin; i < imax; ++i)
            if (y(i) > ymin + k * step) {
                ends[k] = i;
                break;
            }
    std::int32_t lo = 0, hi = 0;
    double steepest = 0.0;
    for (std::int32_t k = 0; k < 5; ++k) {
        const std::int32_t l = ends[k], h = ends[k + 1];
        const double chord = x(h) > x(l) + 1e-9 ? (y(h) - y(l)) / (x(h) - x(l)) : 0.0;
        // The first band is taken whatever its chord, so lo and hi are set even when no band
        // rises.
        if (k == 0 || chord > steepest) {
            steepest = chord;
            lo = l;
            hi = h;
        }
    }
    double best = 0.0;
    std::vector<float> wx, wy;
    for (std::int32_t j = lo; j < hi - length; ++j) {
        std::int32_t fall = 0;
        // Three falls end the whole search here, unlike the skip in LiteralSteepestFitWindow; the
        // best window so far stands.
        if (!LiteralCopy(series, j, length, wx, wy, fall))
            return;
        const LiteralFit fit = LiteralTrimmedFit(wx, wy);
        if (fit.fitted && fit.slope > best) {
            first = j;
            last = j + length;
            best = fit.slope;
        }
    }
}

#include "PeakValleyFinding.h"

#include <algorithm>
#include <cmath>

namespace {

// The peak proposal on `points`; a valley is a peak of the negated view. `tieMovesPeak`: equal values move
// the peak on (peaks) or keep it where it is (valleys).
double SuggestSensitivity(const CurveView& points, std::int32_t start, double noise, bool tieMovesPeak,
                          std::int32_t& left, std::int32_t& right, std::int32_t& peakOut) {
    const std::int32_t n = points.size();
    if (start < 2 || start > n - 3)
        return 100.0;
    const double range = YRange(points);
    if (std::fabs(range) <= 5e-8)
        return 100.0;
    const auto movesTo = [tieMovesPeak](double value, double top) {
        return tieMovesPeak ? value >= top : value > top;
    };

    // From `from` in steps of `step`: the top moves with the curve, until the curve falls more than the
    // noise below it; -1 when the curve ends first.
    std::int32_t peak = start;
    double top = points.y(start);
    const auto fallFrom = [&](std::int32_t from, std::int32_t step) {
        for (std::int32_t i = from; i >= 0 && i < n; i += step) {
            if (movesTo(points.y(i), top)) {
                top = points.y(i);
                peak = i;
            }
            if (top - points.y(i) > noise)
                return i;
        }
        return -1;
    };
    const std::int32_t rightFall = fallFrom(start, 1);
    if (rightFall < 0 || rightFall == start)
        return 100.0;
    const std::int32_t forwardPeak = peak;
    const std::int32_t leftFall = fallFrom(forwardPeak, -1);
    if (leftFall < 0 || leftFall == forwardPeak)
        return 100.0;

    // The lowest points of the two framing valleys, each followed until the curve rises out of the noise.
    const auto valleyFrom = [&points, n, noise](std::int32_t from, std::int32_t step) {
        double low = points.y(from);
        for (std::int32_t k = from; k >= 0 && k < n; k += step) {
            if (points.y(k) <= low)
                low = points.y(k);
            else if (points.y(k) - low > noise)
                break;
        }
        return low;
    };
    const double rightValley = valleyFrom(rightFall, 1);
    const double leftValley = valleyFrom(leftFall, -1);
    const double drop = std::min(0.75 * (top - rightValley), 0.75 * (top - leftValley));
    const double result = drop / range * 100.0;

    left = peak;
    right = peak;
    const double cut = top - result * range / 100.0;
    for (std::int32_t i = peak; i < n; ++i) {
        if (points.y(i) < cut) {
            right = i;
            break;
        }
    }
    for (std::int32_t i = peak; i >= 0; --i) {
        if (points.y(i) < cut) {
            left = i;
            break;
        }
    }
    peakOut = peak;
    return result;
}

// Counts along the alternating walk; the second search moves on to the next candidate.
std::int32_t CountAlternating(const CurveView& points, std::int32_t last, double sensitivity) {
    const double threshold = sensitivity / 100.0 * YRange(points);
    std::int32_t count = 0;
    std::int32_t position = 0;
    std::int32_t peak = 0;
    if (last < 0)
        return 0;
    while (FindNextPeak(points, threshold, position, peak)) {
        ++count;
        if (!FindNextValley(points, threshold, peak, position) || position > last)
            break;
    }
    return count;
}

} // namespace

double YRange(const CurveView& points) {
    if (points.size() == 0)
        return 0.0;
    double low = points.y(0);
    double high = low;
    for (std::int32_t i = 1; i < points.size(); ++i) {
        low = std::min(low, points.y(i));
        high = std::max(high, points.y(i));
    }
    return high - low;
}

bool FindNextPeak(const CurveView& points, double threshold, std::int32_t& position, std::int32_t& peak) {
    const std::int32_t n = points.size();
    const std::int32_t from = position;
    if (from < 0 || from >= n)
        return false;

    // The rise: follow the running minimum until the curve stands more than the threshold above it.
    std::int32_t minimum = from;
    bool rose = false;
    for (std::int32_t i = from; i < n; ++i) {
        if (points.y(i) < points.y(minimum)) {
            minimum = i;
            position = i;
        }
        if (points.y(i) - points.y(minimum) > threshold) {
            rose = true;
            break;
        }
    }
    if (!rose)
        return false;

    // The top: follow the running maximum until the curve falls more than the threshold below it.
    double top = points.y(minimum);
    bool fell = false;
    for (std::int32_t j = minimum; j < n; ++j) {
        if (points.y(j) > top) {
            top = points.y(j);
            peak = j;
        }
        if (top - points.y(j) > threshold) {
            fell = true;
            break;
        }
    }
    if (!fell)
        return false;

    // The foot of the top band on the rising side.
    for (std::int32_t i = minimum; i <= peak; ++i) {
        if (top - points.y(i) < threshold)
            return true;
        position = i;
    }
    return false;
}

bool FindNextValley(const CurveView& points, double threshold, std::int32_t& position, std::int32_t& valley) {
    return FindNextPeak(points.negated(), threshold, position, valley);
}

std::int32_t CountPeaks(const CurveView& points, std::int32_t last, double sensitivity) {
    return CountAlternating(points, last, sensitivity);
}

std::int32_t CountValleys(const CurveView& points, std::int32_t last, double sensitivity) {
    return CountAlternating(points.negated(), last, sensitivity);
}

double SuggestPeakSensitivity(const CurveView& points, std::int32_t start, double noise, std::int32_t& left,
                              std::int32_t& right, std::int32_t& peak) {
    return SuggestSensitivity(points, start, noise, true, left, right, peak);
}

double SuggestValleySensitivity(const CurveView& points, std::int32_t start, double noise, std::int32_t& left,
                                std::int32_t& right, std::int32_t& valley) {
    return SuggestSensitivity(points.negated(), start, noise, false, left, right, valley);
}

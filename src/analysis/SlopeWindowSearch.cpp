#include "SlopeWindowSearch.h"

#include "LineFit.h"
#include "WideTextFormat.h"
#include "ZendalOSServices.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// The longest window the modulus fit regresses.
constexpr std::int32_t kLongestModulusWindow = 9998;
constexpr long double kLongRound = std::numeric_limits<long double>::epsilon() / 2.0L;
constexpr long double kRound = std::numeric_limits<double>::epsilon() / 2.0;
constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kHalfTurn = 1.5707963267948966192313216916397514L;
// Slopes closer than this part of the larger tie: either window may win. A window is left unfitted only
// when it cannot pass the best by a quarter of that.
constexpr double kTieWidth = 1e-9;
constexpr double kTieShare = kTieWidth / 4.0;
// Windows are bounded in blocks of this part of their length, at least two.
constexpr std::int32_t kBlockParts = 40;

// The series points as the 32-bit floats the fits take, and where the curve falls the third time running:
// a window holding such a fall is given up without being copied. Nothing is built ahead: on a noisy
// curve nearly every window holds a fall, and the search is then one pass that stops at each fall.
class FloatSeries {
public:
    explicit FloatSeries(const CurveSeries& series) : m_series(series) {}

    float x(std::int32_t i) const { return static_cast<float>(m_series[static_cast<std::size_t>(i)].x); }
    float y(std::int32_t i) const { return static_cast<float>(m_series[static_cast<std::size_t>(i)].y); }

    // The index of the third fall running in the window of `length` from `first`, counted from its
    // first point as the copy counts, or -1. `first` never goes back, so each point is looked at once.
    std::int32_t fallIn(std::int32_t first, std::int32_t length) {
        const std::int32_t from = first + 3;
        const std::int32_t end = first + length;
        // The first fall from an earlier start on, and so also the first from this one.
        if (m_fall >= from)
            return m_fall < end ? m_fall : -1;
        std::int32_t k = std::max(from, m_lookedTo);
        // The falls running into k - 1, counted from k - 3.
        std::int32_t falls = 0;
        float previous = y(k - 3);
        for (std::int32_t j = k - 2; j < k; ++j) {
            const float value = y(j);
            falls = value < previous ? falls + 1 : 0;
            previous = value;
        }
        for (; k < end; ++k) {
            const float value = y(k);
            falls = value < previous ? falls + 1 : 0;
            previous = value;
            if (falls >= 3) {
                m_fall = k;
                m_lookedTo = k + 1;
                return k;
            }
        }
        m_lookedTo = std::max(m_lookedTo, end);
        return -1;
    }

    // The windows of `length` from each of `first` fitted at once (up to kWindowsAtOnce).
    void fitTrimmed(const std::int32_t* first, std::int32_t count, std::int32_t length, TrimmedFitPoints* fits) {
        for (std::int32_t k = 0; k < count; ++k) {
            copy(first[k], length, k);
            fits[k] = {m_windowX[k].data(), m_windowY[k].data()};
        }
        FitLinesSlopeTrimmed(length, fits, count);
    }

    static constexpr std::int32_t kWindowsAtOnce = 4;

private:
    void copy(std::int32_t first, std::int32_t length, std::int32_t slot) {
        m_windowX[slot].resize(static_cast<std::size_t>(length));
        m_windowY[slot].resize(static_cast<std::size_t>(length));
        for (std::int32_t k = 0; k < length; ++k) {
            m_windowX[slot][static_cast<std::size_t>(k)] = x(first + k);
            m_windowY[slot][static_cast<std::size_t>(k)] = y(first + k);
        }
    }

    const CurveSeries& m_series;
    // The last third fall found, and how far the points were looked at for falls.
    std::int32_t m_fall = -1;
    std::int32_t m_lookedTo = 0;
    std::vector<float> m_windowX[kWindowsAtOnce];
    std::vector<float> m_windowY[kWindowsAtOnce];
};

// Where every x (and every y) of the searched points is a whole multiple of one power of two, no more
// than 2^31 of it, the sums of a window in those units are whole numbers and are kept exactly: they give
// the window's determinant Sxx Syy - Sxy² without rounding, so that a window on an exact line bounds its
// trimmed slopes to the fit's own rounding, and windows that tie exactly are left unfitted.
struct PointGrid {
    bool exact = false;
    int exponentX = 0;
    int exponentY = 0;
    // Grid steps to a unit of value.
    long double unitsX = 1.0L;
    long double unitsY = 1.0L;
};

// The exponent of the grid of the values, or false where there is none.
bool GridExponent(const FloatSeries& points, bool ofX, std::int32_t from, std::int32_t to, int& exponent) {
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (std::int32_t i = from; i < to; ++i) {
        const float value = ofX ? points.x(i) : points.y(i);
        if (!std::isfinite(value))
            return false;
        if (value == 0.0f)
            continue;
        int power = 0;
        const float fraction = std::frexp(value, &power);
        const auto digits = static_cast<std::uint32_t>(std::fabs(std::ldexp(fraction, 24)));
        lowest = std::min(lowest, power - 24 + __builtin_ctz(digits));
        highest = std::max(highest, power);
    }
    exponent = lowest == std::numeric_limits<int>::max() ? 0 : lowest;
    return lowest == std::numeric_limits<int>::max() || highest - lowest <= 31;
}

PointGrid GridOf(const FloatSeries& points, std::int32_t from, std::int32_t to) {
    PointGrid grid;
    grid.exact = to - from < (1 << 30) && GridExponent(points, true, from, to, grid.exponentX) &&
                 GridExponent(points, false, from, to, grid.exponentY);
    grid.unitsX = std::ldexp(1.0L, -grid.exponentX);
    grid.unitsY = std::ldexp(1.0L, -grid.exponentY);
    return grid;
}

// a * b - c * c of whole numbers, a and b not negative and a * b >= c * c, rounded once.
long double ExactDeterminant(__int128 a, __int128 b, __int128 c) {
    using Wide = unsigned __int128;
    struct Pair {
        Wide high;
        Wide low;
    };
    const auto multiply = [](Wide left, Wide right) {
        const Wide l0 = static_cast<std::uint64_t>(left), l1 = left >> 64;
        const Wide r0 = static_cast<std::uint64_t>(right), r1 = right >> 64;
        const Wide p00 = l0 * r0, p01 = l0 * r1, p10 = l1 * r0, p11 = l1 * r1;
        const Wide middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
        return Pair{p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (middle << 64) | static_cast<std::uint64_t>(p00)};
    };
    const Wide magnitude = c < 0 ? static_cast<Wide>(-c) : static_cast<Wide>(c);
    const Pair product = multiply(static_cast<Wide>(a), static_cast<Wide>(b));
    const Pair square = multiply(magnitude, magnitude);
    const Wide low = product.low - square.low;
    const Wide high = product.high - square.high - (product.low < square.low ? 1 : 0);
    return std::ldexp(static_cast<long double>(high), 128) + static_cast<long double>(low);
}

// The sums of a window slid along the series, about a point of the window, with what bounds their
// rounding: every term added or taken off counts with its size. They restart on the window every few
// window lengths, so the bound stays that of a few windows.
class SlidingMoments {
public:
    // Bounds the fits that drop `dropped` of the `length` points.
    SlidingMoments(const FloatSeries& points, std::int32_t length, std::int32_t dropped, const PointGrid& grid)
        : m_points(points), m_length(length), m_dropped(dropped), m_grid(grid) {}

    // Moves the window to start at `first`, which never lies before the last start.
    void moveTo(std::int32_t first) {
        if (m_operations > 4 * static_cast<std::int64_t>(m_length) || first >= m_first + m_length || m_first < 0) {
            restart(first);
            return;
        }
        for (; m_first < first; ++m_first) {
            take(m_first, -1.0L);
            take(m_first + m_length, 1.0L);
            m_extremes.slide(m_points, m_first + 1, m_length);
        }
    }

    // Bounds every trimmed fit of the window above (see SlopeWindowSearch.h); infinite where it cannot.
    long double slopeBound() const;

private:
    struct Sums {
        long double x = 0.0L, y = 0.0L, xx = 0.0L, yy = 0.0L, xy = 0.0L;
    };
    // The same in grid units, without rounding.
    struct WholeSums {
        __int128 x = 0, y = 0, xx = 0, yy = 0, xy = 0;
    };
    // The smallest and largest x and y of the window, by index queues.
    struct Extremes {
        std::vector<std::int32_t> queue[4];
        std::size_t head[4] = {0, 0, 0, 0};
        void clear() {
            for (std::int32_t q = 0; q < 4; ++q) {
                queue[q].clear();
                head[q] = 0;
            }
        }
        static float value(const FloatSeries& points, std::int32_t q, std::int32_t i) {
            return q < 2 ? points.x(i) : points.y(i);
        }
        void add(const FloatSeries& points, std::int32_t i) {
            for (std::int32_t q = 0; q < 4; ++q) {
                const float v = value(points, q, i);
                std::vector<std::int32_t>& list = queue[q];
                // Queues 0 and 2 keep the largest at their head, 1 and 3 the smallest.
                while (list.size() > head[q] && (q % 2 == 0 ? !(value(points, q, list.back()) > v)
                                                            : !(value(points, q, list.back()) < v)))
                    list.pop_back();
                list.push_back(i);
            }
        }
        void slide(const FloatSeries& points, std::int32_t first, std::int32_t length) {
            add(points, first + length - 1);
            for (std::int32_t q = 0; q < 4; ++q)
                while (queue[q][head[q]] < first)
                    ++head[q];
        }
        float at(const FloatSeries& points, std::int32_t q) const { return value(points, q, queue[q][head[q]]); }
    };

    void restart(std::int32_t first) {
        m_first = first;
        m_originX = m_points.x(first);
        m_originY = m_points.y(first);
        m_sums = Sums{};
        m_sizes = Sums{};
        m_whole = WholeSums{};
        m_operations = 0;
        m_extremes.clear();
        for (std::int32_t i = first; i < first + m_length; ++i) {
            take(i, 1.0L);
            m_extremes.add(m_points, i);
        }
    }

    void take(std::int32_t i, long double sign) {
        const long double dx = static_cast<long double>(m_points.x(i)) - m_originX;
        const long double dy = static_cast<long double>(m_points.y(i)) - m_originY;
        m_sums.x += sign * dx;
        m_sums.y += sign * dy;
        m_sums.xx += sign * dx * dx;
        m_sums.yy += sign * dy * dy;
        m_sums.xy += sign * dx * dy;
        m_sizes.x += std::fabs(dx);
        m_sizes.y += std::fabs(dy);
        m_sizes.xx += dx * dx;
        m_sizes.yy += dy * dy;
        m_sizes.xy += std::fabs(dx * dy);
        ++m_operations;
        if (!m_grid.exact)
            return;
        // Scaling by a power of two is exact.
        const auto x = static_cast<std::int64_t>(static_cast<long double>(m_points.x(i)) * m_grid.unitsX);
        const auto y = static_cast<std::int64_t>(static_cast<long double>(m_points.y(i)) * m_grid.unitsY);
        const __int128 whole = sign < 0.0L ? -1 : 1;
        m_whole.x += whole * x;
        m_whole.y += whole * y;
        m_whole.xx += whole * (static_cast<__int128>(x) * x);
        m_whole.yy += whole * (static_cast<__int128>(y) * y);
        m_whole.xy += whole * (static_cast<__int128>(x) * y);
    }

    // The residual of the window about the axis at `angle`, bounded from the exact sums; sets the
    // centred sums and their errors from them.
    long double exactResidual(long double& sxx, long double& syy, long double& sxy, long double& fxx,
                              long double& fyy, long double& fxy) const;

    const FloatSeries& m_points;
    std::int32_t m_length;
    std::int32_t m_dropped;
    std::int32_t m_first = -1;
    long double m_originX = 0.0L;
    long double m_originY = 0.0L;
    PointGrid m_grid;
    Sums m_sums;
    Sums m_sizes;
    WholeSums m_whole;
    std::int64_t m_operations = 0;
    Extremes m_extremes;
};

// Let S be the points a trimmed fit keeps, any m = L - L/10 of the window's L points, and (u, v) the
// window's own axis and normal. The spread of S along u is at least the window's less the k = L/10
// points of largest |t| = |u.(p - mean)|: T >= Tw - k M (1 + k/m), M the largest t². The sum of squares
// of S along v about its own mean is at most the window's R. With the eigenvalues l1 >= l2 of S and the
// angle D between v and the normal of S, that sum is l2 + (l1 - l2) sin²D, and l1 - l2 >= T - 2R; so
// sin²D <= R / (T - 2R). The fit's own rounding moves its normal by at most its moment error over its
// eigen gap (a moment error over the gap, the arithmetic's over the candidate's length), doubled. Every sum enters with its rounding bound.
long double SlidingMoments::slopeBound() const {
    const long double n = m_length;
    const long double sumError = (m_operations + 8) * 4.0L * kLongRound * (1.0L + 1e-6L);
    const Sums& s = m_sums;
    const long double ex = sumError * m_sizes.x;
    const long double ey = sumError * m_sizes.y;
    const long double exx = sumError * m_sizes.xx;
    const long double eyy = sumError * m_sizes.yy;
    const long double exy = sumError * m_sizes.xy;
    long double sxx = s.xx - s.x * s.x / n;
    long double syy = s.yy - s.y * s.y / n;
    long double sxy = s.xy - s.x * s.y / n;
    long double fxx = exx + (2.0L * std::fabs(s.x) * ex + ex * ex) / n + 8.0L * kLongRound * (std::fabs(s.xx) + s.x * s.x / n);
    long double fyy = eyy + (2.0L * std::fabs(s.y) * ey + ey * ey) / n + 8.0L * kLongRound * (std::fabs(s.yy) + s.y * s.y / n);
    long double fxy = exy + (std::fabs(s.x) * ey + std::fabs(s.y) * ex + ex * ey) / n +
                      8.0L * kLongRound * (std::fabs(s.xy) + std::fabs(s.x * s.y) / n);
    const long double exact = m_grid.exact ? exactResidual(sxx, syy, sxy, fxx, fyy, fxy) : kInfinity;
    if (!std::isfinite(sxx + syy + sxy + fxx + fyy + fxy))
        return kInfinity;

    const long double angle = 0.5L * std::atan2(2.0L * sxy, sxx - syy);
    const long double c = std::cos(angle);
    const long double z = std::sin(angle);
    // Cancellation in the two forms is bounded by the sizes of their terms.
    const long double crossError = 2.0L * std::fabs(c * z) * fxy + 16.0L * kLongRound * std::fabs(c * z * sxy);
    const long double residualError = z * z * fxx + c * c * fyy + crossError +
                                      8.0L * kLongRound * (z * z * std::fabs(sxx) + c * c * std::fabs(syy));
    const long double alongError = c * c * fxx + z * z * fyy + crossError +
                                   8.0L * kLongRound * (c * c * std::fabs(sxx) + z * z * std::fabs(syy));
    const long double residual =
        std::min(std::max(z * z * sxx - 2.0L * c * z * sxy + c * c * syy, 0.0L) + residualError, exact);
    const long double along = c * c * sxx + 2.0L * c * z * sxy + z * z * syy - alongError;

    const long double meanX = s.x / n;
    const long double meanY = s.y / n;
    const long double maxX = m_extremes.at(m_points, 0) - m_originX;
    const long double minX = m_extremes.at(m_points, 1) - m_originX;
    const long double maxY = m_extremes.at(m_points, 2) - m_originY;
    const long double minY = m_extremes.at(m_points, 3) - m_originY;
    const long double slack = 1e-12L * (std::fabs(maxX) + std::fabs(minX) + std::fabs(maxY) + std::fabs(minY)) +
                              (ex + ey) / n;
    const long double reach = std::fabs(c) * std::max(maxX - meanX, meanX - minX) +
                              std::fabs(z) * std::max(maxY - meanY, meanY - minY) + slack;
    const long double dropped = m_dropped;
    const long double kept = n - dropped;
    const long double spread = (along - dropped * reach * reach * (1.0L + dropped / kept)) * (1.0L - 1e-9L);
    const long double gap = spread - 2.0L * residual * (1.0L + 1e-9L);
    if (!(gap > 0.0L) || !(residual * (1.0L + 1e-9L) < gap))
        return kInfinity;
    const long double tilt = std::asin(std::sqrt(residual * (1.0L + 1e-9L) / gap)) * (1.0L + 1e-9L) + 1e-17L;

    // The fit's moments in double about its rounded centroid: the centroid's error e enters squared
    // (the centred terms sum to zero), the terms and their sums by their count.
    const long double sizeX = std::max(std::fabs(static_cast<long double>(m_extremes.at(m_points, 0))),
                                       std::fabs(static_cast<long double>(m_extremes.at(m_points, 1))));
    const long double sizeY = std::max(std::fabs(static_cast<long double>(m_extremes.at(m_points, 2))),
                                       std::fabs(static_cast<long double>(m_extremes.at(m_points, 3))));
    const long double trace = sxx + syy + fxx + fyy;
    const long double centroidError = 2.0L * (kept + 4.0L) * kRound * (sizeX + sizeY);
    const long double momentError = 2.0L * (kept + 8.0L) * kRound * trace + 2.0L * kept * centroidError * centroidError;
    // The eigen arithmetic's own rounding, through the discriminant's root and the candidate vector; the
    // moments' error moves the exact eigenvector by no more than itself over the gap.
    const long double arithmeticError = 4.0L * kRound * trace * trace / gap + 4.0L * kRound * trace;
    if (!(gap > 1e3L * (arithmeticError + momentError)))
        return kInfinity;
    constexpr long double kWidest = 1e-6L;
    const long double high = angle + tilt + kWidest;
    const long double low = angle - tilt - kWidest;
    if (!(high < kHalfTurn - 1e-9L) || !(low > -kHalfTurn + 1e-9L))
        return kInfinity;
    const long double steepest = std::max(std::fabs(std::tan(high)), std::fabs(std::tan(low)));
    // The normal's component the slope divides by is at least the gap over sqrt(1 + slope²).
    const long double turn =
        (4.0L * momentError + 4.0L * arithmeticError * std::sqrt(1.0L + steepest * steepest)) / gap + 1e-17L;
    if (!(turn < kWidest))
        return kInfinity;
    const long double top = angle + tilt + turn;
    const long double bound = std::tan(top);
    if (!(bound < 1e11L))
        return kInfinity;
    // The tangent's own rounding, through its slope 1 + tan² near the vertical.
    const long double tangentError = 16.0L * kLongRound * ((std::fabs(top) + 1.0L) * (1.0L + bound * bound) + std::fabs(bound));
    return bound + tangentError + 1e-13L * std::fabs(bound) + 1e-300L;
}

// The residual about the axis the bound takes, l2 + (l1 - l2) sin²d for the axis off the exact one by
// d: l2 is the determinant over l1, at least half the trace; d comes from the centred sums' one rounding
// each on the way to the angle, and that of the angle, its cosine and its sine.
long double SlidingMoments::exactResidual(long double& sxx, long double& syy, long double& sxy, long double& fxx,
                                          long double& fyy, long double& fxy) const {
    const __int128 n = m_length;
    const WholeSums& w = m_whole;
    const __int128 a = n * w.xx - w.x * w.x;
    const __int128 b = n * w.yy - w.y * w.y;
    const __int128 c = n * w.xy - w.x * w.y;
    const long double count = m_length;
    const long double scaleX = std::ldexp(1.0L, m_grid.exponentX);
    const long double scaleY = std::ldexp(1.0L, m_grid.exponentY);
    sxx = static_cast<long double>(a) / count * scaleX * scaleX;
    syy = static_cast<long double>(b) / count * scaleY * scaleY;
    sxy = static_cast<long double>(c) / count * scaleX * scaleY;
    fxx = 4.0L * kLongRound * std::fabs(sxx);
    fyy = 4.0L * kLongRound * std::fabs(syy);
    fxy = 4.0L * kLongRound * std::fabs(sxy);
    const long double trace = sxx + syy;
    const long double eigenGap = std::sqrt((sxx - syy) * (sxx - syy) + 4.0L * sxy * sxy);
    if (!(trace > 0.0L) || !(eigenGap > 0.0L))
        return kInfinity;
    const long double determinant =
        ExactDeterminant(a, b, c) / (count * count) * (scaleX * scaleX) * (scaleY * scaleY) * (1.0L + 16.0L * kLongRound);
    const long double off = 8.0L * kLongRound * (std::fabs(sxx) + std::fabs(syy) + 2.0L * std::fabs(sxy)) / eigenGap +
                            16.0L * kLongRound;
    return (determinant / (0.5L * trace) + trace * off * off) * (1.0L + 1e-12L);
}

// The windows a search would fit, each with the bound on its trimmed slope.
struct Candidate {
    long double bound;
    std::int32_t first;
};

// The window of largest trimmed slope, above zero, the earliest of those fitted on a tie, fitting the
// windows from the largest bound down and stopping at the first bound that cannot pass the best slope
// found by a quarter of the tie width: no window left can beat it by more. `best` and `winner` (-1 for
// none) come in as found so far and go out as found. False, nothing more fitted, where more windows than
// `fitsLeft` stay open after the first fit (nearly all of them are then fitted); `fitsLeft` counts them
// down.
bool SteepestCandidate(FloatSeries& points, std::vector<Candidate>& candidates, std::int32_t length, double& best,
                       std::int32_t& winner, std::int64_t& fitsLeft) {
    // The best is the largest slope, the earliest on ties, whatever order the windows come in.
    const auto take = [&](std::int32_t start, double slope) {
        if (slope > best || (winner >= 0 && slope == best && start < winner)) {
            best = slope;
            winner = start;
        }
    };
    // Fits the windows together and takes their slopes.
    const auto tryWindows = [&](const Candidate* candidates, std::int32_t count) {
        std::int32_t starts[FloatSeries::kWindowsAtOnce];
        TrimmedFitPoints fits[FloatSeries::kWindowsAtOnce];
        for (std::int32_t k = 0; k < count; ++k)
            starts[k] = candidates[k].first;
        points.fitTrimmed(starts, count, length, fits);
        for (std::int32_t k = 0; k < count; ++k)
            if (fits[k].fitted)
                take(starts[k], fits[k].slope);
    };
    const auto byBound = [](const Candidate& left, const Candidate& right) {
        return left.bound > right.bound || (left.bound == right.bound && left.first < right.first);
    };
    // A window whose bound does not pass the best by a share of the tie width cannot win by more than
    // that share: either window may then be taken, so it is not fitted.
    const auto open = [&](const Candidate& candidate) {
        return !(candidate.bound <= (winner >= 0 ? best * (1.0 + kTieShare) : best));
    };
    // The largest bound first, so that most windows fall below the best at once.
    if (candidates.empty())
        return true;
    const auto top = std::min_element(candidates.begin(), candidates.end(), byBound);
    if (!open(*top))
        return true;
    tryWindows(&*top, 1);
    const Candidate fitted = *top;
    std::vector<Candidate> remaining;
    for (const Candidate& candidate : candidates)
        if (open(candidate) && candidate.first != fitted.first)
            remaining.push_back(candidate);
    if (static_cast<std::int64_t>(remaining.size()) > fitsLeft)
        return false;
    fitsLeft -= static_cast<std::int64_t>(remaining.size());
    std::sort(remaining.begin(), remaining.end(), byBound);
    // A few at a time, which the fit takes side by side; those that cannot pass the best are left out.
    for (std::size_t k = 0; k < remaining.size() && open(remaining[k]);) {
        std::int32_t count = 1;
        while (count < FloatSeries::kWindowsAtOnce && k + static_cast<std::size_t>(count) < remaining.size() &&
               open(remaining[k + static_cast<std::size_t>(count)]))
            ++count;
        tryWindows(&remaining[k], count);
        k += static_cast<std::size_t>(count);
    }
    return true;
}

// The window of largest trimmed slope among the windows of `length` from `visits` (in increasing order),
// all of whose points lie before `end`. A block of windows from b to b + reach is bounded first as one:
// each of their trimmed fits keeps length - length/10 of the length + reach points from b, so the bound
// of the fits that drop length/10 + reach of those holds for all. The block of largest bound is searched
// first; a block whose bound cannot pass the best found by the tie share is left without its windows'
// bounds, the others give their windows as candidates. False, `first` and `last` untouched, where more
// than `fitsLeft` windows would be fitted.
bool SteepestVisit(FloatSeries& points, const std::vector<std::int32_t>& visits, std::int32_t length,
                   std::int32_t end, const PointGrid& grid, std::int64_t fitsLeft, std::int32_t& first,
                   std::int32_t& last) {
    double best = 0.0;
    std::int32_t winner = -1;
    const std::int32_t dropped = length / 10;
    std::vector<Candidate> candidates;
    const auto bound = [&](SlidingMoments& moments, std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            moments.moveTo(visits[k]);
            candidates.push_back({moments.slopeBound(), visits[k]});
        }
    };
    SlidingMoments moments(points, length, dropped, grid);
    const std::int32_t reach = length / kBlockParts;
    if (visits.empty())
        return true;
    if (reach < 2) {
        bound(moments, 0, visits.size());
        if (!SteepestCandidate(points, candidates, length, best, winner, fitsLeft))
            return false;
    } else {
        struct Block {
            std::size_t from;
            std::size_t to;
            long double bound;
        };
        std::vector<Block> blocks;
        SlidingMoments together(points, length + reach, dropped + reach, grid);
        for (std::size_t k = 0; k < visits.size();) {
            const std::int32_t start = visits[k];
            std::size_t next = k;
            while (next < visits.size() && visits[next] <= start + reach)
                ++next;
            long double blockBound = kInfinity;
            if (start + reach + length <= end) {
                together.moveTo(start);
                blockBound = together.slopeBound();
            }
            blocks.push_back({k, next, blockBound});
            k = next;
        }
        std::size_t top = 0;
        for (std::size_t b = 1; b < blocks.size(); ++b)
            if (blocks[b].bound > blocks[top].bound)
                top = b;
        {
            SlidingMoments topMoments(points, length, dropped, grid);
            bound(topMoments, blocks[top].from, blocks[top].to);
            if (!SteepestCandidate(points, candidates, length, best, winner, fitsLeft))
                return false;
            candidates.clear();
        }
        for (std::size_t b = 0; b < blocks.size(); ++b)
            if (b != top && !(blocks[b].bound <= (winner >= 0 ? best * (1.0 + kTieShare) : best)))
                bound(moments, blocks[b].from, blocks[b].to);
        if (!SteepestCandidate(points, candidates, length, best, winner, fitsLeft))
            return false;
    }
    if (winner >= 0) {
        first = winner;
        last = winner + length;
    }
    return true;
}

// Past this much work (windows searched times their length) a run is searched by rank instead of by
// the exact search; below it the exact search takes under about 5 ms (bench/SlopeWindowBench.cpp).
constexpr std::int64_t kExactSearchWork = 200000;
std::int64_t g_exactSearchWork = kExactSearchWork;
// Windows up to this length keep the exact search at any work, unless it would fit more windows than
// the ranked search's rounds cost: that search trims each of them about its own line in rounds, which
// costs 3 to 8 times the exact search's bounds and fits on tensile runs of 3,000 to 6,400 samples; past it
// the ranked search is 3 to 25 times the cheaper (same bench). A point of a round costs about as much as
// kRoundInFitSteps of the about length squared steps of a trimmed fit (20 ns and 1.2 ns).
constexpr std::int32_t kExactSearchLength = 256;
std::int32_t g_exactSearchLength = kExactSearchLength;
constexpr double kRoundInFitSteps = 16.0;

// Windows ranked by the tree over the block's ranks have their approximate trimmed slope taken one in
// length / kEvaluatedParts, the others reached by the exact fits' climb.
constexpr std::int32_t kEvaluatedParts = 256;
// Windows up to this length are ranked in blocks of an eighth of their length, longer ones of their length.
constexpr std::int32_t kShortBlockLength = 512;
// Windows up to kShortOwnLineLength are trimmed about their own line instead, in up to kOwnLineRounds
// rounds, one in length / kOwnLineParts; so are those up to kOwnLineLength where the line handed on
// from the block before drops other points than the trimmed fit (by up to a tenth of the slope on load
// plateaus). Past it (runs of about 30,000 samples) the rounds would cost more than the whole search.
constexpr std::int32_t kShortOwnLineLength = kExactSearchLength;
constexpr std::int32_t kOwnLineLength = 1200;
// The windows that check the line handed on, and how far its slopes may differ from theirs.
constexpr std::size_t kSampledWindows = 32;
constexpr double kTrustedShortfall = 1e-4;
constexpr double kContending = 1e-2;
constexpr std::size_t kOwnLineRounds = 12;
constexpr std::int32_t kOwnLineParts = 96;
// The rounds of the reference line a block starts from where none is handed on.
constexpr std::size_t kReferenceRounds = 4;
// The work of the exact fits of a ranked search (their lengths squared, about 2 ns each), at most
// kMostFits of them, and how near the best exact slope a rival's approximate slope comes to be fitted too.
constexpr double kFitWork = 4e6;
constexpr double kMostFits = 96;
constexpr double kRivalShare = 3e-3;
// Rivals past the leaders: those whose approximate slope, raised by the largest part by which the
// approximation fell short of the exact slope on the windows fitted so far, can still pass the best
// by kRivalMargin; their fits have a work of their own, at most kMostRivals of them.
constexpr double kRivalMargin = 1e-5;
constexpr double kShortfallFactor = 3.0;
constexpr double kRivalWork = 1e8;
constexpr double kMostRivals = 400;

// The slope of the main axis of centred second moments, steep lines given as 1e12 as the fits give them.
double AxisSlope(double sxx, double syy, double sxy, double& directionX, double& directionY) {
    const double d = syy - sxx;
    const double root = std::hypot(d, 2.0 * sxy);
    if (d >= 0.0) {
        directionX = 2.0 * sxy;
        directionY = d + root;
    } else {
        directionX = root - d;
        directionY = 2.0 * sxy;
    }
    const double size = std::hypot(directionX, directionY);
    if (!(size > 0.0)) {
        directionX = 1.0;
        directionY = 0.0;
        return 0.0;
    }
    directionX /= size;
    directionY /= size;
    if (std::fabs(directionX) < 1e-12)
        return directionY * directionX < 0.0 ? -1e12 : 1e12;
    return directionY / directionX;
}

// One window in this many has its approximate slope taken: the trimming about a window's own line costs
// its rounds times its length, the tree a few steps.
std::int32_t EvaluatedEvery(std::int32_t length, bool ownLine) {
    return std::max(1, ownLine ? length / kOwnLineParts : length / kEvaluatedParts);
}

// Sorts the values by their upper 32 bits, keeping the order of equal ones: two passes of 16 bits, or a
// merge sort for a few thousand values, below the cost of the passes' counts.
void SortByHighHalf(std::vector<std::uint64_t>& values, std::vector<std::uint64_t>& spare,
                    std::vector<std::size_t>& starts) {
    if (values.size() < 4096) {
        std::stable_sort(values.begin(), values.end(),
                         [](std::uint64_t left, std::uint64_t right) { return (left >> 32) < (right >> 32); });
        return;
    }
    spare.resize(values.size());
    for (const int shift : {32, 48}) {
        starts.assign(65537, 0);
        for (const std::uint64_t value : values)
            ++starts[((value >> shift) & 0xffffu) + 1];
        for (std::size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        for (const std::uint64_t value : values)
            spare[starts[(value >> shift) & 0xffffu]++] = value;
        values.swap(spare);
    }
}

// Approximate trimmed slopes of windows slid along the series. The points a block of window starts
// covers are ranked once by their distance from a reference line, the previous block's fitted line;
// a tree over those ranks holds the window's moments, so the tenth of points farthest from that line is
// taken off any window in a few steps. Where the line hardly turns inside a block, which holds wherever
// windows compete for the steepest, this drops the points the trimmed fit drops.
class TrimmedRanker {
public:
    TrimmedRanker(const FloatSeries& points, std::int32_t length) : m_points(points), m_length(length) {}

    struct Ranked {
        double slope;
        double plain; // the slope of all the window's points
        double steepness; // the larger size of the two: near the vertical their sign is the rounding's
        double upright; // that over the ratio of the spreads of load and distance
        std::int32_t visit; // index into the visits
    };

    // About each window's own line where `ownLine`, else about the line handed on from block to block.
    std::vector<Ranked> rank(const std::vector<std::int32_t>& visits, bool ownLine) {
        std::vector<Ranked> ranked;
        const std::int32_t every = EvaluatedEvery(m_length, ownLine);
        // Shorter windows meet sharper turns of the curve within a block.
        const std::int32_t block = std::max(8, m_length <= kShortBlockLength ? m_length / 8 : m_length);
        const std::int32_t lastStart = visits.back();
        bool chained = false;
        std::size_t next = 0;
        std::size_t nextEvaluated = 0;
        for (std::int32_t from = visits.front(); from <= lastStart; from += block) {
            const std::int32_t to = from + block;
            if (visits[next] >= to) {
                chained = false;
                continue;
            }
            if (!chained)
                referTo(visits[next]);
            // The points of the block's windows and of the next block's first window.
            build(from, std::min(to, lastStart + 1) + m_length);
            for (; next < visits.size() && visits[next] < to; ++next) {
                if (next != nextEvaluated && next + 1 != visits.size())
                    continue;
                nextEvaluated = next + static_cast<std::size_t>(every);
                slideTo(visits[next]);
                double directionX = 0.0, directionY = 0.0;
                const double slope = ownLine
                                         ? ownTrimmedSlope(visits[next], kOwnLineRounds, directionX, directionY)
                                         : keptSlope(directionX, directionY);
                const double plain = plainSlope();
                const double steepness = std::max(std::fabs(slope), std::fabs(plain));
                ranked.push_back({slope, plain, steepness, steepness * spreadRatio(), static_cast<std::int32_t>(next)});
            }
            chained = to <= lastStart;
            if (chained) {
                slideTo(to);
                keptSlope(m_directionX, m_directionY);
                m_referenceX = m_meanX;
                m_referenceY = m_meanY;
            }
        }
        return ranked;
    }

    // The slope of one window trimmed about its own line.
    double ownLineSlope(std::int32_t first) {
        build(first, first + m_length);
        slideTo(first);
        double directionX = 0.0, directionY = 0.0;
        return ownTrimmedSlope(first, kOwnLineRounds, directionX, directionY);
    }

private:
    struct Node {
        double n = 0.0, x = 0.0, y = 0.0, xx = 0.0, yy = 0.0, xy = 0.0;
        void add(const Node& other, double sign) {
            n += sign * other.n;
            x += sign * other.x;
            y += sign * other.y;
            xx += sign * other.xx;
            yy += sign * other.yy;
            xy += sign * other.xy;
        }
    };

    // The reference line from the window's own points trimmed about their own line in a few rounds,
    // where no earlier block hands one on.
    void referTo(std::int32_t first) {
        build(first, first + m_length);
        slideTo(first);
        ownTrimmedSlope(first, kReferenceRounds, m_directionX, m_directionY);
        m_referenceX = m_meanX;
        m_referenceY = m_meanY;
    }

    void build(std::int32_t from, std::int32_t to) {
        m_from = from;
        const std::size_t size = static_cast<std::size_t>(to - from);
        m_originX = m_points.x(from);
        m_originY = m_points.y(from);
        m_terms.resize(size);
        m_rank.resize(size);
        m_keys.resize(size);
        std::size_t step = 40503;
        while (std::gcd(step, size) != 1)
            ++step;
        for (std::size_t k = 0; k < size; ++k) {
            const std::int32_t i = from + static_cast<std::int32_t>(k);
            const double px = m_points.x(i);
            const double py = m_points.y(i);
            const double dx = px - m_originX;
            const double dy = py - m_originY;
            m_terms[k] = {1.0, dx, dy, dx * dx, dy * dy, dx * dy};
            const float distance =
                static_cast<float>(std::fabs((px - m_referenceX) * m_directionY - (py - m_referenceY) * m_directionX));
            // The bits of a float not below zero order as the float; not a number sorts first, as the farthest.
            const std::uint32_t bits = std::isnan(distance) ? ~0u : std::bit_cast<std::uint32_t>(distance);
            // Equal distances (points on the line to the float's rounding) keep a scattered order, so that
            // the farthest ranks do not crowd into the block's first windows.
            m_keys[(k * step) % size] = (static_cast<std::uint64_t>(~bits) << 32) | k;
        }
        SortByHighHalf(m_keys, m_sorting, m_starts);
        for (std::size_t r = 0; r < size; ++r)
            m_rank[static_cast<std::size_t>(m_keys[r] & 0xffffffffu)] = static_cast<std::int32_t>(r);
        // Only the farthest third of the block is held by rank: a window's farthest tenth lies there
        // but where the far points crowd into a few windows, which then count their own.
        m_tree.assign(std::min(size, std::max(size / 3, static_cast<std::size_t>(m_length / 5) + 8)) + 1, Node{});
        m_total = Node{};
        m_first = -1;
    }

    void update(std::int32_t i, double sign) {
        const Node& term = m_terms[static_cast<std::size_t>(i - m_from)];
        m_total.add(term, sign);
        for (std::size_t at = static_cast<std::size_t>(m_rank[static_cast<std::size_t>(i - m_from)]) + 1;
             at < m_tree.size(); at += at & (~at + 1))
            m_tree[at].add(term, sign);
    }

    void slideTo(std::int32_t first) {
        if (m_first < 0 || first >= m_first + m_length) {
            if (m_first >= 0)
                for (std::int32_t i = m_first; i < m_first + m_length; ++i)
                    update(i, -1.0);
            for (std::int32_t i = first; i < first + m_length; ++i)
                update(i, 1.0);
        } else {
            for (std::int32_t i = m_first; i < first; ++i) {
                update(i, -1.0);
                update(i + m_length, 1.0);
            }
        }
        m_first = first;
    }

    // The slope of the window without its tenth of points farthest from the reference line; sets the
    // kept points' direction and mean.
    double keptSlope(double& directionX, double& directionY) {
        const double dropped = m_length / 10;
        Node top;
        std::size_t at = 0;
        std::size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (at + step < m_tree.size() && top.n + m_tree[at + step].n <= dropped + 0.5) {
                top.add(m_tree[at + step], 1.0);
                at += step;
            }
        if (top.n < dropped - 0.5) {
            const auto begin = m_rank.begin() + (m_first - m_from);
            m_ranks.assign(begin, begin + m_length);
            const auto count = static_cast<std::ptrdiff_t>(dropped);
            std::nth_element(m_ranks.begin(), m_ranks.begin() + count - 1, m_ranks.end());
            top = Node{};
            for (std::ptrdiff_t k = 0; k < count; ++k)
                top.add(m_terms[m_keys[static_cast<std::size_t>(m_ranks[static_cast<std::size_t>(k)])] & 0xffffffffu], 1.0);
        }
        Node kept = m_total;
        kept.add(top, -1.0);
        const double n = kept.n;
        const double mx = kept.x / n;
        const double my = kept.y / n;
        m_meanX = m_originX + mx;
        m_meanY = m_originY + my;
        return AxisSlope(kept.xx - kept.x * mx, kept.yy - kept.y * my, kept.xy - kept.x * my, directionX, directionY);
    }

    // The spread of the window's distances over that of its loads.
    double spreadRatio() const {
        const double sxx = m_total.xx - m_total.x * m_total.x / m_total.n;
        const double syy = m_total.yy - m_total.y * m_total.y / m_total.n;
        return syy > 0.0 ? std::sqrt(std::max(sxx, 0.0) / syy) : 0.0;
    }

    double plainSlope() const {
        const double mx = m_total.x / m_total.n;
        const double my = m_total.y / m_total.n;
        double directionX = 0.0, directionY = 0.0;
        return AxisSlope(m_total.xx - m_total.x * mx, m_total.yy - m_total.y * my, m_total.xy - m_total.x * my,
                         directionX, directionY);
    }

    // A short window drops its farthest points from its own fitted line in up to twelve rounds: a line from
    // other windows would not find the spike the trimmed fit of a short window drops, and a round for
    // each of a tenth of the points would cost as much as that fit.
    double ownTrimmedSlope(std::int32_t first, std::size_t mostRounds, double& directionX, double& directionY) {
        m_farthest.clear();
        for (std::int32_t i = first; i < first + m_length; ++i)
            m_farthest.push_back({0.0, i});
        const std::size_t dropped = static_cast<std::size_t>(m_length / 10);
        const std::size_t rounds = std::min<std::size_t>(dropped, mostRounds);
        Node kept = m_total;
        std::size_t gone = 0;
        for (std::size_t round = 1; round <= rounds; ++round) {
            const double mx = kept.x / kept.n;
            const double my = kept.y / kept.n;
            AxisSlope(kept.xx - kept.x * mx, kept.yy - kept.y * my, kept.xy - kept.x * my, directionX, directionY);
            for (auto& [distance, i] : m_farthest) {
                const Node& term = m_terms[static_cast<std::size_t>(i - m_from)];
                const double d = std::fabs((term.x - mx) * directionY - (term.y - my) * directionX);
                distance = std::isnan(d) ? -std::numeric_limits<double>::infinity() : -d;
            }
            const std::size_t now = dropped * round / rounds - gone;
            std::nth_element(m_farthest.begin(), m_farthest.begin() + static_cast<std::ptrdiff_t>(now - 1),
                             m_farthest.end());
            for (std::size_t k = 0; k < now; ++k)
                kept.add(m_terms[static_cast<std::size_t>(m_farthest[k].second - m_from)], -1.0);
            m_farthest.erase(m_farthest.begin(), m_farthest.begin() + static_cast<std::ptrdiff_t>(now));
            gone += now;
        }
        const double keptX = kept.x / kept.n;
        const double keptY = kept.y / kept.n;
        m_meanX = m_originX + keptX;
        m_meanY = m_originY + keptY;
        return AxisSlope(kept.xx - kept.x * keptX, kept.yy - kept.y * keptY, kept.xy - kept.x * keptY, directionX,
                         directionY);
    }

    const FloatSeries& m_points;
    std::int32_t m_length;
    std::vector<std::pair<double, std::int32_t>> m_farthest;
    std::vector<std::uint64_t> m_keys; // by rank, the point's place in the block in the low half
    std::vector<std::uint64_t> m_sorting;
    std::vector<std::size_t> m_starts;
    std::vector<std::int32_t> m_ranks;
    double m_referenceX = 0.0, m_referenceY = 0.0, m_directionX = 1.0, m_directionY = 0.0;
    double m_meanX = 0.0, m_meanY = 0.0;
    double m_originX = 0.0, m_originY = 0.0;
    std::int32_t m_from = 0;
    std::int32_t m_first = -1;
    std::vector<Node> m_terms;
    std::vector<std::int32_t> m_rank;
    std::vector<Node> m_tree;
    Node m_total;
};

// The window of largest exact trimmed slope among those the approximate slopes rank first. A trimmed fit
// costs about the square of its length, so the exact fits are counted: as many as about 8 ms of them
// allow, at most kMostFits. Where not one fits in that time (windows over about 2000 points) the window
// of largest approximate slope is taken as it is: its own fit is its caller's. The leaders of the
// approximate trimmed slope go first, by turns with those of the plain slope (a window whose every point pulls its line steep can keep it
// steep through the trimming, where a line from elsewhere drops those points) and of the steepness
// (near the vertical the sign is the rounding's) and the steepness in the window's own spreads (where
// the trimming's choice turns the line most); then a climb from the best through its neighbours, then
// rivals whose approximate slope comes within a share of the best exact one. Then the rivals the fits
// so far leave open: the approximation falls short most where the trimming turns the line (load
// plateaus and steps), and a skipped window can rise above the ranked ones about it, so a ranked window
// is fitted, and the skipped ones about it, while its approximate slope raised by three times the
// largest of each seen yet can pass the best; a climb from the best closes. Where none of those fits a
// rising line, the others follow in rank order until one does. The earliest wins a tie.
void RankedVisit(FloatSeries& points, const std::vector<std::int32_t>& visits, std::int32_t length,
                 std::int32_t& first, std::int32_t& last) {
    if (visits.empty())
        return;
    TrimmedRanker ranker(points, length);
    bool ownLine = length <= kShortOwnLineLength;
    std::vector<TrimmedRanker::Ranked> ranked = ranker.rank(visits, ownLine);
    const double squared = static_cast<double>(length) * length;
    const std::size_t allowed = static_cast<std::size_t>(std::min(kFitWork / squared, kMostFits));
    std::vector<double> exact(visits.size(), std::numeric_limits<double>::quiet_NaN());
    std::vector<char> fitted(visits.size(), 0);
    std::size_t fits = 0;
    double best = 0.0;
    std::int32_t winner = -1;
    const auto fit = [&](std::int32_t visit) {
        if (visit < 0 || visit >= static_cast<std::int32_t>(visits.size()))
            return -std::numeric_limits<double>::infinity();
        const std::size_t at = static_cast<std::size_t>(visit);
        if (!fitted[at]) {
            fitted[at] = 1;
            ++fits;
            TrimmedFitPoints result;
            points.fitTrimmed(&visits[at], 1, length, &result);
            if (result.fitted)
                exact[at] = result.slope;
            if (result.fitted && (result.slope > best || (result.slope == best && winner >= 0 && visit < winner))) {
                best = result.slope;
                winner = visit;
            }
        }
        return std::isnan(exact[at]) ? -std::numeric_limits<double>::infinity() : exact[at];
    };
    // The line handed on turns away from the trimmed fit's where the trimming turns the line (load
    // plateaus and steps): windows spread over the upper quarter of the ranking are trimmed about their
    // own lines as well, and where the two differ by more than kTrustedShortfall on one that comes within
    // kContending of the leader either way, windows up to kOwnLineLength are ranked again about their own
    // lines.
    if (!ownLine && length <= kOwnLineLength) {
        std::vector<TrimmedRanker::Ranked> bySlope = ranked;
        std::sort(bySlope.begin(), bySlope.end(),
                  [](const auto& left, const auto& right) { return left.slope > right.slope; });
        for (std::size_t s = 0; s < kSampledWindows && !ownLine; ++s) {
            const TrimmedRanker::Ranked& entry = bySlope[s * (bySlope.size() / 4) / kSampledWindows];
            const double own = ranker.ownLineSlope(visits[static_cast<std::size_t>(entry.visit)]);
            ownLine = std::fabs(own - entry.slope) > kTrustedShortfall * std::fabs(own) &&
                      std::max(own, entry.slope) > bySlope.front().slope - kContending * std::fabs(bySlope.front().slope);
        }
        if (ownLine)
            ranked = ranker.rank(visits, ownLine);
    }
    using Score = double TrimmedRanker::Ranked::*;
    const Score scores[] = {&TrimmedRanker::Ranked::slope, &TrimmedRanker::Ranked::plain,
                            &TrimmedRanker::Ranked::steepness, &TrimmedRanker::Ranked::upright};
    std::vector<TrimmedRanker::Ranked> orders[std::size(scores)];
    const std::size_t leading = std::min(ranked.size(), allowed);
    for (std::size_t s = 0; s < std::size(scores); ++s) {
        orders[s] = ranked;
        const Score score = scores[s];
        const auto before = [score](const auto& left, const auto& right) {
            return left.*score > right.*score || (left.*score == right.*score && left.visit < right.visit);
        };
        if (s == 0)
            std::sort(orders[s].begin(), orders[s].end(), before);
        else
            std::partial_sort(orders[s].begin(), orders[s].begin() + static_cast<std::ptrdiff_t>(leading),
                              orders[s].end(), before);
    }
    if (allowed == 0) {
        if (orders[0].front().slope > 0.0) {
            first = visits[static_cast<std::size_t>(orders[0].front().visit)];
            last = first + length;
        }
        return;
    }
    for (std::size_t k = 0; k < leading && fits < allowed / 2 + 1; ++k)
        for (std::size_t s = 0; s < std::size(scores) && fits < allowed / 2 + 1; ++s)
            fit(orders[s][k].visit);
    // The best one's neighbours, the skipped ones first, while they rise.
    const std::int32_t every = EvaluatedEvery(length, ownLine);
    const auto climb = [&](std::size_t most) {
        for (std::int32_t step = every; step >= 1 && winner >= 0 && fits + 2 <= most; step /= 2)
            for (bool moved = true; moved && fits + 2 <= most;) {
                const std::int32_t from = winner;
                fit(from - step);
                fit(from + step);
                moved = winner != from;
            }
    };
    climb(allowed);
    const std::vector<TrimmedRanker::Ranked>& byApproximate = orders[0];
    std::size_t k = 0;
    for (; k < byApproximate.size() && fits < allowed && byApproximate[k].slope >= best - kRivalShare * std::fabs(best);
         ++k)
        fit(byApproximate[k].visit);
    // How far the approximation fell short of the exact slope on the ranked windows fitted so far, and
    // how far a skipped window fitted rose above the ranked ones about it.
    std::vector<double> approximate(visits.size(), std::numeric_limits<double>::quiet_NaN());
    for (const TrimmedRanker::Ranked& entry : ranked)
        approximate[static_cast<std::size_t>(entry.visit)] = entry.slope;
    double shortfall = 0.0;
    double gap = 0.0;
    const auto measure = [&](std::int32_t visit) {
        const std::size_t at = static_cast<std::size_t>(visit);
        if (!fitted[at] || !(exact[at] > 0.0))
            return;
        if (!std::isnan(approximate[at])) {
            shortfall = std::max(shortfall, (exact[at] - approximate[at]) / exact[at]);
            return;
        }
        double around = -std::numeric_limits<double>::infinity();
        for (std::int32_t d = 1; d <= every; ++d)
            for (const std::int32_t u : {visit - d, visit + d}) {
                const std::size_t near = static_cast<std::size_t>(u);
                if (u >= 0 && near < visits.size() && !std::isnan(approximate[near]))
                    around = std::max(around, fitted[near] && !std::isnan(exact[near]) ? exact[near] : approximate[near]);
            }
        if (std::isfinite(around))
            gap = std::max(gap, (exact[at] - around) / exact[at]);
    };
    const std::size_t rivals = fits + static_cast<std::size_t>(std::min(kRivalWork / squared, kMostRivals));
    // The skipped windows about one, which show how far they rise above it.
    const auto fill = [&](std::int32_t visit) {
        for (std::int32_t d = 1; d < every && fits < rivals; ++d)
            for (const std::int32_t u : {visit - d, visit + d})
                if (fits < rivals && u >= 0 && u < static_cast<std::int32_t>(visits.size())) {
                    fit(u);
                    measure(u);
                }
    };
    if (winner >= 0)
        fill(winner);
    for (std::size_t v = 0; v < visits.size(); ++v)
        measure(static_cast<std::int32_t>(v));
    const auto open = [&](double slope) {
        return slope * (1.0 + kShortfallFactor * (shortfall + gap)) > best * (1.0 + kRivalMargin);
    };
    for (std::size_t r = 0; r < byApproximate.size() && fits < rivals && winner >= 0; ++r) {
        const TrimmedRanker::Ranked& entry = byApproximate[r];
        if (!open(entry.slope))
            break;
        const double slope = fit(entry.visit);
        measure(entry.visit);
        // Its skipped neighbours may rise above it: the exact slopes turn from one window to the next.
        if (open(std::max(slope, entry.slope)))
            fill(entry.visit);
    }
    // A rival that took the lead may have a better skipped neighbour.
    climb(rivals + 2 * static_cast<std::size_t>(std::bit_width(static_cast<std::uint32_t>(every))) + 2);
    for (std::size_t extra = 0; winner < 0 && k < byApproximate.size() && byApproximate[k].slope > 0.0 &&
                                extra < kMostFits;
         ++k, ++extra)
        fit(byApproximate[k].visit);
    if (winner >= 0) {
        first = visits[static_cast<std::size_t>(winner)];
        last = first + length;
    }
}

// The exact search for short runs and short windows, the ranked one past them. On short windows the
// exact search gives way to the ranked one where its bounds leave more windows open than the ranked
// search's rounds cost in fits, as load spikes, plateaus and steps do; the clean and noisy tensile runs
// leave a fifth to a half of that.
void SearchVisits(FloatSeries& points, const std::vector<std::int32_t>& visits, std::int32_t length, std::int32_t end,
                  const PointGrid& grid, std::int32_t& first, std::int32_t& last) {
    if (static_cast<std::int64_t>(visits.size()) * length <= g_exactSearchWork) {
        SteepestVisit(points, visits, length, end, grid, std::numeric_limits<std::int64_t>::max(), first, last);
        return;
    }
    if (length <= g_exactSearchLength) {
        const double rounds = static_cast<double>(visits.size()) / EvaluatedEvery(length, true) *
                              static_cast<double>(kOwnLineRounds) * length;
        const auto fits = static_cast<std::int64_t>(rounds * kRoundInFitSteps / (static_cast<double>(length) * length));
        if (SteepestVisit(points, visits, length, end, grid, fits, first, last))
            return;
    }
    RankedVisit(points, visits, length, first, last);
}

double ChordSlope(const CurveSeries& series, std::int32_t lo, std::int32_t hi) {
    const SeriesPoint& low = series[static_cast<std::size_t>(lo)];
    const SeriesPoint& high = series[static_cast<std::size_t>(hi)];
    return high.x > low.x + 1e-9 ? (high.y - low.y) / (high.x - low.x) : 0.0;
}

} // namespace

void SetExactSlopeSearchWork(std::int64_t work) {
    g_exactSearchWork = work < 0 ? kExactSearchWork : work;
    g_exactSearchLength = work < 0 ? kExactSearchLength : 0;
}

void FindSteepestFitWindow(std::int32_t start, std::int32_t end, std::int32_t length, const CurveSeries& series,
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
    if (start >= imax - length)
        return;
    const double threshold = ymax / 20.0;
    FloatSeries points(series);
    std::vector<std::int32_t> visits;
    for (std::int32_t i = start; i < imax - length;) {
        if (series[static_cast<std::size_t>(i)].y < threshold) {
            ++i;
            continue;
        }
        const std::int32_t fall = points.fallIn(i, length);
        if (fall >= 0) {
            i = fall + 2;
            continue;
        }
        visits.push_back(i);
        ++i;
    }
    SearchVisits(points, visits, length, imax, GridOf(points, start, imax), first, last);
}

void FindModulusWindow(std::int32_t from, std::int32_t to, std::int32_t length, const CurveSeries& series,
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
    double steepest = ChordSlope(series, lo, hi);
    for (std::int32_t k = 1; k < 5; ++k) {
        const double slope = ChordSlope(series, marks[k], marks[k + 1]);
        if (slope > steepest) {
            steepest = slope;
            lo = marks[k];
            hi = marks[k + 1];
        }
    }

    if (lo >= hi - length)
        return;
    FloatSeries points(series);
    std::vector<std::int32_t> visits;
    // The first window with three falls running ends the search.
    for (std::int32_t j = lo; j < hi - length && points.fallIn(j, length) < 0; ++j)
        visits.push_back(j);
    SearchVisits(points, visits, length, hi, GridOf(points, lo, hi), first, last);
}

bool FindLinearRegionSlope(const CurveSeries& series, double& slope, SeriesPoint& mean, std::int32_t& first,
                           std::int32_t& last) {
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    if (count < 60)
        return false;
    double smax = series.front().y;
    std::int32_t smaxi = 0;
    for (std::int32_t i = 1; i < count; ++i) {
        const double y = series[static_cast<std::size_t>(i)].y;
        if (std::fabs(y) > smax) {
            smax = y;
            smaxi = i;
        }
    }
    ZendalOSServices::installed().writeDebugLog(FormatWideText(L"basic data.  smaxi: %d  smax: %.12g\n", smaxi, smax));

    const std::int32_t length = std::max(smaxi / 16, 19);
    // The modulus window would refuse it after the search anyway.
    if (length > kLongestModulusWindow)
        return false;
    std::int32_t a = 0;
    std::int32_t b = 0;
    FindModulusWindow(smaxi / 5, count, length, series, a, b);
    if ((a == 0 && b == 0) || b - a > kLongestModulusWindow)
        return false;

    std::vector<double> xs(static_cast<std::size_t>(length));
    std::vector<double> ys(static_cast<std::size_t>(length));
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::int32_t k = 0; k < length; ++k) {
        const SeriesPoint& point = series[static_cast<std::size_t>(a + k)];
        xs[static_cast<std::size_t>(k)] = point.x;
        ys[static_cast<std::size_t>(k)] = point.y;
        sumX += point.x;
        sumY += point.y;
    }
    mean = {sumX / length, sumY / length};
    double ratio = 0.0;
    double intercept = 0.0;
    // x regressed on y: steep elastic lines stay well conditioned.
    if (!FitLineLeastSquares(length, ys.data(), xs.data(), ratio, intercept) || ratio < 1e-9)
        return false;
    slope = 1.0 / ratio;
    first = a;
    last = b;
    return true;
}

#include "SlopeWindowSearch.h"

#include "LineFit.h"
#include "WideTextFormat.h"
#include "ZendalOSServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
// none) come in as found so far and go out as found.
void SteepestCandidate(FloatSeries& points, std::vector<Candidate>& candidates, std::int32_t length, double& best,
                       std::int32_t& winner) {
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
        return;
    const auto top = std::min_element(candidates.begin(), candidates.end(), byBound);
    if (!open(*top))
        return;
    tryWindows(&*top, 1);
    const Candidate fitted = *top;
    std::vector<Candidate> remaining;
    for (const Candidate& candidate : candidates)
        if (open(candidate) && candidate.first != fitted.first)
            remaining.push_back(candidate);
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
}

// The window of largest trimmed slope among the windows of `length` from `visits` (in increasing order),
// all of whose points lie before `end`. A block of windows from b to b + reach is bounded first as one:
// each of their trimmed fits keeps length - length/10 of the length + reach points from b, so the bound
// of the fits that drop length/10 + reach of those holds for all. The block of largest bound is searched
// first; a block whose bound cannot pass the best found by the tie share is left without its windows'
// bounds, the others give their windows as candidates.
void SteepestVisit(FloatSeries& points, const std::vector<std::int32_t>& visits, std::int32_t length,
                   std::int32_t end, const PointGrid& grid, std::int32_t& first, std::int32_t& last) {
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
        return;
    if (reach < 2) {
        bound(moments, 0, visits.size());
        SteepestCandidate(points, candidates, length, best, winner);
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
            SteepestCandidate(points, candidates, length, best, winner);
            candidates.clear();
        }
        for (std::size_t b = 0; b < blocks.size(); ++b)
            if (b != top && !(blocks[b].bound <= (winner >= 0 ? best * (1.0 + kTieShare) : best)))
                bound(moments, blocks[b].from, blocks[b].to);
        SteepestCandidate(points, candidates, length, best, winner);
    }
    if (winner >= 0) {
        first = winner;
        last = winner + length;
    }
}

double ChordSlope(const CurveSeries& series, std::int32_t lo, std::int32_t hi) {
    const SeriesPoint& low = series[static_cast<std::size_t>(lo)];
    const SeriesPoint& high = series[static_cast<std::size_t>(hi)];
    return high.x > low.x + 1e-9 ? (high.y - low.y) / (high.x - low.x) : 0.0;
}

} // namespace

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
    SteepestVisit(points, visits, length, imax, GridOf(points, start, imax), first, last);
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
    SteepestVisit(points, visits, length, hi, GridOf(points, lo, hi), first, last);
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

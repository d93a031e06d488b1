#include "BreakRateSearch.h"

#include "LineFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kU = std::numeric_limits<double>::epsilon() / 2.0;
// Beyond this rate the 1e12 slope of a near-vertical fit is the only one that can qualify, and the
// bounds below do not follow it: every window is fitted.
constexpr double kLargestScreenedRate = 1e11;

// A point as the fit sees it (32-bit floats), less the block's origin.
struct Term {
    double dx;
    double dy;
    double xx;
    double yy;
    double xy;
};

// The window's sums about the block origin.
struct Sums {
    double x = 0.0;
    double y = 0.0;
    double xx = 0.0;
    double yy = 0.0;
    double xy = 0.0;

    void add(const Term& t) {
        x += t.dx;
        y += t.dy;
        xx += t.xx;
        yy += t.yy;
        xy += t.xy;
    }
    void remove(const Term& t) {
        x -= t.dx;
        y -= t.dy;
        xx -= t.xx;
        yy -= t.yy;
        xy -= t.xy;
    }
};

// How far the window moments taken from the sliding sums may lie from the moments the fit computes
// itself; one bound per block, from the block's sums of absolute terms.
struct Margins {
    double xx = 0.0;
    double yy = 0.0;
    double xy = 0.0;
};

Margins BlockMargins(double n, double windows, double originX, double originY, double tx, double ty, double txx,
                     double tyy, double txy) {
    // Every add and remove rounds once on a partial sum no larger than the block's absolute sum; each
    // term carries its own few roundings.
    const double grow = (n + 2.0 * windows + 8.0) * kU * 1.01;
    const double ex = grow * tx;
    const double ey = grow * ty;
    const double exx = grow * txx;
    const double eyy = grow * tyy;
    const double exy = grow * txy;
    const double cross = std::sqrt(txx * tyy);
    // Centring: the error of the sums through (sum x)^2 / n, and the roundings of the centring itself.
    const double screenXX = exx + (2.0 * tx + ex) * ex / n + 8.0 * kU * txx;
    const double screenYY = eyy + (2.0 * ty + ey) * ey / n + 8.0 * kU * tyy;
    const double screenXY = exy + (tx * ey + ty * ex + ex * ey) / n + 8.0 * kU * (txy + cross);
    // The fit's two passes: its means off by at most dm, its moments about them rounded per point.
    const double dmx = (n + 2.0) * kU * (std::fabs(originX) + tx / n);
    const double dmy = (n + 2.0) * kU * (std::fabs(originY) + ty / n);
    const double aboutX = txx + screenXX + n * dmx * dmx;
    const double aboutY = tyy + screenYY + n * dmy * dmy;
    const double fitXX = (n + 4.0) * kU * aboutX + n * dmx * dmx;
    const double fitYY = (n + 4.0) * kU * aboutY + n * dmy * dmy;
    const double fitXY = (n + 4.0) * kU * std::sqrt(aboutX * aboutY) + n * dmx * dmy;
    return {(screenXX + fitXX) * 1.01, (screenYY + fitYY) * 1.01, (screenXY + fitXY) * 1.01};
}

// sxx minus the smaller eigenvalue of the moment matrix, for sxx - syy = p and |sxy| = s, without
// cancellation.
double NormalDenominator(double p, double s) {
    const double r = std::sqrt(p * p + 4.0 * s * s);
    return p >= 0.0 ? (p + r) / 2.0 : 2.0 * s * s / (r - p);
}

// True only where no fit of moments within the margins, with the roundings of the fit's eigenvector
// arithmetic, can qualify. The fit's slope is sxy / d with d = sxx - lambda2 (its sign that of sxy); d is
// bounded below over the box of moments and widened by the eigen arithmetic's error.
bool RuledOut(const Sums& sums, double inverseN, const Margins& margins, double rate) {
    const double sxx = sums.xx - sums.x * sums.x * inverseN;
    const double syy = sums.yy - sums.y * sums.y * inverseN;
    const double sxy = sums.xy - sums.x * sums.y * inverseN;
    const double xxLow = std::max(0.0, sxx - margins.xx);
    const double xxHigh = sxx + margins.xx;
    const double yyLow = std::max(0.0, syy - margins.yy);
    const double yyHigh = syy + margins.yy;
    const double xyLow = sxy - margins.xy;
    const double xyHigh = sxy + margins.xy;

    const double sMax = std::max(-xyLow, xyHigh);
    const double pLow = xxLow - yyHigh;
    const double traceHigh = xxHigh + yyHigh;
    // The common case, a stretch far from upright (sxx - syy at least an eighth of the trace over the
    // whole box): d is at least sxx - syy, and the eigen arithmetic's error below 128u of the trace, since
    // its root then differs by at most the discriminant's error over an eighth of the trace.
    if (pLow >= 0.125 * traceHigh) {
        const double dLow = pLow * (1.0 - 8.0 * kU) - 128.0 * kU * traceHigh;
        if (!(dLow > 0.0))
            return false;
        if (xyLow >= 0.0)
            return true;
        return rate > 0.0 && sMax * (1.0 + 16.0 * kU) < rate * dLow;
    }

    const double sMin = xyLow > 0.0 ? xyLow : (xyHigh < 0.0 ? -xyHigh : 0.0);
    const double pHigh = xxHigh - yyLow;
    const double pMin = pLow > 0.0 ? pLow : (pHigh < 0.0 ? -pHigh : 0.0);
    const double pMax = std::max(-pLow, pHigh);

    // The discriminant rounds to within 16u trace^2; its root then moves by at most the smaller of the
    // root of that and that over the true root (at least max(|p|, 2|s|)).
    const double discriminantError = 16.0 * kU * traceHigh * traceHigh;
    const double rootOfError = 4.0 * std::sqrt(kU) * traceHigh * 1.000001;
    const double rootLow = std::max(pMin, 2.0 * sMin);
    const double rootError = (rootLow > rootOfError ? discriminantError / rootLow : rootOfError) +
                             2.0 * kU * (pMax + 2.0 * sMax + rootOfError);
    const double dHigh = pMax + sMax;
    const double eigenError = 0.5 * rootError + 4.0 * kU * traceHigh + 2.0 * kU * dHigh;
    const double dLow = NormalDenominator(pLow, sMin) * (1.0 - 8.0 * kU) - eigenError;
    if (!(dLow > 0.0))
        return false;
    // Rising or flat: the slope is not below 0.
    if (xyLow >= 0.0)
        return true;
    // Falling, but less steeply than the rate.
    return rate > 0.0 && sMax * (1.0 + 16.0 * kU) < rate * dLow;
}

class WindowFitter {
public:
    WindowFitter(const CurveSeries& points, std::int32_t length)
        : m_points(points), m_length(length), m_x(static_cast<std::size_t>(length)),
          m_y(static_cast<std::size_t>(length)) {}

    bool qualifies(std::int32_t start, double rate) {
        for (std::int32_t k = 0; k < m_length; ++k) {
            const SeriesPoint& point = m_points[static_cast<std::size_t>(start + k)];
            m_x[static_cast<std::size_t>(k)] = static_cast<float>(point.x);
            m_y[static_cast<std::size_t>(k)] = static_cast<float>(point.y);
        }
        double slope = 0.0;
        double meanX = 0.0;
        double meanY = 0.0;
        if (!FitLineSlope(m_length, m_x.data(), m_y.data(), slope, meanX, meanY))
            return false;
        return std::fabs(slope) >= rate && slope < 0.0;
    }

private:
    const CurveSeries& m_points;
    std::int32_t m_length;
    std::vector<float> m_x;
    std::vector<float> m_y;
};

} // namespace

bool BreakRateWindowQualifies(const CurveSeries& points, std::int32_t start, std::int32_t length, double rate) {
    if (length < 2)
        return false;
    WindowFitter fitter(points, length);
    return fitter.qualifies(start, rate);
}

void BreakRateWindowMeans(const CurveSeries& points, std::int32_t start, std::int32_t length, double& meanX,
                          double& meanY) {
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::int32_t k = 0; k < length; ++k) {
        sumX += points[static_cast<std::size_t>(start + k)].x;
        sumY += points[static_cast<std::size_t>(start + k)].y;
    }
    meanX = sumX / length;
    meanY = sumY / length;
}

std::int32_t FindBreakRateWindow(const CurveSeries& points, std::int32_t first, std::int32_t stop,
                                 std::int32_t length, double rate) {
    // A line needs two points: a shorter window never fits.
    if (length < 2 || first < 0 || first >= stop)
        return -1;
    WindowFitter fitter(points, length);
    const bool screened = rate <= kLargestScreenedRate;
    const double n = length;
    const double inverseN = 1.0 / n;
    // A block's sums are taken afresh: the error bound grows with the steps slid and the block's spread.
    const std::int32_t blockWindows = std::max(32 * length, 256);
    // The terms of the window in place, so that a term leaving is not computed again.
    std::vector<Term> ring(static_cast<std::size_t>(length));

    const auto term = [&points](std::int32_t i, double originX, double originY) {
        const SeriesPoint& point = points[static_cast<std::size_t>(i)];
        const double dx = static_cast<double>(static_cast<float>(point.x)) - originX;
        const double dy = static_cast<double>(static_cast<float>(point.y)) - originY;
        return Term{dx, dy, dx * dx, dy * dy, dx * dy};
    };

    for (std::int32_t block = first; block < stop; block += blockWindows) {
        const std::int32_t blockEnd = std::min(stop, block + blockWindows);
        const std::int32_t pointsEnd = blockEnd - 1 + length;
        const double originX = static_cast<float>(points[static_cast<std::size_t>(block)].x);
        const double originY = static_cast<float>(points[static_cast<std::size_t>(block)].y);

        // The block's sums of squares bound every partial sum of the block's windows; those of the
        // absolute terms follow by Cauchy-Schwarz.
        double txx = 0.0;
        double tyy = 0.0;
        for (std::int32_t i = block; i < pointsEnd; ++i) {
            const SeriesPoint& point = points[static_cast<std::size_t>(i)];
            const double dx = static_cast<double>(static_cast<float>(point.x)) - originX;
            const double dy = static_cast<double>(static_cast<float>(point.y)) - originY;
            txx += dx * dx;
            tyy += dy * dy;
        }
        txx *= 1.0 + 1e-10;
        tyy *= 1.0 + 1e-10;
        const double blockPoints = pointsEnd - block;
        const double tx = std::sqrt(blockPoints * txx) * (1.0 + 1e-10);
        const double ty = std::sqrt(blockPoints * tyy) * (1.0 + 1e-10);
        const double txy = std::sqrt(txx * tyy) * (1.0 + 1e-10);
        // Points that are not finite (or whose squares are not) leave the block to the fit alone.
        const bool bounded = screened && std::isfinite(originX) && std::isfinite(originY) &&
                             std::isfinite(txx + tyy + txy + tx + ty);
        if (!bounded) {
            for (std::int32_t i = block; i < blockEnd; ++i)
                if (fitter.qualifies(i, rate))
                    return i;
            continue;
        }

        const Margins margins =
            BlockMargins(n, blockEnd - block, originX, originY, tx, ty, txx, tyy, txy);
        Sums sums;
        for (std::int32_t k = 0; k < length; ++k) {
            ring[static_cast<std::size_t>(k)] = term(block + k, originX, originY);
            sums.add(ring[static_cast<std::size_t>(k)]);
        }
        std::size_t oldest = 0;
        for (std::int32_t i = block; i < blockEnd; ++i) {
            if (!RuledOut(sums, inverseN, margins, rate) && fitter.qualifies(i, rate))
                return i;
            if (i + 1 < blockEnd) {
                sums.remove(ring[oldest]);
                ring[oldest] = term(i + length, originX, originY);
                sums.add(ring[oldest]);
                oldest = oldest + 1 == ring.size() ? 0 : oldest + 1;
            }
        }
    }
    return -1;
}

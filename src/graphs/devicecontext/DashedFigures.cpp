/*
 * Works out the pieces of dashed lines, circles and arcs, arc angles for the screen, and the rows
 * of a shaded bar, and returns them for a caller to draw. No state is kept between calls: dashes
 * wander because the caller passes another phase.
 */
#include "DashedFigures.h"

#include <cmath>
#include <numbers>

namespace Vantrel::OSIndependence::XP2 {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kZeroLength = 5e-8;

// A remainder that is never negative, so a negative phase shifts the dashes along the figure, not off it.
std::int32_t Modulo(std::int64_t value, std::int64_t divisor) {
    const std::int64_t remainder = value % divisor;
    return static_cast<std::int32_t>(remainder < 0 ? remainder + divisor : remainder);
}

// Exactly one full turn stays a full turn instead of becoming 0, so ScreenArcOf can still give a
// sweep of 360 degrees.
double WithinOneTurn(double angle) {
    if (!std::isfinite(angle))
        return 0.0;
    angle = std::fmod(angle, 2.0 * kTwoPi);
    while (angle > kTwoPi)
        angle -= kTwoPi;
    while (angle < -kTwoPi)
        angle += kTwoPi;
    return angle;
}

} // namespace

std::vector<LinePiece> LineDashes(Vantrel::Geometry::Point2 from, Vantrel::Geometry::Point2 to, std::int32_t phase) {
    std::vector<LinePiece> dashes;
    const double length = std::hypot(to.m_x - from.m_x, to.m_y - from.m_y);
    // Written as a negated comparison so that a NaN length also ends here.
    if (!(std::fabs(length) > kZeroLength))
        return dashes;
    const double part = length / 10.0;
    // The period is cut to a whole number. Lengths under 5 give 0 and no dashes, which also keeps
    // Modulo from dividing by zero.
    const auto period = static_cast<std::int32_t>(2.0 * part);
    if (period <= 0)
        return dashes;
    const double ux = (to.m_x - from.m_x) / length;
    const double uy = (to.m_y - from.m_y) / length;
    const auto along = [&](double distance) {
        if (distance > length)
            return to;
        return Vantrel::Geometry::Point2{from.m_x + distance * ux, from.m_y + distance * uy};
    };
    const double shift = Modulo(phase, period);
    // Once the shift reaches a full part, a dash enters at the start of the line. With length 100
    // and phase 15 the pieces are 0 to 5, 15 to 25 and so on; the last, 95 to 105, is cut off at
    // the end point.
    if (part <= shift)
        dashes.push_back({from, along(shift - part)});
    for (int k = 0; k < 10; k += 2)
        dashes.push_back({along(k * part + shift), along((k + 1) * part + shift)});
    return dashes;
}

std::vector<ArcPiece> CircleDashes(std::int32_t phaseDegrees) {
    constexpr double kDegree = std::numbers::pi / 180.0;
    // The pattern repeats every 12 degrees, so wrapping the phase at 60 causes no jump. Phase 65
    // becomes 5 and the first dash runs from 5 to 11 degrees.
    const double phase = Modulo(phaseDegrees, 60) * kDegree;
    std::vector<ArcPiece> dashes;
    for (int i = 0; i < 60; i += 2)
        dashes.push_back({i * 6 * kDegree + phase, (i + 1) * 6 * kDegree + phase});
    return dashes;
}

std::vector<ArcPiece> ArcDashes(double start, double end, std::int32_t phase, std::int32_t n) {
    std::vector<ArcPiece> dashes;
    if (n <= 0)
        return dashes;
    // Folds the difference to at most half a turn: 270 degrees apart gives a span of 90.
    double span = std::fmod(std::fabs(start - end), kTwoPi);
    if (span > std::numbers::pi)
        span = kTwoPi - span;
    // The phase is widened before the multiplication so it cannot overflow. With n 10 and phase 3,
    // q is 12, which is step 2 of the second half.
    const std::int32_t q = Modulo(4 * static_cast<std::int64_t>(phase), 2 * static_cast<std::int64_t>(n));
    const double part = span / n;
    const double sub = part / n;
    const bool firstHalf = q < n;
    const double offset = (firstHalf ? q : q - n) * sub;
    for (std::int32_t i = 0; i < n; ++i) {
        const double a0 = start + i * part;
        const double a1 = start + (i + 1) * part;
        const double moving = a0 + offset;
        // In the first half the even parts shrink from their start while the odd ones grow; in the
        // second half the roles swap. At q 0 the even parts are full and the odd ones have no
        // length.
        const bool fromMoving = (i % 2 == 0) == firstHalf;
        dashes.push_back(fromMoving ? ArcPiece{moving, a1} : ArcPiece{a0, moving});
    }
    return dashes;
}

// Counting angles the other way round turns the end into the start: 30 to 90 degrees becomes start
// 270, sweep 60.
ScreenArc ScreenArcOf(double start, double end) {
    const double s = WithinOneTurn(start) * 180.0 / std::numbers::pi;
    const double e = WithinOneTurn(end) * 180.0 / std::numbers::pi;
    return {360.0 - e, e >= s ? e - s : 360.0 - (s - e)};
}

std::vector<ShadedRow> ShadedBarRows(const Vantrel::Geometry::Rectangle2& bar, double intensity, std::int32_t red,
                                     std::int32_t green, std::int32_t blue, bool darkenRed, bool darkenGreen,
                                     bool darkenBlue) {
    std::vector<ShadedRow> rows;
    const auto top = static_cast<std::int32_t>(bar.m_y);
    const auto bottom = static_cast<std::int32_t>(bar.m_y + bar.m_height);
    if (top >= bottom)
        return rows;
    const auto left = static_cast<std::int32_t>(bar.m_x);
    const auto right = static_cast<std::int32_t>(bar.m_x + bar.m_width);
    // A bar from 0 to 16 gets step 8 and threshold 10. At intensity 1 its rows darken by 1, 9, 17
    // up to 89 at row 11, then by 4 more per row.
    const std::int32_t step = 128 / (bottom - top);
    const double half = step * 0.5;
    const std::int32_t threshold = (2 * (top + bottom)) / 3;
    double shade = 1.0;
    for (std::int32_t y = top; y < bottom; ++y) {
        const auto k = static_cast<std::int32_t>(shade * intensity);
        const ShadedRow row{y, left, right, darkenRed ? red - k : red, darkenGreen ? green - k : green,
                            darkenBlue ? blue - k : blue};
        // A row with a colour part below 0 is left out, not clamped, so the list may be shorter
        // than the bar.
        if (row.m_red >= 0 && row.m_green >= 0 && row.m_blue >= 0)
            rows.push_back(row);
        shade += y > threshold ? half : step;
    }
    return rows;
}

} // namespace Vantrel::OSIndependence::XP2

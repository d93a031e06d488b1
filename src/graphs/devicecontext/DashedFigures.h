#pragma once

#include "Point2.h"
#include "Rectangle2.h"

#include <cstdint>
#include <vector>

namespace Vantrel::OSIndependence::XP2 {

// The pieces the device draws for its dashed, arced and shaded figures, in pixels (y down) and radians,
// worked out apart from any surface so that every device draws the same figure.

struct LinePiece {
    Vantrel::Geometry::Point2 m_from;
    Vantrel::Geometry::Point2 m_to;
};

struct ArcPiece {
    double m_start = 0.0;
    double m_end = 0.0;
};

// Ten equal parts, every other one drawn, shifted along the line by the phase (in pixels, modulo two
// parts): increasing the phase by 1 each frame makes the dashes march. A shift past a part's length
// starts with a lead dash at the first point. Nothing for a line without length.
std::vector<LinePiece> LineDashes(Vantrel::Geometry::Point2 from, Vantrel::Geometry::Point2 to, std::int32_t phase);

// 30 arcs of 6 degrees with 6-degree gaps, turned by the phase in degrees modulo 60.
std::vector<ArcPiece> CircleDashes(std::int32_t phaseDegrees);

// n dashes over the span between the two angles (the shorter way round), each part of one n-th drawn from
// or to a point that moves with the phase. Nothing for n <= 0.
std::vector<ArcPiece> ArcDashes(double start, double end, std::int32_t phase, std::int32_t n);

// An arc from start to end counter-clockwise as seen with y up, as a start angle and a sweep in degrees
// clockwise on the y-down screen; each angle first brought within one turn either way.
struct ScreenArc {
    double m_startDegrees = 0.0;
    double m_sweepDegrees = 0.0;
};
ScreenArc ScreenArcOf(double start, double end);

// One pixel row of a shaded bar and its colour.
struct ShadedRow {
    std::int32_t m_y = 0;
    std::int32_t m_left = 0;
    std::int32_t m_right = 0;
    std::int32_t m_red = 0;
    std::int32_t m_green = 0;
    std::int32_t m_blue = 0;
};

// Rows of the bar from the top, the flagged channels darkened more with every row (faster above two
// thirds of the way down); a row with a channel below 0 is left out. Nothing for a bar without height.
std::vector<ShadedRow> ShadedBarRows(const Vantrel::Geometry::Rectangle2& bar, double intensity, std::int32_t red,
                                     std::int32_t green, std::int32_t blue, bool darkenRed, bool darkenGreen,
                                     bool darkenBlue);

} // namespace Vantrel::OSIndependence::XP2

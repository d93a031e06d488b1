#include "VisualTool.h"

// The tools' drawing building blocks: each draws nothing until the tool drawing is built on them.

void VisualTool::placeResultPoint(Context&, std::int32_t) {}
void VisualTool::drawPointLevel(Context&, std::int32_t, bool) {}
void VisualTool::drawStartPosition(Context&, std::int32_t) {}
void VisualTool::drawStartPositionWithResult(Context&, std::int32_t) {}
void VisualTool::drawPointLine(Context&, std::int32_t) {}
void VisualTool::drawTwoPositions(Context&, std::int32_t) {}
void VisualTool::drawConnectingLine(Context&, std::int32_t) {}
void VisualTool::drawSlopeLine(Context&, std::int32_t) {}
void VisualTool::drawMarkerSpan(Context&, std::int32_t, bool) {}
void VisualTool::drawMarkerSpanAtLevel(Context&, std::int32_t, double) {}
void VisualTool::drawVerticalSpan(Context&, std::int32_t, double, double, double) {}
void VisualTool::drawHorizontalSpan(Context&, std::int32_t, double, double, double) {}
void VisualTool::collectToleranceSegment(Context&) {}
void VisualTool::drawToleranceSegments(Context&, bool, bool) {}
void VisualTool::drawStartEndLine(Context&, std::int32_t) {}
void VisualTool::drawExtendedStartEndLine(Context&) {}
void VisualTool::drawResultDot(Context&, std::int32_t) {}
void VisualTool::drawResultPositionDot(Context&, std::int32_t) {}
void VisualTool::placeInfoBox(Context&) {}
void VisualTool::drawPinnedTextBox(Context&) {}
void VisualTool::drawPointResult(Context&, std::int32_t) {}
void VisualTool::drawResult(Context&, std::int32_t) {}

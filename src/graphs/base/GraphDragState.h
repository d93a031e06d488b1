#pragma once

#include "Point2.h"

#include <cstdint>

// The gesture state of the graph windows: one gesture at a time on the one GUI thread, so every graph
// window shares it and a drag begun in one window may be ended in another. Plain variables without
// locks; GUI thread only. The visual tools and the coefficient definition read graphWheelZoomed.

inline constexpr std::int32_t DragNone = 0;
inline constexpr std::int32_t DragPan = 1;
inline constexpr std::int32_t DragZoomBox = 2;
inline constexpr std::int32_t DragXAxis = 3;
inline constexpr std::int32_t DragYAxis = 4;
inline constexpr std::int32_t DragTwoFinger = 5;

// One of the Drag values above.
extern std::int32_t GraphDragState;
// Device point of the last drag step.
extern Vantrel::Geometry::Point2 graphDragLastDevicePoint;
// World point of the last press.
extern Vantrel::Geometry::Point2 graphDragPressPoint;
// The next screen drawing resets every graph's view to its data box.
extern bool graphViewResetRequested;
// Set by every wheel zoom.
extern bool graphWheelZoomed;
// The first plot's number of curve points, stored just before the graph information is asked for.
extern std::int32_t graphInfoPointCount;

// Whether a graph gesture is in progress (the state is not DragNone).
bool IsGraphDragActive();
// Everything back to its start-up value. For tests.
void ResetGraphGestureState();

/*
 * Defines the shared gesture variables with their idle values; ResetGraphGestureState repeats
 * those values by hand, so a new variable needs a line in both places.
 */
#include "GraphDragState.h"

std::int32_t GraphDragState = DragNone;
Vantrel::Geometry::Point2 graphDragLastDevicePoint;
Vantrel::Geometry::Point2 graphDragPressPoint;
bool graphViewResetRequested = false;
bool graphWheelZoomed = false;
std::int32_t graphInfoPointCount = 0;

bool IsGraphDragActive() {
    return GraphDragState != DragNone;
}

void ResetGraphGestureState() {
    GraphDragState = DragNone;
    graphDragLastDevicePoint = {};
    graphDragPressPoint = {};
    graphViewResetRequested = false;
    graphWheelZoomed = false;
    graphInfoPointCount = 0;
}

#pragma once

#include "SmartCountedPtr.h"

class NimbralOSDeviceContext;

// One tolerance bar at (x, y), `width` long: a grey track between end ticks `margin` in from its ends, a
// fill from the centre towards the lower limit by `p` or the upper limit by `q` (from the left end by
// `q` when one-sided), red once a position is beyond its limit, and a marker at the fill's end (an arrow
// for a position clamped at 1.1). `thickness` widens the track; every length is multiplied by `scale`.
void DrawToleranceBar(const SmartCountedPtr<NimbralOSDeviceContext>& dc, int x, int y, int width, int margin,
                      int thickness, double p, double q, bool oneSided, double scale);

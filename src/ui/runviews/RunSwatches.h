#pragma once

#include "SmartCountedPtr.h"

class KvRun;
class KvTest;
class NimbralOSDeviceContext;

// The graph-colour swatch of a run centred at (x, y), radius 5 times the scale; for a summary row one more
// for each following run of its batch, each 5 scaled pixels lower. On the screen (scale exactly 1) a
// smooth filled circle with a black circle over it, on paper a filled and an outlined ellipse.
void DrawRunSwatches(const SmartCountedPtr<NimbralOSDeviceContext>& dc, const KvTest& test, KvRun& run, int x,
                     int y, double scale);

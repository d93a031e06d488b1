#pragma once

class RedrawRequest;

// The repaint pacing of the windows. A window calls RequestRedraw whenever what it shows changes; the
// request is looked up but its flag is not set, so the change shows at the next timed repaint (at most
// one [Main] UpdateSpeed interval later) and a burst of changes costs one repaint.
void RequestRedraw();
// Clears the pending flag after a repaint of the whole screen.
void ClearRedrawRequest();
// The operating-system main object's redraw request, else the process-wide one.
RedrawRequest& CurrentRedrawRequest();

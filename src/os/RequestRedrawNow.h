#pragma once

// An immediate repaint of the main window (the main desktop's): sets the redraw request's flag and
// paints the window at once; only the flag when there is no main window.
void RequestRedrawNow();

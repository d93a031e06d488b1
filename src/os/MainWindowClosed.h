#pragma once

#include <atomic>

// Set by the main window procedure when the main window is destroyed and never cleared; threads that
// run until the program ends (the stream pipe server among them) look at it between their waits.
extern std::atomic<bool> gMainWindowClosed;

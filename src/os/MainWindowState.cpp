/*
 * Holds the window's switches and the touch start tick in plain globals, reached only through the
 * functions below; no lock guards them.
 */
#include "MainWindowState.h"

#include "OSMainAccess.h"

namespace {
bool gMinimised = false;
bool gPaintingEnabled = true;
std::uint32_t gTouchDownTick = 0;
bool gTooltipsEnabled = false;
} // namespace

bool IsMainWindowMinimized() {
    return gMinimised;
}

void SetMainWindowMinimized(bool minimised) {
    gMinimised = minimised;
}

bool PaintingEnabled() {
    return gPaintingEnabled;
}

void SetPaintingEnabled(bool enabled) {
    gPaintingEnabled = enabled;
}

void RestartTouchDownTimer() {
    // Each call overwrites the earlier start, so with several fingers the last one down counts.
    gTouchDownTick = OSMainAccess::milliseconds();
}

void ClearTouchDownTimer() {
    gTouchDownTick = 0;
}

std::uint32_t TouchDownStartTick() {
    return gTouchDownTick;
}

bool TooltipsEnabled() {
    return gTooltipsEnabled;
}

void SetTooltipsEnabled(bool enabled) {
    gTooltipsEnabled = enabled;
}

bool IsWindows8OrLater() {
    return true;
}

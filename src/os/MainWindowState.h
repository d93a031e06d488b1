#pragma once

#include <cstdint>

// What the main window's procedure keeps for the rest of the program to ask. GUI thread only.

// Set while the main window is minimised; the procedure then paints nothing.
bool IsMainWindowMinimized();
void SetMainWindowMinimized(bool minimised);

// The painting switch (on at start): the main desktop turns it off with "PausePainting" and on again
// with "AllowPainting"; while it is off the window keeps its last picture.
bool PaintingEnabled();
void SetPaintingEnabled(bool enabled);

// The touch-down stopwatch: every finger-down starts it at the current tick (for 10000 s) and every
// left-button release sets its start tick to 0. A button takes a non-zero start tick as the moment its
// press began.
void RestartTouchDownTimer();
void ClearTouchDownTimer();
std::uint32_t TouchDownStartTick();

// The tooltip switch, INI [Display] ToolTips (off when "0"), read when the main window is made.
bool TooltipsEnabled();
void SetTooltipsEnabled(bool enabled);

// The systems this program runs on have the touch and long-press behaviour of Windows 8 and later.
bool IsWindows8OrLater();

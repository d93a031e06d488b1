#pragma once

// True while an on-screen keypad that an edit field asked for is open; the vertical desktop sets and
// clears it, the settings bottom toolbar reads it. False at start. GUI thread only.
bool KeypadOpen();
void SetKeypadOpen(bool open);

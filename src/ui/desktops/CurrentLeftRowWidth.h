#pragma once

// The width of the vertical desktop's left row, set by every build of the desktop (0 until then); the
// top toolbar's prompt area and the bottom toolbar size themselves from it. GUI thread only.
int CurrentLeftRowWidth();
void SetCurrentLeftRowWidth(int width);

#pragma once

// The height the vertical desktop's build leaves to the readout (0 until it has been built); the
// readout-height drag stays 100 pixels short of it. GUI thread only.
int ReadoutSpaceHeight();
void SetReadoutSpaceHeight(int height);

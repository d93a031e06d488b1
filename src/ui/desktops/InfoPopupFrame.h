#pragma once

#include "SmartCountedPtr.h"

class NimbralOSDeviceContext;

// The frame of the rounded information popups: the clip to the rounded rectangle with its gradient
// fill before the content, and the black outline after it. GUI thread only.
void BeginInfoPopupFrame(const SmartCountedPtr<NimbralOSDeviceContext>& dc, int width, int height);
void EndInfoPopupFrame(const SmartCountedPtr<NimbralOSDeviceContext>& dc, int width, int height);

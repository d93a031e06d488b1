#pragma once

#include "LayoutModalWindow.h"
#include "SmartCountedPtr.h"

// Frames a popup's content in a modal window centred in an area of the given size; a content larger than
// the area starts at its edge. The modal window keeps the content.
SmartCountedPtr<LayoutModalWindow> MakeCenteredModalWindow(SmartCountedPtr<ZendalLayoutWindow> content,
                                                           int areaWidth, int areaHeight, bool modal,
                                                           bool closesOnOutsideInput);

#pragma once

#include "NimbralOSColor.h"
#include "SmartCountedPtr.h"

class NimbralOSDeviceContext;

// An optional painter of a window's background and border: when a window has one, it draws them in
// place of the window's rectangle fill and frame, in the window's own coordinates.
class ZendalLayoutPainter {
public:
    ZendalLayoutPainter() = default;
    ZendalLayoutPainter(const ZendalLayoutPainter&) = delete;
    ZendalLayoutPainter& operator=(const ZendalLayoutPainter&) = delete;
    virtual ~ZendalLayoutPainter();

    virtual void drawBackground(SmartCountedPtr<NimbralOSDeviceContext> dc, NimbralOSColor colour) = 0;
    virtual void drawBorder(SmartCountedPtr<NimbralOSDeviceContext> dc, NimbralOSColor colour) = 0;
};

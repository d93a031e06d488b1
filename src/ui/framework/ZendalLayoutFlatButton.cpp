/*
 * Paints a button face in three layers, shadow, face and outline, where the order matters because
 * the face covers all of the shadow but its right and bottom strips.
 */
#include "ZendalLayoutFlatButton.h"

#include "NimbralOSDeviceContext.h"

namespace {

constexpr NimbralOSColor kShadowOuter{255, 255, 255, 128, false};
constexpr NimbralOSColor kShadowCentre{0, 0, 0, 128, false};
constexpr NimbralOSColor kFace{196, 196, 196, 0, false};
constexpr NimbralOSColor kOutline{64, 64, 64, 0, false};
constexpr int kCorner = 10;
constexpr double kShadowFocus = 0.85;

} // namespace

ZendalLayoutFlatButton::ZendalLayoutFlatButton(const ZendalDataGuid& eventKey, int x, int y, int width,
                                               int height)
    : ZendalLayoutButton(eventKey, x, y, width, height, kStyleShaded) {}

// The face leaves 4 pixels of the shadow showing on the right and at the bottom.
void ZendalLayoutFlatButton::paintBackground(DeviceContext dc) {
    // At a width of 100 the shadow reaches x = 99 and the face 95, which leaves 4 pixels of
    // shadow.
    const int w = width();
    const int h = height();
    dc->fillRoundRectGradient(0, 0, w - 1, h - 1, kCorner, kShadowOuter, kShadowCentre, kShadowFocus);
    dc->fillRoundRectSmooth(0, 0, w - 5, h - 5, kCorner, kFace);
    dc->drawRoundRectSmooth(0, 0, w - 5, h - 5, kCorner, kOutline, 1);
}

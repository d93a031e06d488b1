/*
 * Brackets the drawing of a popup's content; each begin needs its end, which restores the saved
 * clip.
 */
#include "InfoPopupFrame.h"

#include "NimbralOSDeviceContext.h"

namespace {
constexpr int kCorner = 20;
}

void BeginInfoPopupFrame(const SmartCountedPtr<NimbralOSDeviceContext>& dc, int width, int height) {
    dc->saveClip();
    dc->clipToRoundRect(0, 0, width, height, kCorner);
    dc->fillGlossBar(0, 0, width, height, 0);
}

void EndInfoPopupFrame(const SmartCountedPtr<NimbralOSDeviceContext>& dc, int width, int height) {
    // The rounded clip goes before the outline is drawn, so it cannot cut the line.
    dc->clearClip();
    dc->restoreClip();
    dc->drawRoundRectSmooth(0, 0, width, height, kCorner, NimbralOSColor{0, 0, 0}, 1);
}

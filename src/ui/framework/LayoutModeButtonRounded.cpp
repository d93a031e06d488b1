/*
 * Gives the mode button a glossy face with rounded corners and a grey outline, and lets a fixed
 * caption replace the ones that change with the mode.
 */
#include "LayoutModeButtonRounded.h"

#include "NimbralOSDeviceContext.h"

namespace {

constexpr int kCornerDiameter = 20;

} // namespace

LayoutModeButtonRounded::LayoutModeButtonRounded(const ZendalDataGuid& id, int x, int y, int width,
                                                 int height, ZendalDataGuid* currentKey, int style,
                                                 bool postsOwnEvent)
    : LayoutModeButton(id, x, y, width, height, currentKey, style, postsOwnEvent) {}

LayoutModeButtonRounded::~LayoutModeButtonRounded() = default;

void LayoutModeButtonRounded::paintBackground(DeviceContext dc) {
    dc->saveClip();
    // The gloss bar is filled as a plain rectangle, so the clip cuts its corners. Saving and
    // restoring around it keeps this clip from affecting later drawing.
    dc->clipToRoundRect(0, 0, width() + 2, height() + 2, kCornerDiameter);
    dc->fillGlossBar(0, 0, width(), height(), 0);
    dc->clearClip();
    dc->restoreClip();
}

void LayoutModeButtonRounded::paintBorder(DeviceContext dc) {
    dc->drawRoundRectSmooth(0, 0, width(), height(), kCornerDiameter, {153, 153, 153, 0, false}, 2);
}

std::wstring LayoutModeButtonRounded::captionText() const {
    // A fixed caption, once set, hides the mode captions; leave it empty to have the text follow
    // the mode.
    if (!m_captionText.empty())
        return m_captionText;
    return LayoutModeButton::captionText();
}

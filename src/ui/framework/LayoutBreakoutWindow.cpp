/*
 * Slides a popup into place while painting only the part that has reached its final rectangle.
 * That rectangle, the band, is recorded before build moves the window to its starting point and
 * hands a slide animation to the shared list. During the slide beginClip and endClip bracket the
 * painting; endBreakout ends the clipping for good.
 */
#include "LayoutBreakoutWindow.h"

#include "LayoutPopupWindow.h"
#include "NimbralOSDeviceContext.h"
#include "ZendalLayoutAnimationList.h"
#include "ZendalLayoutAnimationSlideInWindow.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kShadowStartGrey = 153;
constexpr int kShadowGreyStep = 14;

NimbralOSColor Grey(int level) {
    return {level, level, level, 0, false};
}

} // namespace

LayoutBreakoutWindow::LayoutBreakoutWindow(const ZendalDataGuid& id, int x, int y, int width, int height,
                                           int slideDirection)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_popupId(id), m_slideDirection(slideDirection) {
    setBandToRectangle();
    ZendalLayoutAnimationList::clear();
}

LayoutBreakoutWindow::~LayoutBreakoutWindow() {
    // The slide was given a pointer to this window, so it must be off the list before the window
    // is gone.
    ZendalLayoutAnimationList::clear();
}

void LayoutBreakoutWindow::setBandToRectangle() {
    m_bandLeft = x();
    m_bandTop = y();
    m_bandRight = x() + width();
    m_bandBottom = y() + height();
}

// With y 100 and height 60 the window starts at 40 when sliding from above, else at 160. The band
// must already be set: taken after setPosition it would lie at the starting point.
void LayoutBreakoutWindow::build() {
    const int startY = m_slideDirection == kSlideFromAbove ? y() - height() : y() + height();
    setPosition(x(), startY);
    SmartCountedPtr<ZendalLayoutAnimation> slide(
        new ZendalLayoutAnimationSlideInWindow(this, x(), startY, 0, height(), 1, m_slideDirection));
    slide->setDuration(kSlideDuration);
    ZendalLayoutAnimationList::add(slide);
}

void LayoutBreakoutWindow::cancelAnimations() {
    ZendalLayoutAnimationList::clear();
}

void LayoutBreakoutWindow::beginClip(DeviceContext dc) {
    if (!m_clips)
        return;
    int originX = 0;
    int originY = 0;
    // With the band from 100 to 160 and the origin at y 40, the clip runs from 60 to 120 locally,
    // so a window 60 high is still hidden.
    dc->origin(originX, originY);
    dc->saveClip();
    // Popups lie at the top level, so the band is in screen coordinates; the clip goes through the origin.
    dc->clipToRect(0, m_bandTop - originY, kScreenWidth, m_bandBottom - originY);
}

// Tests the same flag as beginClip, so endBreakout must not come between the two calls, or the
// saved clip stays unrestored.
void LayoutBreakoutWindow::endClip(DeviceContext dc) {
    if (!m_clips)
        return;
    dc->clearClip();
    dc->restoreClip();
}

void LayoutBreakoutWindow::endBreakout() {
    m_clips = false;
}

void LayoutBreakoutWindow::paintBackground(DeviceContext dc) {
    dc->fillRoundRectSmooth(0, 0, width() - 1, height() - 1, 20, {128, 128, 128, 25, false});
}

int LayoutBreakoutWindow::handleQuery(const ZendalDataGuid& key, int code, std::wstring, std::wstring,
                                      std::wstring, std::wstring, std::wstring) {
    return LayoutPopupWindow::answerIdentityQuery(m_popupId, key, code);
}

void LayoutBreakoutWindow::fitToChildrenNear(double marginX, double marginY, int placement, double pointX,
                                             double pointY) {
    // The base may change the rectangle, so the band is taken again afterwards.
    ZendalLayoutWindow::fitToChildrenNear(marginX, marginY, placement, pointX, pointY);
    setBandToRectangle();
}

void LayoutBreakoutWindow::drawHorizontalShadow(DeviceContext dc, int x1, int y1, int x2, int y2) {
    // Levels run 153, 139, 125 and so on; the eleventh line has 13, the last level that is not
    // negative.
    int grey = kShadowStartGrey;
    for (int lineY = y1; lineY < y2; ++lineY) {
        dc->drawLine(x1, lineY, x2, lineY, Grey(grey));
        grey -= kShadowGreyStep;
    }
}

void LayoutBreakoutWindow::drawVerticalShadow(DeviceContext dc, int x1, int y1, int x2, int y2) {
    int grey = kShadowStartGrey;
    for (int column = x1; column < x2; ++column) {
        const int k = column - x1;
        // Each column is one pixel longer at both ends than the one before: for y1 0 and y2 100,
        // first 8 to 92, then 7 to 93.
        dc->drawLine(column, y1 + 8 - k, column, y2 - 8 + k, Grey(grey));
        grey -= kShadowGreyStep;
    }
}

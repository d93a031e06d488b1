/*
 * Paints the bar in two passes, first the band and then the icon, arrow and text, with a running
 * offset that moves the text right past what precedes it. Subclasses supply the parts through
 * virtual getters. Both passes call beforePaint, so an override must tolerate running twice for
 * one repaint.
 */
#include "LayoutPrompt.h"

#include "ColorCatalogSource.h"
#include "FrameworkAppSettings.h"
#include "MainLog.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSIcon.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"

namespace {

constexpr int kIconLeft = 4;
constexpr int kArrowSize = 32;
constexpr int kArrowAdvance = 38;
constexpr int kIndent = 5;
constexpr int kTextMargin = 4;

} // namespace

LayoutPrompt::LayoutPrompt(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

LayoutPrompt::~LayoutPrompt() = default;

LayoutPrompt::Icon LayoutPrompt::promptIcon() const {
    return {};
}

void LayoutPrompt::paintBackground(DeviceContext dc) {
    beforePaint();
    // A pending log error outranks the theme, so the red shows in the flat theme as well.
    if (MainLogErrorPending()) {
        dc->fillRect(0, 0, width(), height(), {255, 64, 64, 0, false});
        return;
    }
    if (FrameworkAppSettings::current().isFlatTheme()) {
        dc->fillRect(0, 0, width(), height(), ColorCatalogSource::current().themeColor());
        return;
    }
    dc->fillToolbarBand(0, 0, width() - 1, height(), backgroundColour());
}

void LayoutPrompt::paintContent(DeviceContext dc) {
    beforePaint();
    int offset = 0;
    if (const Icon icon = promptIcon()) {
        const int size = icon->height();
        const int top = (height() - size) / 2;
        dc->drawIcon(icon, kIconLeft, top, height() + 4, height() - top - 4);
        offset = size;
    }
    if (indentsText())
        offset += kIndent;
    if (arrowIconCode() != kNoArrow) {
        // Any code other than kNoArrow and kArrowUp gets the down arrow.
        const int id = arrowIconCode() == kArrowUp ? kIconArrowUp : kIconArrowDown;
        const Icon arrow = OSMainAccess::current()->newIcon(id, kArrowSize, kArrowSize);
        if (arrow)
            dc->drawIcon(arrow, kIconLeft, (height() - kArrowSize) / 2, kArrowSize, kArrowSize);
        // The room is reserved even when no arrow icon was obtained, so the text keeps its place:
        // without icon or indent it starts at 38 + 4 = 42.
        offset += kArrowAdvance;
    }
    dc->drawTextFitted(offset + kTextMargin, 0, width() - offset - kTextMargin, height() - 1,
                       promptTextColour(textColour()), promptText(), textStyle());
}

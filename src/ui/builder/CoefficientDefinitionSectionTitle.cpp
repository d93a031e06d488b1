/*
 * Draws the coefficient's full name in one 28-high line, starting 16 lower when the section has a
 * header, and draws just what drawHeader() gives while the section is collapsed.
 */
#include "CoefficientDefinitionSectionTitle.h"

#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"

void CoefficientDefinitionSectionTitle::draw(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                             std::int32_t width) {
    drawHeader(dc, x, y, width);
    if (!isExpanded())
        return;
    const std::int32_t top = hasHeader() ? y + 16 : y;
    const auto style = OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 24, 0);
    dc->drawTextLeft(x, top, x + width, top + 28, fieldColour(), coefficient()->fullName(), style);
}

#include "CoefficientDefinitionDivider.h"

#include "NimbralOSDeviceContext.h"

void CoefficientDefinitionDivider::draw(const DeviceContext& dc, std::int32_t x, std::int32_t y,
                                        std::int32_t width) {
    drawHeader(dc, x, y, width);
    dc->drawLine(x, y + 9, width, y + 9, kSectionBlack);
    dc->drawLine(x, y + 11, width, y + 11, kSectionBlack);
}

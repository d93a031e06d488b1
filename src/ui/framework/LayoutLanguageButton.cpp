/*
 * Paints a standard button and adds a status dot, green or grey.
 */
#include "LayoutLanguageButton.h"

#include "NimbralOSDeviceContext.h"
#include "ZendiTextManager.h"

LayoutLanguageButton::LayoutLanguageButton(const ZendalDataGuid& id, int x, int y, int width, int height,
                                           std::wstring language)
    : ZendalLayoutButton(id, x, y, width, height, kStyleShaded), m_language(std::move(language)) {}

LayoutLanguageButton::~LayoutLanguageButton() = default;

void LayoutLanguageButton::paintContent(DeviceContext dc) {
    ZendalLayoutButton::paintContent(dc);
    const bool current = m_language == ZendiTextManager::instance().currentLanguage();
    // Drawn after the base content so that it lies on top. The language is compared at each paint,
    // so a language change shows at the next repaint without any notification.
    dc->fillCircleSmooth(
        10, 10, 7, current ? NimbralOSColor{0, 255, 0, 0, false} : NimbralOSColor{196, 196, 196, 0, false});
}

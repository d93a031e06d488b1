/*
 * Hands windows the live colour records, so a changed record shows at the next paint. A missing
 * colour gets a new fixed entry with its default, which is not added to the catalogue.
 */
#include "ColorManagerCatalogSource.h"

#include "ColorManager.h"
#include "FixedColorEntry.h"

SmartCountedPtr<ColorEntry> ColorManagerCatalogSource::atKey(const ZendalDataGuid& key) const {
    ColorManager& colours = ColorManager::instance();
    if (colours.holdsColour(key))
        return colours.record(key);
    const ColorValue fallback = ColorManager::fallbackColour(key);
    return SmartCountedPtr<ColorEntry>(
        new FixedColorEntry(fallback.m_red, fallback.m_green, fallback.m_blue));
}

void ColorManagerCatalogSource::install() {
    static const ColorManagerCatalogSource source;
    ColorCatalogSource::install(&source);
}

#pragma once

#include "ColorCatalogSource.h"

// The colour catalogue as the windows see it: the records of ColorManager::instance, which windows bind
// and read at each paint. A colour the catalogue lacks answers a detached entry with its default, so a
// settings file without it never stops a paint.
class ColorManagerCatalogSource : public ColorCatalogSource {
public:
    SmartCountedPtr<ColorEntry> atKey(const ZendalDataGuid& key) const override;

    // Puts the colour settings in place of the built-in colours for every window; called at start-up.
    static void install();
};

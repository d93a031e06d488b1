/*
 * Picks the colour catalogue in force, in the order test double, installed catalogue, built-in
 * one, and answers colour lookups through its virtual atKey. The choice is made at each call of
 * current, so a later install takes effect at the next lookup.
 */
#include "ColorCatalogSource.h"

#include "DefaultColorCatalog.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const ColorCatalogSource* gInstalledColorCatalogSource = nullptr;

const ZendalSeamRegistry::Declaration kColorCatalogSourceSeam("ColorCatalogSource", [] {
    return gInstalledColorCatalogSource != nullptr;
});

} // namespace

ColorCatalogSource::~ColorCatalogSource() = default;

NimbralOSColor ColorCatalogSource::colourOf(const ZendalDataGuid& key) const {
    return atKey(key)->colour();
}

NimbralOSColor ColorCatalogSource::themeColor() const {
    return colourOf(L"ThemeColor");
}

const ColorCatalogSource& ColorCatalogSource::current() {
    if (const ColorCatalogSource* fake = ZendalInstanceSeam<ColorCatalogSource>::override())
        return *fake;
    if (gInstalledColorCatalogSource)
        return *gInstalledColorCatalogSource;
    // Made at the first call that needs it and never deleted, so it still answers while other
    // statics are destroyed at exit.
    static const DefaultColorCatalog* const builtIn = new DefaultColorCatalog();
    return *builtIn;
}

void ColorCatalogSource::install(const ColorCatalogSource* source, std::source_location where) {
    // Only the pointer is kept; ownership stays with the caller.
    gInstalledColorCatalogSource = source;
    kColorCatalogSourceSeam.recordInstall(where);
}

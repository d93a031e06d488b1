#include "ColorCatalogSource.h"

#include "DefaultColorCatalog.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const ColorCatalogSource* gInstalled = nullptr;

const ZendalSeamRegistry::Declaration kSeam("ColorCatalogSource", [] { return gInstalled != nullptr; });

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
    if (gInstalled)
        return *gInstalled;
    static const DefaultColorCatalog* const builtIn = new DefaultColorCatalog();
    return *builtIn;
}

void ColorCatalogSource::install(const ColorCatalogSource* source, std::source_location where) {
    gInstalled = source;
    kSeam.recordInstall(where);
}

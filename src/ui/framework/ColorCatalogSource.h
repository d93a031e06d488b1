#pragma once

#include "ColorEntry.h"
#include "NimbralOSColor.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <source_location>

// Where windows look up the named colours of the user interface. The application settings install
// their colour catalogue here at start-up; until then the built-in catalogue of default colours
// answers.
class ColorCatalogSource {
public:
    ColorCatalogSource() = default;
    ColorCatalogSource(const ColorCatalogSource&) = delete;
    ColorCatalogSource& operator=(const ColorCatalogSource&) = delete;
    virtual ~ColorCatalogSource();

    // The entry under the key; empty when the catalogue holds none.
    virtual SmartCountedPtr<ColorEntry> atKey(const ZendalDataGuid& key) const = 0;

    // The colour of the entry; a missing entry throws BaseException "operator->() NULL PTR".
    NimbralOSColor colourOf(const ZendalDataGuid& key) const;
    // The colour of "ThemeColor".
    NimbralOSColor themeColor() const;

    // The installed catalogue (a test double first, ZendalInstanceSeam), else the built-in one.
    static const ColorCatalogSource& current();
    // Installs the settings' own catalogue; null goes back to the built-in one. It must outlive its use.
    static void install(const ColorCatalogSource* source,
                        std::source_location where = std::source_location::current());
};

// The keys of the catalogue's colours that several widgets draw with, declared once so that files batched
// into one compilation agree.
namespace AppColorKeys {
inline const ZendalDataGuid kAppColorFocus(L"AppColorFocus");
inline const ZendalDataGuid kAppColorHint(L"AppColorHint");
inline const ZendalDataGuid kAppColorText(L"AppColorText");
} // namespace AppColorKeys

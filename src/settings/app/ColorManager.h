#pragma once

#include "ColorSettings.h"
#include "SettingsCatalogue.h"
#include "ZendalDataGuid.h"

#include <string>

// The named colours of the interface, one ColorSettings record each, in the catalogue's order; a
// section of the settings file. Windows ask by name (`colourOf`) or bind a record and read it at each
// paint. After a settings file without some colour, asking for it gives the colour's default (and one
// main-log line) rather than stopping the paint.
class ColorManager : public SettingsCatalogue<ColorManager, ColorSettings> {
public:
    // The sixty colours with their defaults.
    ColorManager();

    std::wstring elementName() const override { return L"colorManager"; }
    bool isOldVersion() const override { return moduleVersion() < 6; }

    // The colour under the key; a key the catalogue lacks gives its default.
    ColorValue colourOf(const ZendalDataGuid& key);
    ColorValue appErrorBackground() { return colourOf(L"AppErrorBackground"); }
    ColorValue appSettingsBackground() { return colourOf(L"AppSettingsBackground"); }
    ColorValue appSettingsText() { return colourOf(L"AppSettingsText"); }
    ColorValue themeColor() { return colourOf(L"ThemeColor"); }

    // True when the catalogue holds a record under the key; asking leaves no entry behind.
    bool holdsColour(const ZendalDataGuid& key);

    // The default of a named colour (black for a name without one), as stands in for a colour missing
    // from the catalogue or a damaged record; the first stand-in of each name goes to the main log.
    static ColorValue fallbackColour(const ZendalDataGuid& key);
};

VANTREL_CATALOGUE_EXTERN(ColorManager, ColorSettings);

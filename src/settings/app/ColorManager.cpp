/*
 * Fills the colour catalogue from the built-in defaults and answers colours by key, going back to
 * those same defaults when a record is missing.
 */
#include "ColorManager.h"

#include "DefaultColorCatalog.h"
#include "MainLog.h"

#include <set>

namespace {

// The built-in catalogue of the window framework holds the defaults; it is never changed here.
const DefaultColorCatalog& Defaults() {
    // Allocated once and never freed, so the defaults stay usable while other statics are
    // destroyed at exit.
    static const DefaultColorCatalog* const defaults = new DefaultColorCatalog();
    return *defaults;
}

} // namespace

ColorManager::ColorManager() {
    const DefaultColorCatalog& defaults = Defaults();
    for (const std::wstring& key : defaults.keys()) {
        const ColorValue colour = defaults.atKey(key)->colour();
        addRecord(new ColorSettings(key, colour.m_red, colour.m_green, colour.m_blue, 0));
    }
}

bool ColorManager::holdsColour(const ZendalDataGuid& key) {
    return containsKey(key) && atKey(key).get() != nullptr;
}

ColorValue ColorManager::colourOf(const ZendalDataGuid& key) {
    if (!holdsColour(key))
        return fallbackColour(key);
    return atKey(key)->colour();
}

ColorValue ColorManager::fallbackColour(const ZendalDataGuid& key) {
    static std::set<std::wstring> reported;
    // insert answers true only for a name not seen before, so a hundred paints with the same
    // missing colour log one line.
    if (reported.insert(key.toWideString()).second)
        WriteMainLog(L"Colour \"" + key.toWideString() +
                     L"\" is missing from the colour settings; its default is used");
    const SmartCountedPtr<ColorEntry> builtIn = Defaults().atKey(key);
    return builtIn ? builtIn->colour() : ColorValue{};
}

VANTREL_CATALOGUE_MADE(ColorManager, ColorSettings);

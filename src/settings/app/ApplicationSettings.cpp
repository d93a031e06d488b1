/*
 * Fills a new record with its key and the defaults, theme raised.
 */
#include "ApplicationSettings.h"

ApplicationSettings::ApplicationSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(kThemeKey, kThemeRaised, 0, kThemeListId);
    addField(L"CurMag-zodi", L"MagNone-zodi", 0);
}

#include "LoadsSettings.h"

LoadsSettings::LoadsSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"MaxLoadAllowed", L"100.0", 1, 5, 14, 0);
}

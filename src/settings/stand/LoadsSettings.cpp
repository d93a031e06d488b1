/*
 * Builds the load record from fixed rows of default text; the one default that is not a literal is
 * the load-cell key, asked from the catalogue source during construction.
 */
#include "LoadsSettings.h"

#include "LoadCellCatalogSource.h"
#include "StandChoiceLists.h"

LoadsSettings::LoadsSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"ExportWithMinusSign", L"Compression", 5, StandChoiceLists::kNegativeLoad);
    addField(L"PinchLoad", L"0.0", 1, 8, 23, 3);
    addField(L"GripLoad", L"0.0", 1, 8, 23, 3);
    addField(L"FrameCapacity", L"0.0", 7, 8, 23, 3);
    addField(L"CurLoadCell", LoadCellCatalogSource::current().key(LoadCellCatalogSource::kDefaultIndex), 5,
             StandChoiceLists::kLoadCell);
    // Shared with the static function, so a fresh record and an older one that gains the field get
    // the same default.
    addMaxLoadAllowedField(*this);
    addField(L"CurExtensometer", L"", 0, 12, 0, 0);
}

void LoadsSettings::addMaxLoadAllowedField(SettingsRecord& record) {
    record.addField(L"MaxLoadAllowed", L"100.0", 1, 5, 14, 0);
}

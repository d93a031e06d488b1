/*
 * Fills the correction record with its key and the switch, initially off.
 */
#include "ExtensometerCorrections.h"

#include "StandChoiceLists.h"

ExtensometerCorrections::ExtensometerCorrections(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"EnabledFlagExtensometer", L"No", 5, StandChoiceLists::kYesNo);
}

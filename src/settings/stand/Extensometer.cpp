/*
 * Fills an extensometer record with its key, the given name, zero calibration values and the
 * switch off. ExtensometerManager repeats these field keys as text to copy and switch records, so
 * a key renamed here must be renamed there.
 */
#include "Extensometer.h"

#include "StandChoiceLists.h"

Extensometer::Extensometer(const ZendalDataGuid& key, const std::wstring& name) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"ExtensometerName", name, 1, 10, 0, 0);
    addField(L"ExtensometerDuzeLength", L"0.0", 1, 10, 2, 0);
    addField(L"ExtensometerTensionVolts", L"0.0", 1, 10, 13, 0);
    addField(L"ExtensometerTensionDistance", L"0.0", 1, 10, 2, 0);
    addField(L"ExtensometerCompressionVolts", L"0.0", 1, 10, 13, 0);
    addField(L"ExtensometerCompressionDistance", L"0.0", 1, 10, 2, 0);
    // 0: kept off the record pages.
    addField(L"Enabled", L"No", 0, StandChoiceLists::kYesNo);
}

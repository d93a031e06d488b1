#pragma once

#include "SettingsRecord.h"

// The extensometer's correction switch: "EnabledFlagExtensometer" ("Yes" has the controller apply the
// calibration stored in the extensometer's chip).
class ExtensometerCorrections : public SettingsRecord {
public:
    // No fields: the record a list is read into.
    ExtensometerCorrections() = default;
    explicit ExtensometerCorrections(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"ExtensometerCorrections"; }
};

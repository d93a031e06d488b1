#pragma once

#include "SettingsRecord.h"

#include <string>

// The deflection compensation stored for one load cell: the serial number it belongs to, whether the
// compensation is on, and the deflection distance with the force at which it occurs (base units).
// Keyed by its "cId", a GUID text made when the entry is stored.
class DeflectionSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    DeflectionSettings() = default;
    DeflectionSettings(const ZendalDataGuid& id, const std::wstring& serialNumber, bool enabled,
                       double distance, double force);

    std::wstring elementName() const override { return L"DeflectionSettings"; }

    // The stored text of a distance or force: at least six decimals, and as many more as the value needs
    // to read back exactly, so that a small deflection is never stored as 0.
    static std::wstring storedNumberText(double value);
};

#pragma once

#include "SettingsRecord.h"

#include <string>

// One notation of the display formats: the unit of each kind of value, the resolution (step) of each
// kind of number, the angle, coordinate, radix, date and engineering-notation styles, the system of
// units and the height-mode state. Made with the metric defaults, or the imperial ones for the key
// "NotationImperial".
class DisplayFormatSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    DisplayFormatSettings() = default;
    // Every field with its defaults, then afterLoad.
    DisplayFormatSettings(const ZendalDataGuid& key, const std::wstring& name);

    std::wstring elementName() const override { return L"displayFormatSettings"; }

    // Keeps the stress, strain and area fields off the settings page and restores "FormatThickness"
    // when the record lacks it. A missing field of the five throws.
    void afterLoad() override;

    // Copies the values of this notation into the current one (index 0 of the display formats), the
    // height mode included. A key missing in either record throws; the keys before it are copied.
    void copyToCurrent();
};

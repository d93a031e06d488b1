#pragma once

#include "SettingsRecord.h"

#include <string>

// The squareness of one pair of axes: the angle between them (radians, a right angle by default) and
// the tangent and radial lengths the angle is taught from.
class SquarenessSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    SquarenessSettings() = default;
    SquarenessSettings(const ZendalDataGuid& id, const std::wstring& pairName);

    // Not the class name: the element keeps the name stored files have always had.
    std::wstring elementName() const override { return L"partViewSettings"; }
};

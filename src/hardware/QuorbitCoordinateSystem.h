#pragma once

#include "SettingsRecord.h"

// One coordinate system a readout dimension can be measured in: "cId" (its key) and its display name,
// the key's phrase in the language current when the record is made.
class QuorbitCoordinateSystem : public SettingsRecord {
public:
    static constexpr const wchar_t* kNameField = L"E6BFF69B-E985-4B7D-B889-F39A1B7E5C31";

    // No fields: the record a stored element is read into.
    QuorbitCoordinateSystem() = default;
    explicit QuorbitCoordinateSystem(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"coordinateSystem"; }
};

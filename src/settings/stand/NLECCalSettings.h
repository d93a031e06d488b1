#pragma once

#include "SettingsRecord.h"

#include <string>

// The calibration grid of the XY position correction in use: the spacing and number of its dots in X
// and Y, the dots' diameter, and the calibration's serial number and date. The position pipeline writes
// the grid it loaded into it and the grid-file reader the serial number and date.
class NLECCalSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    NLECCalSettings() = default;
    explicit NLECCalSettings(const ZendalDataGuid& id);

    std::wstring elementName() const override { return L"nlecCalSettings"; }
};

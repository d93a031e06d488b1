#pragma once

#include "SettingsRecord.h"

// The switches of the position corrections: NLEC in X and Y, SLEC per axis (X, Y, Z and the rotary
// axis Q) and squareness, each on exactly when its text is "Yes". "ErrCompCAA3" is stored with them and
// read by nothing; it and the Q switch have no row on the settings page. The position transforms take
// the switches only at start-up.
class ErrorCorrectionSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    ErrorCorrectionSettings() = default;
    explicit ErrorCorrectionSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"errorCorrectionSettings"; }

    // A missing switch throws BaseException "operator->() NULL PTR" naming the field class.
    bool isSLECXEnabled();
    bool isSLECYEnabled();
    bool isSLECZEnabled();
    bool isSLECQEnabled();
};

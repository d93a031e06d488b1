#pragma once

#include "SettingsRecord.h"

#include <string>

// The corrections the controller applies while it measures: the linear distance correction (a distance
// on a standard over the distance the stand observed for it), the deflection compensation (how far
// frame and load cell give way at a known force) and the switch to the load cell's own calibration
// table. Not kept per load cell: the deflection table writes the attached cell's values in here.
class LECSettings : public SettingsRecord {
public:
    // A divisor at most this far from 0 gives the neutral answer instead of a division.
    static constexpr double kZeroDivisor = 5e-8;
    static constexpr const wchar_t* kSerialNumberKey = L"LoadCellSerialNumber";

    // No fields: the record the settings file is read into.
    LECSettings() = default;
    explicit LECSettings(const ZendalDataGuid& id);

    std::wstring elementName() const override { return L"lecSettings"; }

    // The field "LoadCellSerialNumber", empty, at the end of the record.
    static void addSerialNumberField(SettingsRecord& record);

    // "DistanceLECStandard" / "DistanceLECObserved"; 1.0 for an observed distance near 0.
    static double lecFactor(SettingsRecord& record);
    // "DeflectionDistance" / "DeflectionForce" (distance per unit force); 0.0 for a force near 0.
    static double deflectionCompliance(SettingsRecord& record);

private:
    // The divisor is read first: near 0, the dividend is not read at all. A missing field throws.
    static double ratio(SettingsRecord& record, const wchar_t* dividend, const wchar_t* divisor,
                        double nearZero);
};

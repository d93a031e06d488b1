/*
 * Builds the correction record and derives the distance factor and the deflection compliance from
 * its fields. Both results come from ratio, which differs between them only in the fields read and
 * the answer for a divisor near 0.
 */
#include "LECSettings.h"

#include "StandChoiceLists.h"

#include <cmath>

LECSettings::LECSettings(const ZendalDataGuid& id) {
    addField(L"cId", id.toWideString(), 0);
    addField(L"EnabledFlagLEC", L"No", 5, StandChoiceLists::kYesNo);
    addField(L"DistanceLECStandard", L"0", 1, 10, 2, 0);
    addField(L"DistanceLECObserved", L"0", 1, 10, 2, 0);
    addField(L"EnabledFlagDeflection", L"No", 5, StandChoiceLists::kYesNo);
    addField(L"DeflectionDistance", L"0", 1, 10, 2, 0);
    addField(L"DeflectionForce", L"0", 1, 10, 1, 0);
    addField(L"EnabledFlagCellCalibrations", L"No", 5, StandChoiceLists::kYesNo);
    // Added last, where LECSettingsManager::afterLoad also appends it to an older record.
    addSerialNumberField(*this);
}

void LECSettings::addSerialNumberField(SettingsRecord& record) {
    // 7: the settings page accepts an empty text.
    record.addField(kSerialNumberKey, L"", 7, 10, 0, 0);
}

double LECSettings::ratio(SettingsRecord& record, const wchar_t* dividend, const wchar_t* divisor,
                          double nearZero) {
    const double by = record.atKey(divisor)->toDouble();
    // The magnitude is compared, so small negative divisors are caught too. A standard of 10 over
    // an observed 8 gives 1.25; the default observed "0" gives 1.0.
    if (std::fabs(by) <= kZeroDivisor)
        return nearZero;
    return record.atKey(dividend)->toDouble() / by;
}

double LECSettings::lecFactor(SettingsRecord& record) {
    return ratio(record, L"DistanceLECStandard", L"DistanceLECObserved", 1.0);
}

double LECSettings::deflectionCompliance(SettingsRecord& record) {
    // A distance of 0.5 at a force of 100 gives 0.005; the default force "0" gives 0.0, which
    // stands for no give.
    return ratio(record, L"DeflectionDistance", L"DeflectionForce", 0.0);
}

/*
 * Lists the extensometers straight from their records: the tick of a row is its "Enabled" field,
 * so a click writes the field and the next paint reads it back.
 */
#include "FormExtensometer.h"

#include "StandardButtons.h"
#include "ZendalDisplayFormatManager.h"

void FormExtensometer::afterList() {
    AddButtonColumn(*this, {L"ExtensometerNew", L"ExtensometerEdit", L"ExtensometerDelete"}, kPlaceTopRight,
                    kPlaceBelow);
}

std::wstring FormExtensometer::columnHeader(int column) {
    return ZendiTextManager::instance().phraseText(
        ZendalDataGuid(column == 0 ? L"ExtensometerName" : L"ExtensometerDuzeLength"));
}

std::wstring FormExtensometer::cellText(int column, int row, int) {
    const RecordPtr record = recordAt(row);
    if (column == 0)
        return record->fieldText(L"ExtensometerName");
    return ZendalDisplayFormatManager::instance().formatDistance(
        record->atKey(ZendalDataGuid(L"ExtensometerDuzeLength"))->toDouble(), L"", -1, true);
}

int FormExtensometer::cellCheckState(int, int row) {
    // Only "Yes" counts as ticked.
    return recordAt(row)->fieldEquals(L"Enabled", L"Yes") ? 1 : 0;
}

void FormExtensometer::cellClicked(int column, int row, int newState) {
    // The old tick goes before the new one is written, so the clicked row ends as the one set to
    // "Yes".
    if (newState)
        clearChecks();
    recordAt(row)->setFieldText(L"Enabled", newState ? L"Yes" : L"No");
    static_cast<void>(column);
}

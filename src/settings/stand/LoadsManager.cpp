/*
 * Answers load questions from the first load record and adjusts that record to the attached
 * hardware and the current set of fields. The queries read the record on each call, so a changed
 * setting shows at the next one.
 */
#include "LoadsManager.h"

#include "StandBoardQuery.h"
#include "StandLimit.h"

#include <cmath>

LoadsManager::LoadsManager() {
    addRecord(new LoadsSettings(L"LoadSettings-zodi"));
}

std::optional<double> LoadsManager::maxLoadAllowed() {
    return StandLimit::ofFirstRecord(*this, L"MaxLoadAllowed", "LoadsSettings");
}

double LoadsManager::pinchLoadNegative() {
    // The sign of the stored value does not matter: 5 and -5 both give -5.
    return -std::fabs(firstRecord("LoadsSettings")->atKey(L"PinchLoad")->toDouble());
}

double LoadsManager::gripLoad() {
    return firstRecord("LoadsSettings")->atKey(L"GripLoad")->toDouble();
}

ZendalDataGuid LoadsManager::currentLoadCell() {
    return firstRecord("LoadsSettings")->fieldText(L"CurLoadCell");
}

void LoadsManager::validateCurrentLoadCell() {
    const RecordPtr record = firstRecord("LoadsSettings");
    record->setFieldControlType(L"CurLoadCell", StandBoardQuery::isBoardAttached() ? 0 : 5);
    // Only a record lacking the limit gains the field; a limit already stored is kept.
    if (!record->holdsField(L"MaxLoadAllowed"))
        LoadsSettings::addMaxLoadAllowedField(*record);
    record->setFieldControlType(L"PinchLoad", 1);
    setModuleVersion(6);
}

bool LoadsManager::exportWithMinusSign() {
    // Compared exactly, so any text other than "Tension" answers false.
    return firstRecord("LoadsSettings")->fieldEquals(ZendalDataGuid(L"ExportWithMinusSign"), L"Tension");
}

VANTREL_CATALOGUE_MADE(LoadsManager, LoadsSettings);

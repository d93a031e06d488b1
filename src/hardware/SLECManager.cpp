/*
 * Fills the list with four tables in axis order and serves them by position, to the correction
 * through tableAt and to the list view through cellText.
 */
#include "SLECManager.h"

#include "BaseException.h"

SLECManager::SLECManager() {
    constexpr const wchar_t* kTables[][2] = {
        {L"ChannelNo1", L"X"}, {L"ChannelNo2", L"Y"}, {L"ChannelNo3", L"Z"}, {L"ChannelNo4", L"Q"}};
    // All four share one list key, so the order of adding is what ties a table to its axis.
    for (const auto& table : kTables)
        add(ZendalDataGuid(kListKey), RecordPtr(new SLECSettings(ZendalDataGuid(table[0]), table[1])));
}

SLECManager::RecordPtr SLECManager::tableAt(std::int32_t axis) {
    if (axis < 0 || axis >= size())
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "SLECSettings");
    return at(axis);
}

std::wstring SLECManager::cellText(int column, int row, int) {
    constexpr const wchar_t* kColumns[] = {L"cId", L"cName", L"StationNo"};
    // Cells outside the table are blank rather than an error.
    if (column < 0 || column > 2 || row < 0 || row >= size())
        return {};
    const RecordPtr table = at(row);
    return table->holdsField(kColumns[column]) ? table->fieldText(kColumns[column]) : std::wstring();
}

VANTREL_CATALOGUE_MADE(SLECManager, SLECSettings);

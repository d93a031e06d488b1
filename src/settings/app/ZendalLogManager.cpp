#include "ZendalLogManager.h"

#include "ZendiTextManager.h"

void ZendalLogManager::addEntry(const std::wstring& message, const wchar_t* typeKey) {
    addRecord(new ZendalLog(message, typeKey));
}

void ZendalLogManager::addNormalStatus(std::wstring message) {
    addEntry(message, L"LogNormalStatus");
}

void ZendalLogManager::addDebugMessage(std::wstring message) {
    addEntry(message, L"LogDebugMessage");
}

void ZendalLogManager::addProgramBug(std::wstring message) {
    addEntry(message, L"LogProgramBug");
}

void ZendalLogManager::addApplicationError(std::wstring message) {
    addEntry(message, L"LogApplicationError");
}

void ZendalLogManager::addUserError(std::wstring message) {
    addEntry(message, L"LogUserError");
}

void ZendalLogManager::addValidationError(std::wstring message) {
    addEntry(message, L"LogValidationError");
}

void ZendalLogManager::addProfileInformation(std::wstring message) {
    addEntry(message, L"LogProfileInformation");
}

std::int32_t ZendalLogManager::columnWidth(std::int32_t column) const {
    switch (column) {
    case 0:
        return 150;
    case 1:
        return 100;
    case 2:
        return 300;
    default:
        return 0;
    }
}

std::wstring ZendalLogManager::columnHeader(std::int32_t column) const {
    switch (column) {
    case 0:
        return ZendiTextManager::instance().phraseText(L"LogWhen");
    case 1:
        return ZendiTextManager::instance().phraseText(L"LogTypeId");
    case 2:
        return ZendiTextManager::instance().phraseText(L"LogMessage");
    default:
        return {};
    }
}

std::wstring ZendalLogManager::cellText(std::int32_t column, std::int32_t row, std::int32_t /*line*/) {
    if (row < 0 || row >= count())
        return {};
    const RecordPtr entry = at(row);
    switch (column) {
    case 0:
        return entry->fieldText(L"LogWhen");
    case 1:
        return ZendiTextManager::instance().phraseText(entry->fieldText(L"LogTypeId"));
    case 2:
        return entry->fieldText(L"LogMessage");
    default:
        return {};
    }
}

/*
 * Files each kind of message under a fixed type key and shows the entries through one column
 * table. The public add methods differ only in the key they hand to addEntry. Width, header and
 * cell text all come from kLogColumns, so the three cannot disagree about a column.
 */
#include "ZendalLogManager.h"

#include "JournalListColumns.h"

namespace {

// The type is stored as a phrase key and translated when shown; time and message appear as stored.
// columnCount() returns a fixed 3, so a row added here needs that number raised too.
constexpr JournalListColumn kLogColumnTable[] = {
    {150, L"LogWhen", L"LogWhen", JournalListColumn::Shows::kText},
    {100, L"LogTypeId", L"LogTypeId", JournalListColumn::Shows::kPhrase},
    {300, L"LogMessage", L"LogMessage", JournalListColumn::Shows::kText},
};
constexpr JournalListColumns kLogColumns{kLogColumnTable};

} // namespace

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

std::int32_t ZendalLogManager::columnWidth(std::int32_t column) {
    return kLogColumns.width(column);
}

std::wstring ZendalLogManager::columnHeader(std::int32_t column) {
    return kLogColumns.header(column);
}

std::wstring ZendalLogManager::cellText(std::int32_t column, std::int32_t row, std::int32_t /*line*/) {
    // With 5 entries, rows 0 to 4 have text and row 5 gives an empty cell.
    if (row < 0 || row >= count())
        return {};
    return kLogColumns.cellText(column, *at(row));
}

VANTREL_CATALOGUE_MADE(ZendalLogManager, ZendalLog);

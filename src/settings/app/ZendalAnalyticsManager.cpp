/*
 * Counts how often actions are used and presents the entries as a list. JournalCommand feeds both
 * this journal and the history journal, while the list methods leave widths, headers and cell
 * contents to one constant column table.
 */
#include "ZendalAnalyticsManager.h"

#include "JournalListColumns.h"
#include "ZendalHistoryManager.h"
#include "ZendalSecurityManager.h"

namespace {

// The number of rows here must agree with columnCount in the header. The last column takes its
// phrase from the entry's own key.
constexpr JournalListColumn kAnalyticsColumnTable[] = {
    {100, L"AnalyticsTimesUsed", L"AnalyticsTimesUsed", JournalListColumn::Shows::kText},
    {100, L"AnalyticsUser", L"AnalyticsUser", JournalListColumn::Shows::kUserName},
    {300, L"AnalyticsAction", L"cId", JournalListColumn::Shows::kPhrase},
};
constexpr JournalListColumns kAnalyticsColumns{kAnalyticsColumnTable};

} // namespace

void ZendalAnalyticsManager::countUse(const ZendalDataGuid& action) {
    // Checked before the lookup, so without a user an existing entry is not raised either, and the
    // ZendalAnalytics constructor is not reached, which would throw.
    if (!ZendalSecurityManager::instance().currentUser())
        return;
    const RecordPtr entry = record(action);
    if (!entry) {
        addRecord(new ZendalAnalytics(action));
        return;
    }
    const SettingsFieldPtr timesUsed = entry->atKey(L"AnalyticsTimesUsed");
    // The count is kept as text, so "4" is read as 4 and written back as "5"; the stored first
    // user stays untouched.
    timesUsed->fromInt(timesUsed->toInt() + 1);
}

std::int32_t ZendalAnalyticsManager::columnWidth(std::int32_t column) {
    return kAnalyticsColumns.width(column);
}

std::wstring ZendalAnalyticsManager::columnHeader(std::int32_t column) {
    return kAnalyticsColumns.header(column);
}

std::wstring ZendalAnalyticsManager::cellText(std::int32_t column, std::int32_t row, std::int32_t /*line*/) {
    // A row outside the list gives an empty cell instead of reaching at().
    if (row < 0 || row >= count())
        return {};
    return kAnalyticsColumns.cellText(column, *at(row));
}

// The two journals are independent: with no user logged in, countUse returns without counting, and
// the history call is still made.
void JournalCommand(const ZendalDataGuid& action) {
    ZendalAnalyticsManager::instance().countUse(action);
    ZendalHistoryManager::instance().addEntry(action);
}

VANTREL_CATALOGUE_MADE(ZendalAnalyticsManager, ZendalAnalytics);

/*
 * Keeps the audit journal in memory and on file, and serves it as list cells. The constructor
 * fills the catalogue from the file, and addEntry writes to the file before the catalogue. Entries
 * hold the action and the user as keys; cellText turns these into words only when a cell is asked
 * for.
 */
#include "ZendalHistoryManager.h"

#include "JournalUserDisplayName.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextManager.h"

ZendalHistoryManager::ZendalHistoryManager() {
    for (const HistoryJournalFile::Row& row : m_file.readRows())
        addRecord(new ZendalHistory(row.action, row.when, row.user, row.uniqueKey));
}

void ZendalHistoryManager::addEntry(const ZendalDataGuid& action) {
    // Without a user the ZendalHistory constructor would make no fields, and reading "cId2" below
    // would throw.
    if (!ZendalSecurityManager::instance().currentUser())
        return;
    const ZendalDataGuid uniqueKey = OSMainAccess::current()->newGuid();
    const RecordPtr entry(new ZendalHistory(action, uniqueKey));
    // The row begins with the entry's GUID, while the ZendalHistory constructor takes it last;
    // keep the two orders apart.
    m_file.append({entry->fieldText(L"cId2"), entry->fieldText(L"cId"), entry->fieldText(L"HistoryWhen"),
                   entry->fieldText(L"HistoryUser")});
    add(entry->recordKey(), entry);
}

std::int32_t ZendalHistoryManager::columnWidth(std::int32_t column) {
    switch (column) {
    case 0:
        return 150;
    case 1:
        return 100;
    case 2:
        return -1; // the rest of the list's width
    default:
        return 0;
    }
}

std::wstring ZendalHistoryManager::columnHeader(std::int32_t column) {
    switch (column) {
    case 0:
        return ZendiTextManager::instance().phraseText(L"HistoryWhen");
    case 1:
        return ZendiTextManager::instance().phraseText(L"HistoryUser");
    case 2:
        return ZendiTextManager::instance().phraseText(L"HistoryAction");
    default:
        return {};
    }
}

std::wstring ZendalHistoryManager::cellText(std::int32_t column, std::int32_t row, std::int32_t /*line*/) {
    // A row outside the entries gives an empty cell and does not reach at().
    if (row < 0 || row >= count())
        return {};
    const RecordPtr entry = at(row);
    switch (column) {
    case 0:
        return entry->fieldText(L"HistoryWhen");
    case 1:
        return JournalUserDisplayName(entry->fieldText(L"HistoryUser"));
    case 2:
        return ZendiTextManager::instance().phraseText(entry->fieldText(L"cId"));
    default:
        return {};
    }
}

VANTREL_CATALOGUE_MADE(ZendalHistoryManager, ZendalHistory);

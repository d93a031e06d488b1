/*
 * Answers what a journal list asks about its columns from a table of column descriptions. Width,
 * header and cell text each start with find, which holds the one bounds check and gives a null
 * pointer for a column outside the table.
 */
#include "JournalListColumns.h"

#include "JournalUserDisplayName.h"
#include "ZendiTextManager.h"

const JournalListColumn* JournalListColumns::find(std::int32_t column) const {
    // The negative test must come before the cast: -1 turned into std::size_t would become a huge
    // index.
    if (column < 0 || column >= count())
        return nullptr;
    return &m_columns[static_cast<std::size_t>(column)];
}

std::int32_t JournalListColumns::width(std::int32_t column) const {
    const JournalListColumn* const found = find(column);
    return found ? found->width : 0;
}

std::wstring JournalListColumns::header(std::int32_t column) const {
    const JournalListColumn* const found = find(column);
    if (!found)
        return {};
    return ZendiTextManager::instance().phraseText(found->headerKey);
}

std::wstring JournalListColumns::cellText(std::int32_t column, SettingsRecord& entry) const {
    const JournalListColumn* const found = find(column);
    if (!found)
        return {};
    // The raw field text is read for each kind of column; only then is it taken as a phrase key, a
    // user key or the final text.
    const std::wstring text = entry.fieldText(found->fieldKey);
    switch (found->shows) {
    case JournalListColumn::Shows::kPhrase:
        return ZendiTextManager::instance().phraseText(text);
    case JournalListColumn::Shows::kUserName:
        return JournalUserDisplayName(text);
    case JournalListColumn::Shows::kText:
        break;
    }
    return text;
}

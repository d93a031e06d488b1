#pragma once

#include "SettingsRecord.h"

#include <cstdint>
#include <span>
#include <string>

// One column of a journal's list: its width, the phrase key of its header, the entry's field it shows
// and how that field reads in the list.
struct JournalListColumn {
    enum class Shows {
        kText,     // the field's text as it is
        kPhrase,   // the field holds a phrase key; the list shows its translation
        kUserName, // the field holds a user key; the list shows that user's display name
    };

    std::int32_t width = 0;
    const wchar_t* headerKey = L"";
    const wchar_t* fieldKey = L"";
    Shows shows = Shows::kText;
};

// The list answers of a journal (the usage and event journals), from its table of columns. A column
// outside the table is 0 wide and shows nothing.
class JournalListColumns {
public:
    explicit constexpr JournalListColumns(std::span<const JournalListColumn> columns) : m_columns(columns) {}

    std::int32_t count() const { return static_cast<std::int32_t>(m_columns.size()); }
    std::int32_t width(std::int32_t column) const;
    std::wstring header(std::int32_t column) const;
    std::wstring cellText(std::int32_t column, SettingsRecord& entry) const;

private:
    const JournalListColumn* find(std::int32_t column) const;

    std::span<const JournalListColumn> m_columns;
};

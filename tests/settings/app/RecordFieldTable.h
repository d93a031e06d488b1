#pragma once

#include "SettingsRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// One field as a catalogue's constructor makes it.
struct FieldRow {
    std::wstring key;
    std::wstring value;
    std::int32_t controlType;
    std::wstring listId;
    std::int32_t maxLen;
    std::int32_t textType;
};

inline bool operator==(const FieldRow& a, const FieldRow& b) {
    return a.key == b.key && a.value == b.value && a.controlType == b.controlType && a.listId == b.listId &&
           a.maxLen == b.maxLen && a.textType == b.textType;
}

inline void PrintTo(const FieldRow& row, std::ostream* out) {
    *out << testing::PrintToString(row.key) << "=" << testing::PrintToString(row.value) << " kind "
         << row.controlType << " list " << testing::PrintToString(row.listId) << " maxLen " << row.maxLen
         << " textType " << row.textType;
}

// The record's fields in order, with the attributes a settings page uses (coefficient load type, flags
// and the rest are 0 in every catalogue here and checked to be).
inline std::vector<FieldRow> FieldRows(SettingsRecord& record) {
    std::vector<FieldRow> rows;
    for (std::int32_t i = 0; i < record.size(); ++i) {
        const SettingsFieldPtr field = record.at(i);
        EXPECT_EQ(field->coefficientLoadType(), 0) << field->key().toWideString();
        EXPECT_EQ(field->flags(), 0) << field->key().toWideString();
        rows.push_back({field->key().toWideString(), field->toWideString(), field->controlType(),
                        field->listId().toWideString(), field->maxLen(), field->textType()});
    }
    return rows;
}

// The settings file text around the given sections, as the program writes it.
inline std::wstring SettingsFileAround(const std::wstring& sections) {
    return L"<vantrelSettings>\r\n<header>\r\n<application>V6+</application>\r\n"
           L"<fileVersion>10117</fileVersion>\r\n</header>\r\n<settings>\r\n" +
           sections + L"</settings>\r\n</vantrelSettings>\r\n";
}

// The element `name` of the saved settings file text, start tag to end tag and line end.
inline std::wstring SavedSection(const std::wstring& text, const std::wstring& name) {
    const std::wstring start = L"<" + name + L">";
    const std::wstring end = L"</" + name + L">\r\n";
    const std::size_t from = text.find(start);
    if (from == std::wstring::npos)
        return std::wstring();
    const std::size_t to = text.find(end, from);
    if (to == std::wstring::npos)
        return std::wstring();
    return text.substr(from, to + end.size() - from);
}

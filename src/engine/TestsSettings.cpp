/*
 * Builds the tests settings record from a table of defaults. The keyed constructor adds "cId"
 * first and then one field for each table row, setting a choice list where the row names one.
 * TestsSettingsManager makes such a record for its initial contents and another after a load, as
 * the source of defaults for the merge.
 */
#include "TestsSettings.h"

#include "StandChoiceLists.h"

#include <cstdint>

namespace {

struct FieldRow {
    const wchar_t* key;
    const wchar_t* value;
    std::int32_t controlType;
    std::int32_t maxLen;
    std::int32_t textType;
    // Null for a field without a choice list.
    const wchar_t* listId;
};

// Rows that need no length or text type of their own use these two SettingsField defaults.
constexpr std::int32_t kLen = SettingsField::kDefaultMaxLen;
constexpr std::int32_t kText = SettingsField::kDefaultTextType;

// After "cId", in the order the record holds them.
constexpr FieldRow kFields[] = {
    {L"AllowLockedTestsEdited", L"No", 5, kLen, kText, StandChoiceLists::kYesNo},
    {L"AllowRunsDelete", L"Yes", 0, kLen, kText, StandChoiceLists::kYesNo},
    {L"TestNamePrefix-zodi", L"T", 16, 10, 0, nullptr},
    {L"NextTestNo-zodi", L"1", 1, 6, 8, nullptr},
    {L"NoiseThreshold", L"0.005", 1, 6, 13, nullptr},
    {L"GraphDisplayDensity", L"500", 0, 6, 8, nullptr},
    {L"SortRecentsList", L"RecentsByName", 5, kLen, kText, L"ListIdRecentTests"},
    {L"SectionExpandedName", L"1", 0, kLen, kText, nullptr},
    {L"SectionExpandedSize", L"0", 0, kLen, kText, nullptr},
    {L"SectionExpandedWhere", L"1", 0, kLen, kText, nullptr},
    {L"SectionExpandedColor", L"1", 0, kLen, kText, nullptr},
    {L"SectionExpandedAlgorithm", L"1", 0, kLen, kText, nullptr},
    {L"SectionExpandedScope", L"1", 0, kLen, kText, nullptr},
    {L"SectionExpandedWindow", L"1", 0, kLen, kText, nullptr},
    {L"SectionExpandedTolerance", L"0", 0, kLen, kText, nullptr},
    {L"SectionExpandedFormat", L"0", 0, kLen, kText, nullptr},
    {L"SectionExpandedTitle", L"1", 0, kLen, kText, nullptr},
    {L"SectionExpandedDivider", L"1", 0, kLen, kText, nullptr},
    {L"SectionExpandedTabs", L"1", 0, kLen, kText, nullptr},
};

} // namespace

TestsSettings::TestsSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0, kLen, kText, 0);
    // The "NextTestNo-zodi" row, for instance, becomes a field with value "1", control type 1,
    // maximum length 6 and text type 8.
    for (const FieldRow& row : kFields) {
        const SettingsFieldPtr field =
            addField(row.key, row.value, row.controlType, row.maxLen, row.textType, 0);
        // The list id is not an argument of addField, so it is set on the field that call returns.
        if (row.listId)
            field->setListId(row.listId);
    }
}

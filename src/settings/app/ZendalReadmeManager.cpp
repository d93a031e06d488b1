/*
 * Shows the release notes in two columns, with one key table serving both header and cell. For
 * column 1, "ReadmeSummary" is the phrase looked up for the header and also the field read from
 * the note.
 */
#include "ZendalReadmeManager.h"

#include "ZendiTextManager.h"

namespace {

constexpr const wchar_t* kColumnKeys[] = {L"ReadmeVersion", L"ReadmeSummary"};

// Guards the index into kColumnKeys, so its bounds must change together with that table.
bool IsColumn(std::int32_t column) {
    return column == 0 || column == 1;
}

} // namespace

std::int32_t ZendalReadmeManager::columnWidth(std::int32_t column) {
    switch (column) {
    case 0:
        return 100;
    case 1:
        return 300;
    default:
        return 0;
    }
}

std::wstring ZendalReadmeManager::columnHeader(std::int32_t column) {
    if (!IsColumn(column))
        return {};
    return ZendiTextManager::instance().phraseText(kColumnKeys[column]);
}

std::wstring ZendalReadmeManager::cellText(std::int32_t column, std::int32_t row, std::int32_t /*line*/) {
    if (!IsColumn(column))
        return {};
    return at(row)->fieldText(kColumnKeys[column]);
}

VANTREL_CATALOGUE_MADE(ZendalReadmeManager, ZendalReadme);

/*
 * Builds the help index from ZendalHelpManager::kIndexOrder and presents it as a list of one
 * column. A row's record key does double duty: it is the phrase looked up for the cell text, and
 * the help id that a click passes to ZendalHelpManager.
 */
#include "ZendalHelpIndexManager.h"

#include "ZendalHelpManager.h"
#include "ZendiTextManager.h"

namespace {

ListViewColour Colour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    ListViewColour colour;
    colour.m_red = red;
    colour.m_green = green;
    colour.m_blue = blue;
    return colour;
}

} // namespace

ZendalHelpIndexManager::ZendalHelpIndexManager() {
    // The order of this constant is the order of the rows. Only the constant is read, so filling
    // the index does not call ZendalHelpManager::instance().
    for (const wchar_t* const helpId : ZendalHelpManager::kIndexOrder)
        addRecord(new ZendalHelpIndex(helpId));
}

std::int32_t ZendalHelpIndexManager::columnWidth(std::int32_t column) {
    // Columns other than the first have no width, matching the empty header that columnHeader
    // gives them.
    return column == 0 ? 200 : 0;
}

std::wstring ZendalHelpIndexManager::columnHeader(std::int32_t column) {
    if (column != 0)
        return {};
    return ZendiTextManager::instance().phraseText(L"Index");
}

std::wstring ZendalHelpIndexManager::cellText(std::int32_t /*column*/, std::int32_t row,
                                              std::int32_t /*line*/) {
    return ZendiTextManager::instance().phraseText(at(row)->recordKey());
}

void ZendalHelpIndexManager::cellClicked(std::int32_t /*column*/, std::int32_t row,
                                         std::int32_t /*newState*/) {
    // Takes its own copy of the key, so the id passed on does not hang on the record.
    const ZendalDataGuid helpId = at(row)->recordKey();
    ZendalHelpManager::instance().setCurrentHelpId(helpId);
}

ListViewColour ZendalHelpIndexManager::headerColour(std::int32_t /*column*/) {
    return Colour(196, 196, 196);
}

ListViewColour ZendalHelpIndexManager::cellTextColour(std::int32_t column, std::int32_t row) {
    // Both indexes must be -1 to get the blue; a real cell, or a -1 in just one place, gets white.
    if (column == -1 && row == -1)
        return Colour(0, 0, 255);
    return Colour(255, 255, 255);
}

ListViewColour ZendalHelpIndexManager::checkMarkColour() {
    return Colour(0, 0, 0);
}

VANTREL_CATALOGUE_MADE(ZendalHelpIndexManager, ZendalHelpIndex);

#include "ZendalHelpIndexManager.h"

#include "ZendalHelpManager.h"
#include "ZendiTextManager.h"

namespace {

NimbralOSColor Colour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    NimbralOSColor colour;
    colour.m_red = red;
    colour.m_green = green;
    colour.m_blue = blue;
    return colour;
}

} // namespace

ZendalHelpIndexManager::ZendalHelpIndexManager() {
    for (const wchar_t* const helpId : ZendalHelpManager::kIndexOrder)
        addRecord(new ZendalHelpIndex(helpId));
}

std::int32_t ZendalHelpIndexManager::columnWidth(std::int32_t column) const {
    return column == 0 ? 200 : 0;
}

std::wstring ZendalHelpIndexManager::columnHeader(std::int32_t column) const {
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
    const ZendalDataGuid helpId = at(row)->recordKey();
    ZendalHelpManager::instance().setCurrentHelpId(helpId);
}

NimbralOSColor ZendalHelpIndexManager::headerColour(std::int32_t /*column*/) const {
    return Colour(196, 196, 196);
}

NimbralOSColor ZendalHelpIndexManager::cellTextColour(std::int32_t column, std::int32_t row) const {
    if (column == -1 && row == -1)
        return Colour(0, 0, 255);
    return Colour(255, 255, 255);
}

NimbralOSColor ZendalHelpIndexManager::checkMarkColour() const {
    return Colour(0, 0, 0);
}

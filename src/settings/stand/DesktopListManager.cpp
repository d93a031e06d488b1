/*
 * Fills the list of desktop sides from fixed keys and derives the list sizes from the desktop
 * record, which it gets through DesktopManager.
 */
#include "DesktopListManager.h"

#include "DesktopManager.h"

namespace {

struct ListSize {
    const wchar_t* height;
    std::int32_t rowHeight;
    std::int32_t textSize;
};

const ListSize kListSizes[] = {
    {L"UIHeightSmall", 24, 20},
    {L"UIHeightMedium", 32, 24},
    {L"UIHeightLarge", 40, 28},
    {L"UIHeightVeryLarge", 48, 28},
};

constexpr std::int32_t kOtherTextSize = 24;

} // namespace

DesktopListManager::DesktopListManager() {
    for (const wchar_t* const key : {L"DesktopListNo", L"DesktopListLeftSide", L"DesktopListRightSide"})
        addRecord(new DesktopList(ZendalDataGuid(key)));
    applyListItemHeight();
}

void DesktopListManager::applyListItemHeight() {
    const std::wstring height = DesktopManager::instance().desktop()->fieldText(L"UIListItemHeight");
    // Set before the search, so a text from an earlier call does not linger when no height
    // matches.
    m_listTextSize = kOtherTextSize;
    // The heights in the table differ, so at most one row applies: "UIHeightMedium" gives 32 and
    // 24.
    for (const ListSize& size : kListSizes) {
        if (height == size.height) {
            m_listRowHeight = size.rowHeight;
            m_listTextSize = size.textSize;
        }
    }
}

VANTREL_CATALOGUE_MADE(DesktopListManager, DesktopList);

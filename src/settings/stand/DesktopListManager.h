#pragma once

#include "DesktopList.h"
#include "SettingsCatalogue.h"

#include <cstdint>

// The desktop sides ("DesktopListNo", "DesktopListLeftSide", "DesktopListRightSide"), the choice list of
// the desktop's pane fields, and the two list sizes that follow from the desktop's "UIListItemHeight":
// the row height of the list views and the text size of the data tables. Not a section of the settings
// file. The sizes are taken when the manager is made, so a changed height takes effect at the next start.
class DesktopListManager : public SettingsCatalogue<DesktopListManager, DesktopList> {
public:
    static constexpr const wchar_t* kListId = L"7962EA5B-A735-4A7A-AD6C-1DFEEC387288";

    // A desktop without its record or "UIListItemHeight" throws BaseException "operator->() NULL PTR";
    // the manager is then not made, and the next instance() tries again.
    DesktopListManager();

    std::wstring elementName() const override { return L"desktopListManager"; }
    void afterLoad() override { applyListItemHeight(); }

    // Row height 24, 32, 40 or 48 and text size 20, 24, 28 or 28 for "UIHeightSmall", "UIHeightMedium",
    // "UIHeightLarge" and "UIHeightVeryLarge" (exact texts). Any other text sets the text size 24 and
    // leaves the row height as it was.
    void applyListItemHeight();

    std::int32_t listRowHeight() const { return m_listRowHeight; }
    std::int32_t listTextSize() const { return m_listTextSize; }

private:
    // The height of the default "UIHeightVeryLarge", so an unknown text still gives rows a height.
    std::int32_t m_listRowHeight = 48;
    std::int32_t m_listTextSize = 24;
};

VANTREL_CATALOGUE_EXTERN(DesktopListManager, DesktopList);

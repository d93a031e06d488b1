/*
 * Lays out six buttons as a grid of two columns and three rows from a table in which each entry
 * names the button it is placed against. The constructor builds them in table order and keeps a
 * pointer to each, so a later entry can find its anchor by index. CaptionOf chooses the caption
 * from the coordinator's view when the popup is built; the posted key stays the same.
 */
#include "PopupToolbarFileWhenProgramming.h"

#include "Coordinator.h"
#include "LayoutButtonClosePopupWindow.h"
#include "OSMainAccess.h"
#include "ToolbarRow.h"

#include <string_view>
#include <vector>

namespace {

// A popup button whose caption is another phrase than its key.
class CaptionedPopupButton : public LayoutButtonClosePopupWindow {
public:
    CaptionedPopupButton(const wchar_t* key, int icon, const wchar_t* caption)
        : LayoutButtonClosePopupWindow(ZendalDataGuid(key), 0, 0, 64, 64,
                                       OSMainAccess::current()->newIcon(icon, 64, 64)),
          m_caption(caption) {
        setTextColour(kToolbarWhite);
    }
    // Overrides only the caption, so the key given to the base still identifies the button.
    ZendalDataGuid captionId() const override { return m_caption; }

private:
    const ZendalDataGuid m_caption;
};

struct GridButton {
    const wchar_t* key;
    int icon;
    int mode;
    int anchor; // the index of the button it is placed against; -1 for the popup
};

// An anchor must be the index of an earlier entry, since only those exist when it is looked up.
// SavePart, for example, stands to the right of entry 2, OpenPart, which itself stands below entry
// 0.
constexpr GridButton kGrid[] = {
    {L"NewPart", 211, ZendalLayoutWindow::kPlaceTopLeft, -1},
    {L"PrgRun", 156, ZendalLayoutWindow::kPlaceRight, 0},
    {L"OpenPart", 212, ZendalLayoutWindow::kPlaceBelow, 0},
    {L"SavePart", 214, ZendalLayoutWindow::kPlaceRight, 2},
    {L"MasterPrint", 217, ZendalLayoutWindow::kPlaceBelow, 2},
    {L"Exit", 207, ZendalLayoutWindow::kPlaceRight, 4},
};

// The print button says what it prints.
const wchar_t* CaptionOf(const wchar_t* key) {
    // The string_view compares the characters; comparing the two pointers would compare addresses.
    if (std::wstring_view(key) != L"MasterPrint")
        return key;
    const std::wstring& view = Coordinator::instance().view().text();
    if (view == L"DataView")
        return L"PrintReport";
    if (view == L"PartView")
        return L"PrintPartView";
    return key;
}

} // namespace

PopupToolbarFileWhenProgramming::PopupToolbarFileWhenProgramming(const ZendalDataGuid& id, int x, int y,
                                                                 int width, int height)
    : LayoutBreakoutWindow(id, x, y, width, height, kSlideFromAbove) {
    std::vector<ZendalLayoutWindow*> made;
    for (const GridButton& button : kGrid) {
        const Window window(new CaptionedPopupButton(button.key, button.icon, CaptionOf(button.key)));
        window->setAnchor(button.anchor < 0 ? this : made[static_cast<std::size_t>(button.anchor)],
                          button.mode);
        addChild(window);
        // Every entry is added, with none skipped, which keeps the indices here equal to those of
        // kGrid.
        made.push_back(window.get());
    }
}

PopupToolbarFileWhenProgramming::~PopupToolbarFileWhenProgramming() = default;

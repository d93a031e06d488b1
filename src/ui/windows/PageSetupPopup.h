#pragma once

#include "PageSetupSettings.h"
#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"

#include <array>

class LayoutModeButton;
class LayoutModalWindow;
class ZendalData;
class ZendalEditing;
class ZendalLayoutButton;

// The page set-up over the printing's settings: the orientation and the four margins of the printed
// page, shown from the INI file. "Done" stores them and closes; "Quit" closes and stores nothing. A
// margin that is not a whole number of 0 or more keeps the popup open with "PageSetupBadMargin" and
// stores nothing; Escape quits as "Quit" does. Asking for it again while it is open closes it. GUI thread
// only.
class PageSetupPopup : public ZendalLayoutWindow {
public:
    static constexpr const wchar_t* kId = L"PageSetup";
    static constexpr const wchar_t* kLandscape = L"PageLandscape";
    static constexpr const wchar_t* kPortrait = L"PagePortrait";
    // The unit shown beside each margin: the page set-up's own, thousandths of an inch.
    static constexpr const wchar_t* kMarginUnit = L"PageMarginUnit";

    PageSetupPopup();
    ~PageSetupPopup() override;

    // Opens it as a modal popup centred in the area (or closes the open one).
    static void open(int areaWidth, int areaHeight);

    void build() override;
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // Stores what the popup shows and closes it; false, nothing stored, for a bad margin.
    bool confirm();
    // Closes it and stores nothing; Escape does the same.
    void cancel();
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    bool interceptChildEvent(Window child, const ZendalLayoutEvent& event) override;

    LayoutModeButton& orientationButton() const { return *m_orientationButton; }
    const SmartCountedPtr<ZendalEditing>& marginEditor(std::size_t index) const {
        return m_marginEditors.at(index);
    }
    ZendalLayoutButton& doneButton() const { return *m_done; }
    ZendalLayoutButton& quitButton() const { return *m_quit; }
    std::wstring message() const;

private:
    void close();

    SmartCountedPtr<ZendalData> m_orientation;
    SmartCountedPtr<ZendalData> m_message;
    std::array<SmartCountedPtr<ZendalEditing>, 4> m_marginEditors;
    LayoutModeButton* m_orientationButton = nullptr;
    ZendalLayoutButton* m_done = nullptr;
    ZendalLayoutButton* m_quit = nullptr;
    // The modal frame that holds this page and is owned by the popup list.
    LayoutModalWindow* m_frame = nullptr;
};

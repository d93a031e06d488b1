#pragma once

#include "ManagerPrompt.h"
#include "QuorbitForm.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalListView.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Vantrel::SettingsPages {

inline ListViewColour ListRgb(int red, int green, int blue) {
    ListViewColour colour;
    colour.m_red = red;
    colour.m_green = green;
    colour.m_blue = blue;
    return colour;
}

// The list window of a list page: at (10, 10), the given width, the page's height less 20, the
// settings text style, a black border and a white background; added to the page.
SmartCountedPtr<ZendalLayoutListWindow> AddSettingsListWindow(ZendalLayoutWindow& page, ZendalListView& view,
                                                              int width);

} // namespace Vantrel::SettingsPages

// A settings page that shows its manager's records as the rows of a list window instead of rows of edit
// controls: the page is the list's view and reads the records afresh at every call, keeping no copy.
// Its build: page colours, the prompt, what goes before the list, the list window, what goes after it.
// What they share of the view: a header row in grey, grey alternate rows, black texts and selection
// marks, the scroll indicator, and a row for every record of the manager. GUI thread only.
template <class T, class TManager>
class SettingsListPage : public QuorbitForm<SmartCountedPtr<T>, TManager, T>, public ZendalListView {
    using Base = QuorbitForm<SmartCountedPtr<T>, TManager, T>;

public:
    using DeviceContext = ZendalLayoutWindow::DeviceContext;
    using Style = ZendalListView::Style;

    SettingsListPage() = default;
    SettingsListPage(int x, int y, int width, int height, std::wstring name)
        : Base(x, y, width, height, std::move(name)) {}

    void build() override {
        this->applyPageColours();
        ManagerPrompt::instance()->setPrompt(promptKey());
        beforeList();
        addListWindow(listWidth());
        afterList();
    }

    // ---- What a list page answers ----
    virtual std::wstring promptKey() = 0;
    virtual int listWidth() = 0;
    virtual void beforeList() {}
    virtual void afterList() {}

    // ---- The list view ----
    int rowCount() override { return TManager::instance().size(); }
    bool hasHeaderRow() override { return true; }
    bool showsScrollIndicator() override { return true; }
    ListViewColour headerColour(int) override { return Vantrel::SettingsPages::ListRgb(196, 196, 196); }
    ListViewColour alternateRowColour() override { return Vantrel::SettingsPages::ListRgb(196, 196, 196); }
    ListViewColour cellTextColour(int, int) override { return Vantrel::SettingsPages::ListRgb(0, 0, 0); }
    ListViewColour checkMarkColour() override { return Vantrel::SettingsPages::ListRgb(0, 0, 0); }

    // The list window of the last build; empty before the first.
    const SmartCountedPtr<ZendalLayoutListWindow>& listWindow() const { return m_list; }

protected:
    void addListWindow(int width) {
        m_list = Vantrel::SettingsPages::AddSettingsListWindow(*this, *this, width);
    }
    // The record at the row in list order; a row outside the list throws BaseException.
    typename Base::RecordPtr recordAt(int row) { return TManager::instance().at(row); }

private:
    SmartCountedPtr<ZendalLayoutListWindow> m_list;
};

// A list page whose rows are independent switches: a click writes "Yes" or "No" into the record's flag
// field and touches no other record; any text but "Yes" reads as off.
template <class T, class TManager> class SwitchListPage : public SettingsListPage<T, TManager> {
    using Base = SettingsListPage<T, TManager>;

public:
    using Base::Base;

    virtual const wchar_t* flagField() = 0;

    int columnCount() override { return 2; }
    int cellCheckState(int, int row) override {
        return this->recordAt(row)->fieldEquals(flagField(), L"Yes") ? 1 : 0;
    }
    void cellClicked(int, int row, int newState) override {
        this->recordAt(row)->setFieldText(flagField(), newState ? L"Yes" : L"No");
    }

protected:
    // The translated "Yes" or "No" of the row's flag.
    std::wstring flagText(int row) {
        return ZendiTextManager::instance().phraseText(
            ZendalDataGuid(this->recordAt(row)->fieldText(flagField())));
    }
    // The translated name of the row's record, whose key is a phrase key.
    std::wstring recordPhrase(int row) {
        return ZendiTextManager::instance().phraseText(this->recordAt(row)->recordKey());
    }
};

// The message and sound pages: the switch first, then the entry's text in a column at least 2000 wide
// that is dragged sideways; only the non-zero integers are value flags.
template <class T, class TManager> class EnabledFirstListPage : public SwitchListPage<T, TManager> {
    using Base = SwitchListPage<T, TManager>;

public:
    using Base::Base;

    int listWidth() override { return this->width() - 20; }
    int columnWidth(int column) override { return column == 0 ? 100 : std::max(this->width(), 2000); }
    std::wstring cellText(int column, int row, int) override {
        return column == 0 ? this->flagText(row) : this->recordPhrase(row);
    }
    bool headerLeftAligned(int column) override { return column != 0; }
    bool dragsHorizontally() override { return true; }
    bool columnEnabled(int value) override { return value != 0; }
};

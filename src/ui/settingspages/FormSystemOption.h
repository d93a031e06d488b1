#pragma once

#include "SettingsListPage.h"
#include "SystemOption.h"
#include "SystemOptionManager.h"

// The system options by name, each an independent "Yes" / "No" switch that a click toggles. Leaving the
// page posts "Exit" while its exit flag is set. GUI thread only.
class FormSystemOption : public SwitchListPage<SystemOption, SystemOptionManager> {
public:
    FormSystemOption() = default;
    FormSystemOption(int x, int y, int width, int height, std::wstring name)
        : SwitchListPage(x, y, width, height, std::move(name)) {}

    std::wstring promptKey() override { return L"SystemOptionsSettings"; }
    int listWidth() override { return 400; }
    const wchar_t* flagField() override { return L"SystemOptionEnabled"; }
    Window createInstance() override { return Window(new FormSystemOption); }
    void onClose() override;

    int columnWidth(int column) override { return column == 0 ? 300 : 100; }
    std::wstring columnHeader(int column) override;
    // The option's name as stored, then its translated switch.
    std::wstring cellText(int column, int row, int) override {
        return column == 0 ? recordAt(row)->fieldText(L"SystemOptionName") : flagText(row);
    }

    // Set, the page asks the program to end when it is left (a changed option takes effect at the next
    // start).
    bool exitOnClose = false;
};

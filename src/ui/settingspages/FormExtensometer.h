#pragma once

#include "Extensometer.h"
#include "ExtensometerManager.h"
#include "SettingsListPage.h"

// The extensometers of this run by name and duze length, with New, Edit and Delete in a column at the
// top right. Selecting a row makes it the one enabled extensometer; selecting it again (or clicking off
// the rows) leaves none enabled. The selection is the live setting itself, unsaved. GUI thread only.
class FormExtensometer : public SettingsListPage<Extensometer, ExtensometerManager> {
public:
    FormExtensometer() = default;
    FormExtensometer(int x, int y, int width, int height, std::wstring name)
        : SettingsListPage(x, y, width, height, std::move(name)) {}

    std::wstring promptKey() override { return L"ExtensometersSettings"; }
    int listWidth() override { return 200; }
    void afterList() override;
    Window createInstance() override { return Window(new FormExtensometer); }

    int columnCount() override { return 2; }
    int columnWidth(int) override { return 100; }
    std::wstring columnHeader(int column) override;
    // The name, then the duze length as a distance (empty while unset).
    std::wstring cellText(int column, int row, int line) override;
    int cellCheckState(int column, int row) override;
    void cellClicked(int column, int row, int newState) override;
    bool marksCheckedCells() override { return true; }
    ListViewColour checkMarkColour() override { return Vantrel::SettingsPages::ListRgb(128, 128, 255); }
};

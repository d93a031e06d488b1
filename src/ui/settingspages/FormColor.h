#pragma once

#include "ColorManager.h"
#include "ColorSettings.h"
#include "SettingsListPage.h"

// The interface colours as a list of swatches and names, with the colour picker to the list's right.
// Selecting a row picks the colour the picker edits; at most one row is selected, and a click that
// meets no row leaves the picker without a colour. Every build clears every selection. The selection
// is the live setting itself, unsaved. GUI thread only.
class FormColor : public SettingsListPage<ColorSettings, ColorManager> {
public:
    FormColor();
    FormColor(int x, int y, int width, int height, std::wstring name);

    std::wstring promptKey() override { return L"ColorsSettings"; }
    int listWidth() override { return width() - 220; }
    // Every colour's "ColorIsSel" to "0" and no colour chosen.
    void beforeList() override;
    // The picker: 178 by 514, right of the list, grey, editing the chosen colour.
    void afterList() override;
    Window createInstance() override { return Window(new FormColor); }

    int columnCount() override { return 2; }
    int columnWidth(int column) override { return column == 0 ? 80 : width() - 220; }
    std::wstring columnHeader(int column) override { return column == 0 ? L"Color" : L"Description"; }
    bool headerLeftAligned(int column) override { return column != 0; }
    // Column 0 is the swatch; every other column the colour's translated name.
    std::wstring cellText(int column, int row, int line) override;
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;
    int cellCheckState(int column, int row) override;
    void cellClicked(int column, int row, int newState) override;
    bool marksCheckedCells() override { return true; }
    // White on the black selection, else black.
    ListViewColour cellTextColour(int column, int row) override;
    bool columnEnabled(int value) override { return value != 0; }

    const SmartCountedPtr<ColorSettings>& selectedColour() const { return *m_selectedColour; }

private:
    // Shared with the picker's record, so the picker always edits the colour chosen now.
    SmartCountedPtr<SmartCountedPtr<ColorSettings>> m_selectedColour;
};

#pragma once

#include "NimbralOSColor.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>

class KvCoefficient;

// A value text of that kind in the format the coefficient chose: its format id, and its decimals when it
// has formats to choose from (without a list its decimals were never chosen).
std::wstring FormatInCoefficientFormat(const std::wstring& text, std::int32_t kind,
                                       const KvCoefficient& format);
// The decimals the coefficient chose, -1 (the settings') without a list of formats.
int ChosenDecimals(const KvCoefficient& format);

// What the data view and the tolerance view answer alike: a run-selection corner button at the right
// end of the header row (its left half switches the run list's multiple-selection mode, its right half
// switches it on and widens the selection), a vertical drag of the header that moves the boundary
// between the graph and the view, and the header, mark and separator colours. GUI thread only.
class RunSelectionListView : public ZendalListView {
public:
    static constexpr int kCornerButtonWidth = 70;

    // ---- Corner button ----
    bool hasHeaderExtra() override { return true; }
    int headerExtraWidth() override { return kCornerButtonWidth; }
    // A click at x within the button.
    void setHeaderExtraWidth(int x) override;
    void drawHeaderExtra(DeviceContext dc, int, int, int, int, int left, int top, int right, int bottom,
                         Style style) override;

    // ---- View height ----
    bool headerDragEnabled() override { return true; }
    // Posts "ChangeDesktopLayoutStartY" for the graph's height; nothing changes here.
    void headerDragged(int dy) override;

    // ---- Colours ----
    ListViewColour headerColour(int) override { return {128, 128, 128, 0, false}; }
    ListViewColour checkMarkColour() override { return {0, 0, 255, 0, false}; }
    ListViewColour gridColour() override { return {192, 192, 192, 0, false}; }

protected:
    // A plain cell's text, 2 px in from its sides, aligned as the column asks.
    void drawAlignedCellText(DeviceContext dc, int column, int left, int top, int right, int bottom,
                             const NimbralOSColor& colour, const std::wstring& text, Style style);
};

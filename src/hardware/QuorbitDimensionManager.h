#pragma once

#include "NimbralOSIcon.h"
#include "QuorbitDimension.h"
#include "SettingsCatalogue.h"
#include "ZendalListView.h"

// The readout's dimensions X, Y, Z and Q ("DimensionNo1" to "DimensionNo4"), listed one row each. Not a
// section of the settings file: every run starts from these, and page edits last until exit. GUI
// thread only.
class QuorbitDimensionManager : public SettingsCatalogue<QuorbitDimensionManager, QuorbitDimension>,
                                public ZendalListView {
public:
    static constexpr int kRowIconResource = 139;

    QuorbitDimensionManager();

    std::wstring elementName() const override { return L"dimensionManager"; }

    int rowCount() override;
    int columnCount() override;
    // The dimension's name in every column.
    std::wstring cellText(int column, int row, int line) override;
    int rowHeight() override;
    // The name centred from L + 50 to L + 112 and the row icon at L + 652, L being the cell's left edge
    // plus the offset; the column is not looked at.
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;

private:
    SmartCountedPtr<NimbralOSIcon> rowIcon();

    SmartCountedPtr<NimbralOSIcon> m_rowIcon;
};

VANTREL_CATALOGUE_EXTERN(QuorbitDimensionManager, QuorbitDimension);

#pragma once

#include "SLECSettings.h"
#include "SettingsCatalogue.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>

// The segmented correction tables of X, Y, Z and Q, in this order; a table's axis is its position in
// the list, never its key or name. A section of the settings file ("slecManager"). As a list: one row
// per table. GUI thread only.
class SLECManager : public SettingsCatalogue<SLECManager, SLECSettings>, public ZendalListView {
public:
    static constexpr const wchar_t* kListKey = L"SLECSettings";

    // Four empty tables, "ChannelNo1" X to "ChannelNo4" Q, each entered under kListKey.
    SLECManager();

    std::wstring elementName() const override { return L"slecManager"; }

    // The table of axis 0 (X) to 3 (Q); fewer tables throw BaseException "operator->() NULL PTR".
    RecordPtr tableAt(std::int32_t axis);

    int rowCount() override { return count(); }
    int columnCount() override { return 3; }
    int columnWidth(int) override { return 150; }
    std::wstring columnHeader(int) override { return L"ColHeader"; }
    // Key, name and station count of the table of the row.
    std::wstring cellText(int column, int row, int line) override;
    bool columnQuery(int column) override { return column == 0; }
    bool columnEnabled(int column) override { return column != 0; }
    ListViewColour headerColour(int) override { return {196, 196, 196}; }
};

VANTREL_CATALOGUE_EXTERN(SLECManager, SLECSettings);

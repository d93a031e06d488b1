#pragma once

#include "SettingsCatalogue.h"
#include "ZendalListView.h"
#include "ZendalHelpIndex.h"

#include <cstdint>
#include <string>

// The help ids that the help page lists on its left, one column 200 wide headed "Index", each row the
// help id's phrase. A click on a row makes its help id the current one of the help topics. Built in;
// not a section of the settings file.
class ZendalHelpIndexManager : public SettingsCatalogue<ZendalHelpIndexManager, ZendalHelpIndex>,
                               public ZendalListView {
public:
    ZendalHelpIndexManager();

    std::wstring elementName() const override { return L"helpIndexManager"; }

    // As a list. A row outside the index throws BaseException "at() INDEX OUT OF RANGE".
    std::int32_t rowCount() override { return count(); }
    std::int32_t columnCount() override { return 1; }
    std::int32_t columnWidth(std::int32_t column) override;
    std::wstring columnHeader(std::int32_t column) override;
    std::wstring cellText(std::int32_t column, std::int32_t row, std::int32_t line) override;
    void cellClicked(std::int32_t column, std::int32_t row, std::int32_t newState) override;

    // The look: a grey header row, a scroll marker, no shading of every other row, a blue text for the
    // empty list and black for the check mark.
    bool hasHeaderRow() override { return true; }
    ListViewColour headerColour(std::int32_t column) override;
    bool showsScrollIndicator() override { return true; }
    bool shadesAlternateRows() override { return false; }
    // (-1, -1) is the text shown when the list is empty.
    ListViewColour cellTextColour(std::int32_t column, std::int32_t row) override;
    ListViewColour checkMarkColour() override;
};

VANTREL_CATALOGUE_EXTERN(ZendalHelpIndexManager, ZendalHelpIndex);

#pragma once

#include "NimbralOSColor.h"
#include "SettingsCatalogue.h"
#include "ZendalHelpIndex.h"

#include <cstdint>
#include <string>

// The help ids that the help page lists on its left, one column 200 wide headed "Index", each row the
// help id's phrase. A click on a row makes its help id the current one of the help topics. Built in;
// not a section of the settings file.
class ZendalHelpIndexManager : public SettingsCatalogue<ZendalHelpIndexManager, ZendalHelpIndex> {
public:
    ZendalHelpIndexManager();

    std::wstring elementName() const override { return L"helpIndexManager"; }

    // As a list. A row outside the index throws BaseException "at() INDEX OUT OF RANGE".
    virtual std::int32_t rowCount() const { return count(); }
    virtual std::int32_t columnCount() const { return 1; }
    virtual std::int32_t columnWidth(std::int32_t column) const;
    virtual std::wstring columnHeader(std::int32_t column) const;
    virtual std::wstring cellText(std::int32_t column, std::int32_t row, std::int32_t line);
    virtual void cellClicked(std::int32_t column, std::int32_t row, std::int32_t newState);

    // The look: a grey header row, a scroll marker, no shading of every other row, a blue text for the
    // empty list and black for the check mark.
    virtual bool hasHeaderRow() const { return true; }
    virtual NimbralOSColor headerColour(std::int32_t column) const;
    virtual bool showsScrollIndicator() const { return true; }
    virtual bool shadesAlternateRows() const { return false; }
    // (-1, -1) is the text shown when the list is empty.
    virtual NimbralOSColor cellTextColour(std::int32_t column, std::int32_t row) const;
    virtual NimbralOSColor checkMarkColour() const;
};

#pragma once

#include "SettingsCatalogue.h"
#include "ZendalListView.h"
#include "ZendalReadme.h"

#include <cstdint>
#include <string>

// The release notes behind the release-notes page, as a list of version and summary. It starts empty
// and is not a section of the settings file; notes come only from a "readmeManager" element handed to
// its load.
class ZendalReadmeManager : public SettingsCatalogue<ZendalReadmeManager, ZendalReadme>,
                            public ZendalListView {
public:
    std::wstring elementName() const override { return L"readmeManager"; }

    // As a list. A note without the field of a cell throws BaseException "operator->() NULL PTR"; a row
    // outside the notes "at() INDEX OUT OF RANGE".
    std::int32_t rowCount() override { return count(); }
    std::int32_t columnCount() override { return 2; }
    std::int32_t columnWidth(std::int32_t column) override;
    std::wstring columnHeader(std::int32_t column) override;
    std::wstring cellText(std::int32_t column, std::int32_t row, std::int32_t line) override;
};

VANTREL_CATALOGUE_EXTERN(ZendalReadmeManager, ZendalReadme);

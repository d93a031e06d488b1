#pragma once

#include "SettingsCatalogue.h"
#include "ZendalListView.h"
#include "ZendalAnalytics.h"

#include <cstdint>
#include <string>

// The usage journal of the run: how often each recorded action was used, one entry per action in the
// order of first use, with the user of that first use. Nothing is counted while no user is logged in.
// Not a section of the settings file: it starts empty at every start and is never trimmed.
class ZendalAnalyticsManager : public SettingsCatalogue<ZendalAnalyticsManager, ZendalAnalytics>,
                               public ZendalListView {
public:
    std::wstring elementName() const override { return L"analyticsManager"; }

    // One more use of the action: the count of its entry goes up by one (a count that is not a number
    // counts as 0), or a new entry with "1" and the current user is appended.
    virtual void countUse(const ZendalDataGuid& action);

    // As a list: the count, the first user's display name and the translated action of each entry.
    std::int32_t rowCount() override { return count(); }
    std::int32_t columnCount() override { return 3; }
    std::int32_t columnWidth(std::int32_t column) override;
    std::wstring columnHeader(std::int32_t column) override;
    std::wstring cellText(std::int32_t column, std::int32_t row, std::int32_t line) override;
};

// A journalled command: one more use in the usage journal, and an entry in the history journal.
void JournalCommand(const ZendalDataGuid& action);

VANTREL_CATALOGUE_EXTERN(ZendalAnalyticsManager, ZendalAnalytics);

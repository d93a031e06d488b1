#pragma once

#include "HistoryJournalFile.h"
#include "SettingsCatalogue.h"
#include "ZendalListView.h"
#include "ZendalHistory.h"

#include <cstdint>
#include <string>

// The history journal: which user did what and when, one entry per recorded action, in the order they
// were made. Nothing is recorded while no user is logged in. It is the audit trail, so every entry also
// goes to the journal file at once, and the manager starts with the entries of the earlier runs read
// back from it; nothing ever removes an entry. Not a section of the settings file.
class ZendalHistoryManager : public SettingsCatalogue<ZendalHistoryManager, ZendalHistory>,
                             public ZendalListView {
public:
    // Reads back the journal file of the data folder.
    ZendalHistoryManager();

    std::wstring elementName() const override { return L"historyManager"; }

    // Records the action for the user logged in, under a new GUID: to the file first, then here. An
    // entry the file could not take is still kept for the run (the main log says so).
    virtual void addEntry(const ZendalDataGuid& action);

    // As a list: the time, the user's display name and the translated action of each entry.
    std::int32_t rowCount() override { return count(); }
    std::int32_t columnCount() override { return 3; }
    std::int32_t columnWidth(std::int32_t column) override;
    std::wstring columnHeader(std::int32_t column) override;
    std::wstring cellText(std::int32_t column, std::int32_t row, std::int32_t line) override;

    const HistoryJournalFile& journalFile() const { return m_file; }

private:
    HistoryJournalFile m_file;
};

VANTREL_CATALOGUE_EXTERN(ZendalHistoryManager, ZendalHistory);

#pragma once

#include "ContactInfoSettings.h"
#include "SettingsCatalogue.h"
#include "ZendalListView.h"

#include <cstdint>
#include <vector>

// The contact data of the five account levels, factory to administrator. A section of the settings file
// ("contactInfoSettingsManager").
//
// The contact page lists the records through `size` and `elementAt`, which show the logged-in account
// the records of its own level and of the levels ranked after it, found by key (AccountRank), so a
// stored section in another order or with other records never shifts the window. `count` and `at` see
// every record (the About page), and every record is saved, whoever is logged in.
class ContactInfoManager : public SettingsCatalogue<ContactInfoManager, ContactInfoSettings>,
                           public ZendalListView {
public:
    ContactInfoManager();

    std::wstring elementName() const override { return L"contactInfoSettingsManager"; }

    // Nobody logged in, or the factory account: every record. A service or administration level: the
    // records ranked at or after it (records whose key has no rank last). Any other account: the record
    // under its own key, if the catalogue has one, and nothing else.
    std::int32_t size() const override;
    // The i-th visible record, in list order; an index outside the window throws BaseException
    // "at() INDEX OUT OF RANGE" rather than reading past the list.
    RecordPtr elementAt(std::int32_t index);
    // The settings page offers the visible window (`size` / `elementAt`).
    std::int32_t shownCount() override { return size(); }
    RecordPtr shownRecord(std::int32_t position) override { return elementAt(position); }
    std::int32_t count() const override;
    bool save(const SmartCountedPtr<NimbralOSFileForWriting>& file) override;

private:
    using Catalogue = SettingsCatalogue<ContactInfoManager, ContactInfoSettings>;

    std::vector<RecordPtr> visibleRecords();

    bool m_savingAll = false;
};

VANTREL_CATALOGUE_EXTERN(ContactInfoManager, ContactInfoSettings);

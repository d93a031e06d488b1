#pragma once

#include "LECSettings.h"
#include "SettingsCatalogue.h"

// The one record of distance correction and deflection settings, "LECSettings-zodi", a section of the
// settings file. Every reader and writer uses the record at position 0; it is also the current
// load-cell record of the deflection compensation. Without a record every operation throws
// BaseException "operator->() NULL PTR" naming LECSettings; without a field it reads, the same naming
// the field class.
class LECSettingsManager : public SettingsCatalogue<LECSettingsManager, LECSettings> {
public:
    static constexpr const wchar_t* kRecordId = L"LECSettings-zodi";

    LECSettingsManager();

    std::wstring elementName() const override { return L"lecSettingsManager"; }
    // A section that fails while it is read (a section without a record, an element that is no record)
    // keeps a record and counts as not loaded, so the settings file is kept.
    bool load(XMLElement* element) override { return loadRequiringARecord(element); }
    // A record saved before the serial number was kept gains the field, empty, as its last field.
    void afterLoad() override;

    RecordPtr current() { return firstRecord("LECSettings"); }
    double lecFactor();
    double deflectionCompliance();
};

VANTREL_CATALOGUE_EXTERN(LECSettingsManager, LECSettings);

#pragma once

#include "SettingsCatalogue.h"
#include "TestsSettings.h"
#include "ZendalListView.h"

// The one tests settings record, "TestsSettings-zodi", a section of the settings file
// ("testsSettingsManager"). Every reader uses the first record. GUI thread only.
class TestsSettingsManager : public SettingsCatalogue<TestsSettingsManager, TestsSettings>,
                             public ZendalListView {
public:
    static constexpr const wchar_t* kRecordId = L"TestsSettings-zodi";
    // The threshold while no load cell is identified, in newtons.
    static constexpr double kUnidentifiedNoiseThreshold = 0.1;

    TestsSettingsManager();

    std::wstring elementName() const override { return L"testsSettingsManager"; }
    // A section that fails while it is read, or holds no record, keeps the defaults and counts as not
    // loaded, so the settings file is kept.
    bool load(XMLElement* element) override { return loadRequiringARecord(element); }
    // A stored record lacking fields gains them with their defaults (the main log names them), so no
    // reader of a field fails on a cut-off or older file.
    void afterLoad() override;

    // The noise band of the curve analysis in newtons: "NoiseThreshold" percent of the capacity of the
    // identified load cell ("CurLoadCell" of the load settings, looked up in the catalogue). 0.1 while no
    // cell is identified, and also when "CurLoadCell" names no catalogue row. A missing record or field
    // throws BaseException "operator->() NULL PTR".
    double noiseThreshold();
    // "AllowLockedTestsEdited" is "Yes": a locked test may be changed. A missing record or field throws
    // BaseException "operator->() NULL PTR".
    bool allowLockedTestsEdited();
};

VANTREL_CATALOGUE_EXTERN(TestsSettingsManager, TestsSettings);

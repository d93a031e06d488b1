#pragma once

#include "SettingsCatalogue.h"
#include "SettingsRecord.h"

#include <string>

// A catalogue built the way every settings catalogue is: a record with fields of the three forms and
// a manager with two fixed records. Both count their hooks.
class SampleSettings : public SettingsRecord {
public:
    SampleSettings() = default;
    explicit SampleSettings(const std::wstring& key) {
        addField(L"cId", key, 0);
        addField(L"cName", key + L" name", 0);
        addField(L"Choice", L"Yes", 5, L"FF26557B-8383-4E66-B422-656FFDD7EAEB");
        addField(L"Label", L"a < b & c", 1, 40, 10, 0);
        addField(L"Blank", L"", 0, 500, 2, 0);
        addField(L"Load", L"12,5", 1, 12, 13, 4);
    }
    std::wstring elementName() const override { return L"sampleSettings"; }
    void afterLoad() override { ++m_afterLoads; }
    void upgrade(SettingsFieldPtr&) override { ++m_upgrades; }

    int m_afterLoads = 0;
    int m_upgrades = 0;
};

class SampleManager : public SettingsCatalogue<SampleManager, SampleSettings> {
public:
    SampleManager() {
        addRecord(new SampleSettings(L"First"));
        addRecord(new SampleSettings(L"Second"));
    }
    std::wstring elementName() const override { return L"sampleManager"; }
    void afterLoad() override { ++m_afterLoads; }
    bool upgradeStep(RecordPtr&) override { return ++m_upgradeSteps % 2 == 1; } // two steps per record
    void upgrade(RecordPtr&) override { ++m_upgrades; }

    int m_afterLoads = 0;
    int m_upgradeSteps = 0;
    int m_upgrades = 0;
};

// A second section of the same record type.
class OtherManager : public SettingsCatalogue<OtherManager, SampleSettings> {
public:
    OtherManager() { addRecord(new SampleSettings(L"Only")); }
    std::wstring elementName() const override { return L"otherManager"; }
    void afterLoad() override { ++m_afterLoads; }

    int m_afterLoads = 0;
};

#pragma once

#include "SettingsRecord.h"

// The tests settings: whether locked tests may be edited and runs deleted, the name the test builder
// proposes for a new test ("TestNamePrefix-zodi" then "NextTestNo-zodi"), the order of the test
// library ("SortRecentsList"), the noise threshold of the curve analysis in percent of the load cell's
// capacity, and which sections of the coefficient definition view are expanded ("1") or collapsed.
class TestsSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    TestsSettings() = default;
    // Every field with its default, "cId" holding the key's text.
    explicit TestsSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"testsSettings"; }
};

#pragma once

#include "SettingsRecord.h"

#include <string>

// One test of the test library: the summary of one test file ("cId" the key's text, "cName" the test
// name, "LastRun" its last run's stored date, "NumRuns", "IsLocked" "1" or "0"), and the list view's
// selection flag, which is not stored.
class Test : public SettingsRecord {
public:
    Test() = default;
    Test(const ZendalDataGuid& key, const std::wstring& name, const std::wstring& runCount,
         const std::wstring& lastRun, const std::wstring& locked);

    std::wstring elementName() const override { return L"testSettings"; }

    virtual bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }

private:
    bool m_selected = false;
};

using TestPtr = SmartCountedPtr<Test>;

#pragma once

#include "SettingsRecord.h"

#include <string>

// The record of the run views' managers' lists: a settings record saved as "RunSettings" with one flag
// of its own, false when made. The run views keep their lists empty; the record exists for their form.
class Run : public SettingsRecord {
public:
    Run() = default;

    std::wstring elementName() const override { return L"RunSettings"; }

    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }

private:
    bool m_flag = false;
};

using RunPtr = SmartCountedPtr<Run>;

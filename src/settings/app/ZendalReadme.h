#pragma once

#include "SettingsRecord.h"

#include <string>

// One release note: its version ("ReadmeVersion") and summary ("ReadmeSummary"). A note has no fields
// of its own making; it holds exactly the fields read for it.
class ZendalReadme : public SettingsRecord {
public:
    ZendalReadme() = default;

    std::wstring elementName() const override { return L"readme"; }
};

#pragma once

#include "SettingsRecord.h"

// One side of the screen for a desktop pane, or none: "cId" is the stored choice, "DesktopListName" the
// key's phrase in the language current when the record is made.
class DesktopList : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    DesktopList() = default;
    explicit DesktopList(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"desktopList"; }
};

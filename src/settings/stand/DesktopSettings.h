#pragma once

#include "SettingsRecord.h"

// The desktop: place and size of the main window, the layout sizes of the main screen, the views of
// the big center panel, the language, the home screen, the list row height and where the optional
// buttons appear. All values are texts; numbers are decimal text.
class DesktopSettings : public SettingsRecord {
public:
    // The key of the choice lists the fields name.
    static constexpr const wchar_t* kYesNoList = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";
    static constexpr const wchar_t* kDesktopSidesList = L"7962EA5B-A735-4A7A-AD6C-1DFEEC387288";

    // No fields: the record the settings file is read into.
    DesktopSettings() = default;
    // The forty fields with their defaults; "cId" is the key's text.
    explicit DesktopSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"desktopSettings"; }
};

#pragma once

#include "SettingsCatalogue.h"
#include "UIHeight.h"

// The heights of list rows on the screen, chosen by the desktop setting "UIListItemHeight".
// Not a section of the settings file: the four records of the constructor, in their order (the
// choice button shows them so, not sorted), for the whole run.
class UIHeightManager : public SettingsCatalogue<UIHeightManager, UIHeight> {
public:
    static constexpr const wchar_t* kListId = L"ListIdUIHeight";

    UIHeightManager();

    std::wstring elementName() const override { return L"uiHeightManager"; }
};

VANTREL_CATALOGUE_EXTERN(UIHeightManager, UIHeight);

#pragma once

#include "DesktopSettings.h"
#include "SettingsCatalogue.h"

#include <string>

// The one desktop record "DesktopSettings"; every reader takes the record at index 0. A section of the
// settings file.
class DesktopManager : public SettingsCatalogue<DesktopManager, DesktopSettings> {
public:
    static constexpr const wchar_t* kRecordKey = L"DesktopSettings";

    DesktopManager();

    std::wstring elementName() const override { return L"desktopManager2"; }

    // After the section is read: a section without a record gets the default one, and a record lacking
    // fields gets them from the defaults (at its end, main log); "DisplayInchMMButton", "LoadButton",
    // "DisplayWeight" and "ExportImageFileType" are kept off the settings page whatever the file said;
    // then the main window is fitted to the displays.
    void afterLoad() override;

    // The record at index 0; a manager without one throws BaseException "operator->() NULL PTR" naming
    // DesktopSettings.
    RecordPtr desktop();

    // A window width or height of 0 or less takes the primary display's, and a window that lies off
    // every display moves to the primary display's corner (CurrentDisplayAreas). What changed goes to the
    // main log and into the record.
    void fitWindowToDisplays();

    // The desktop's Home command: posts the application message whose id is "HomeScreen", unchecked.
    static void postHomeScreen();

    // What the big center panel shows: true exactly when "BigCenterMode" is the view's text (exact
    // comparison). The coordinator answers its six questions with these.
    static bool isBigCenterModeGraphsView();
    static bool isBigCenterModeDataView();
    static bool isBigCenterModeDataAndSigmaView();
    static bool isBigCenterModeGraphAndDataView();
    static bool isBigCenterModeGraphAndSigmaView();
    static bool isBigCenterModeGraphAndDataAndSigmaView();

    // Makes the translated texts store a new current language in "CurLanguage"; called at start-up.
    static void installLanguageWriter();

private:
    static bool bigCenterModeIs(const wchar_t* view);
};

VANTREL_CATALOGUE_EXTERN(DesktopManager, DesktopSettings);

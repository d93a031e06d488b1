#pragma once

#include "SLECManager.h"
#include "SLECSettings.h"
#include "SettingsListPage.h"

// The segmented correction tables, one at a time: a list button at the top right steps through them
// and the list shows the stations of the one chosen (number, standard, observed and their error),
// read-only. "SLECImport" under the list button makes sure the position correction exists and leaves
// the event to the windows after the page. GUI thread only.
class FormSLECSettings : public SettingsListPage<SLECSettings, SLECManager> {
public:
    FormSLECSettings() = default;
    FormSLECSettings(int x, int y, int width, int height, std::wstring name)
        : SettingsListPage(x, y, width, height, std::move(name)) {}

    // The list button over its own position (the page's stays empty), the colours and prompt, the
    // import button and the list; the first table is shown.
    void build() override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    void entryShown(int position) override { selectedEntry = position; }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelChannel"); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(L"cName"); }
    Window createInstance() override { return Window(new FormSLECSettings); }

    std::wstring promptKey() override { return L"SLECSettings"; }
    int listWidth() override { return 410; }

    // The stations of the shown table: "StationNo" of them, but no more than the table holds (a number
    // that is no number gives none). A table position outside the list throws BaseException.
    int rowCount() override;
    int columnCount() override { return 4; }
    int columnWidth(int column) override { return column == 0 ? 50 : 120; }
    std::wstring columnHeader(int column) override;
    bool headerLeftAligned(int) override { return false; }
    bool cellRightAligned(int) override { return true; }
    // The station's number from 1, its standard and observed positions, and observed less standard.
    std::wstring cellText(int column, int row, int line) override;

    // The list position of the table shown.
    std::int32_t selectedEntry = 0;

private:
    SmartCountedPtr<ZendalData> m_buttonIndex;
};

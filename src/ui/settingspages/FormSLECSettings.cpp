/*
 * Shows one correction table at a time, chosen by selectedEntry. The button steps through the
 * tables, entryShown stores the new position, and rowCount and cellText look the table up again on
 * each call, so they follow the choice without a copy of the data. Station fields are found by
 * names made of a prefix and the row number.
 */
#include "FormSLECSettings.h"

#include "LayoutCodes.h"
#include "OOP3d.h"
#include "StandardButtons.h"
#include "ZendalDataNumber4.h"
#include "ZendalDisplayFormatManager.h"

#include <algorithm>

namespace {

// Stations count from 0 in the field names: "Standard" and 0 give "Standard0".
std::wstring StationKey(const wchar_t* prefix, int station) {
    return prefix + std::to_wstring(station);
}

std::wstring DistanceText(double millimetres) {
    return ZendalDisplayFormatManager::instance().formatDistance(millimetres, L"", -1, true);
}

} // namespace

void FormSLECSettings::build() {
    // This build replaces the one that makes the page's entryIndex: a button bound to that empty
    // position would throw at its first paint, so it steps a position of its own.
    m_buttonIndex = SmartCountedPtr<ZendalData>(new ZendalDataNumber4(firstEntryIndex()));
    selectedEntry = 0;
    const SmartCountedPtr<EntryButton> button(new EntryButton(entryButtonId(), 0, 0, 100, 30, m_buttonIndex,
                                                              &SLECManager::instance(), entryButtonFieldKey(),
                                                              false));
    button->setTextStyle(Vantrel::SettingsPages::EntryButtonTextStyle());
    button->setAnchor(this, kPlaceTopRight);
    addChild(Window(button));
    applyPageColours();
    ManagerPrompt::instance()->setPrompt(promptKey());
    // Both buttons hang from the same corner; the gap of 60 puts this one below the list button,
    // which is 30 high.
    const Window import = MakeStandardButton(L"SLECImport");
    import->setGapY(60);
    import->setAnchor(this, kPlaceTopRight);
    addChild(import);
    addListWindow(listWidth());
}

int FormSLECSettings::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                  std::wstring text3, std::wstring text4, std::wstring text5) {
    // The position correction is made sure of before the event is reported as not handled, and the
    // base page doesn't see this event.
    if (code == LayoutCode::kEvent && key == ZendalDataGuid(L"SLECImport")) {
        OOP3d::ensureInstance();
        return LayoutCode::kEventNotHandled;
    }
    return SettingsListPage::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                         std::move(text4), std::move(text5));
}

int FormSLECSettings::rowCount() {
    const RecordPtr table = recordAt(selectedEntry);
    const int stated = table->atKey(ZendalDataGuid(L"StationNo"))->toInt();
    // A settings file may state more stations than it stores.
    int stored = 0;
    // Counting stops at the first station that lacks either field. With 5 stated, "Standard0" to
    // "Standard2" and "Observed0" to "Observed1" stored, the result is 2, so cellText finds both
    // fields for each row counted.
    while (stored < stated && table->holdsField(ZendalDataGuid(StationKey(L"Standard", stored))) &&
           table->holdsField(ZendalDataGuid(StationKey(L"Observed", stored))))
        ++stored;
    return stored;
}

std::wstring FormSLECSettings::columnHeader(int column) {
    static const wchar_t* const kHeaders[] = {L"No.", L"Standard", L"Observed", L"Error"};
    // Clamping keeps the index inside the four headers: column 7 gives "Error" and -1 gives "No.".
    return kHeaders[std::clamp(column, 0, 3)];
}

// Row 0 is shown as station 1 but reads "Standard0" and "Observed0".
std::wstring FormSLECSettings::cellText(int column, int row, int) {
    if (column == 0)
        return ZendalDataNumber4(row + 1).toWideString();
    const RecordPtr table = recordAt(selectedEntry);
    const double standard = table->atKey(ZendalDataGuid(StationKey(L"Standard", row)))->toDouble();
    if (column == 1)
        return DistanceText(standard);
    const double observed = table->atKey(ZendalDataGuid(StationKey(L"Observed", row)))->toDouble();
    // The error is signed: standard 100 and observed 100.25 give 0.25, and an observed value below
    // the standard gives a negative one.
    return DistanceText(column == 2 ? observed : observed - standard);
}

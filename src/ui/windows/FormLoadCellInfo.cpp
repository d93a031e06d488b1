/*
 * Paints a panel of captions with the load cell's values beside them and its overload times
 * underneath. values() collects the texts and paintContent() calls it during each paint, so
 * nothing is kept between paints. With a TEDS model below 1 the captions stand alone. Captions and
 * values are matched by position only, so kLabels and the list of values in paintContent() must
 * keep the same order.
 */
#include "FormLoadCellInfo.h"

#include "DisplayFormatManager.h"
#include "LoadCellCatalogSource.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "TedsChips.h"
#include "UiFont.h"

#include <ctime>

namespace {

using NimbralOSColors::kBlack;
constexpr int kRowHeight = 32;
constexpr int kFirstRowTop = 70;
constexpr int kValueLeft = 310;
constexpr int kLabelLeft = 10;
constexpr int kHistoryLeft = 30;
constexpr int kCorner = 20;
const wchar_t* const kLabels[] = {L"LCModelNo",           L"LCSerialNo",          L"LCCalibrationDate",
                                  L"LCLastCalibrationDate", L"LCNumberOfOverloads", L"LCOverloadHistory"};

// "%d/%d/%02d", month first in the English date mode.
std::wstring DateText(const std::tm& date) {
    const bool monthFirst = DisplayFormatManager::isDateModeEnglish();
    const int month = date.tm_mon + 1;
    wchar_t text[32];
    // The date must already be normalised. 9 March 2021 gives 3/9/21 in the English mode and
    // 9/3/21 otherwise; only the year is padded to two digits.
    std::swprintf(text, 32, L"%d/%d/%02d", monthFirst ? month : date.tm_mday, monthFirst ? date.tm_mday : month,
                  (date.tm_year + 1900) % 100);
    return text;
}

std::wstring ModelName() {
    // The name comes by way of the settings: the current load cell's key in the first record is
    // turned into a table index, and the catalogue supplies the name for that index.
    const std::wstring key = LoadsManager::instance().firstRecord("LoadsSettings")->fieldText(L"CurLoadCell");
    return LoadCellCatalogSource::current().modelName(LoadCellTableIndexOf(ZendalDataGuid(key)));
}

} // namespace

FormLoadCellInfo::FormLoadCellInfo(int x, int y, int width, int height, int cornerDiameter)
    : ZendalLayoutRoundedWindow(x, y, width, height, cornerDiameter) {}

FormLoadCellInfo::~FormLoadCellInfo() = default;

std::wstring FormLoadCellInfo::calibrationDateText(std::uint16_t days) {
    // Noon keeps a change of daylight saving time from moving the date.
    std::tm date{};
    date.tm_year = 98;
    // Day 0 is 1 January 1998. The day may run far past the end of the month, because mktime()
    // carries it over: 31 days give 32 January, which becomes 1 February 1998.
    date.tm_mday = 1 + days;
    date.tm_hour = 12;
    // A negative value leaves it to mktime() to find out whether daylight saving time applies.
    date.tm_isdst = -1;
    // Called for its effect on the structure, which it rewrites as a proper calendar date; the
    // returned time is not needed.
    std::mktime(&date);
    return DateText(date);
}

std::wstring FormLoadCellInfo::lastCalibrationDateText(std::uint32_t seconds) {
    // Zero counts as no date and leaves the field blank, where converting it would show a day
    // around the start of 1970.
    if (seconds == 0)
        return {};
    const std::time_t time = seconds;
    std::tm date{};
    if (!localtime_r(&time, &date))
        return {};
    return DateText(date);
}

FormLoadCellInfo::Values FormLoadCellInfo::values() {
    Values values;
    if (LoadCellTedsModel() < 1)
        return values;
    values.model = ModelName();
    values.serialNumber = std::to_wstring(LoadCellSerialNumber());
    values.calibrationDate = calibrationDateText(LoadCellCalibrationDate());
    values.lastCalibrationDate = lastCalibrationDateText(LoadCellCalibration().time);
    const std::int32_t count = OverloadCount();
    values.overloadCount = std::to_wstring(count);
    // Runs from the highest index down and stops after kShownOverloads entries. If that limit were
    // 5, a count of 7 would list indexes 6 to 2 and then the dots; a count of 0 lists nothing.
    for (std::int32_t index = count - 1; index >= 0 && index >= count - kShownOverloads; --index)
        values.overloads.push_back(OverloadTimeText(index));
    if (count > kShownOverloads)
        values.overloads.emplace_back(L"...");
    return values;
}

void FormLoadCellInfo::paintContent(DeviceContext dc) {
    const int w = width();
    const auto title = UiFont(40);
    const auto text = UiFont(32);
    dc->saveClip();
    dc->clipToRoundRect(0, 0, w, height(), kCorner);
    dc->fillGlossBar(0, 0, w, height(), 0);
    dc->drawPhraseCentred(0, 10, w, 50, kBlack, ZendalDataGuid(L"LCLoadCellInfo"), title);
    int top = kFirstRowTop;
    for (const wchar_t* label : kLabels) {
        dc->drawPhrase(kLabelLeft, top, w, top + kRowHeight, kBlack, ZendalDataGuid(label), text);
        top += kRowHeight;
    }
    if (LoadCellTedsModel() >= 1) {
        const Values shown = values();
        top = kFirstRowTop;
        // The pointers spare copies of the texts and stay valid because shown outlives the loop.
        for (const std::wstring* value : {&shown.model, &shown.serialNumber, &shown.calibrationDate,
                                          &shown.lastCalibrationDate, &shown.overloadCount}) {
            dc->drawText(kValueLeft, top, w, top + kRowHeight, kBlack, *value, text);
            top += kRowHeight;
        }
        // Skips the row of the sixth caption, which has no value beside it. The overload times
        // start beneath it, at 70 + 6 * 32 = 262.
        top += kRowHeight;
        for (const std::wstring& overload : shown.overloads) {
            dc->drawText(kHistoryLeft, top, w, top + kRowHeight, kBlack, overload, text);
            top += kRowHeight;
        }
    }
    dc->clearClip();
    dc->restoreClip();
    // Drawn once the clipping has ended, so that the outline keeps its full width.
    dc->drawRoundRectSmooth(0, 0, w, height(), kCorner, kBlack, 1);
}

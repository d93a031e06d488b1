/*
 * Owns the desktop record, repairs it after loading and answers questions about it. After a load
 * the record is first completed from defaults, then some fields get control type 0, and last the
 * window rectangle is checked against the displays. The static helpers go through instance() and
 * read the record at each call, so they see a changed setting at once.
 */
#include "DesktopManager.h"

#include "ApplicationMessagePoster.h"
#include "BaseException.h"
#include "DisplayAreas.h"
#include "MainLog.h"
#include "MergeDefaultFields.h"
#include "ZendiTextManager.h"

#include <cstdint>

namespace {

const ZendalDataGuid kLeft(L"DesktopLeft");
const ZendalDataGuid kTop(L"DesktopTop");
const ZendalDataGuid kWidth(L"DesktopWidth");
const ZendalDataGuid kHeight(L"DesktopHeight");
const ZendalDataGuid kBigCenterMode(L"BigCenterMode");

// Fields that older pages showed and this one must not.
const wchar_t* const kAlwaysHidden[] = {L"DisplayInchMMButton", L"LoadButton", L"DisplayWeight",
                                        L"ExportImageFileType"};

// Edges that merely touch do not count: a window at left 1920 is outside a display that spans 0 to
// 1920. The sums are done in 64 bits because a stored position near the 32-bit limit plus a width
// would overflow.
bool Overlaps(const DisplayArea& area, std::int64_t left, std::int64_t top, std::int64_t width,
              std::int64_t height) {
    return left < std::int64_t{area.left} + area.width && area.left < left + width &&
           top < std::int64_t{area.top} + area.height && area.top < top + height;
}

std::wstring Rectangle(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return std::to_wstring(left) + L"," + std::to_wstring(top) + L" " + std::to_wstring(width) + L"x" +
           std::to_wstring(height);
}

// Looks the manager up when called, so the code lands in the record that is current then.
void WriteCurLanguage(const std::wstring& code) {
    DesktopManager::instance().desktop()->setFieldText(L"CurLanguage", code);
}

} // namespace

DesktopManager::DesktopManager() {
    addRecord(new DesktopSettings(kRecordKey));
}

void DesktopManager::afterLoad() {
    // The constructor's record may be gone after a load, so an empty list gets a fresh default
    // record.
    if (size() == 0) {
        addRecord(new DesktopSettings(kRecordKey));
        ReportMergedDefaults(elementName(), {kRecordKey});
    } else {
        DesktopSettings defaults(kRecordKey);
        // The merge comes before fitWindowToDisplays, which reads the four window fields and needs
        // them to be present.
        ReportMergedDefaults(elementName(), MergeDefaultFields(*desktop(), defaults));
    }
    const RecordPtr record = desktop();
    // Runs after both branches, so it covers a loaded record and a fresh one alike. This loop
    // changes the control type, not the values.
    for (const wchar_t* const key : kAlwaysHidden)
        record->setFieldControlType(key, 0);
    fitWindowToDisplays();
}

DesktopManager::RecordPtr DesktopManager::desktop() {
    if (size() == 0)
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "DesktopSettings");
    return at(0);
}

void DesktopManager::fitWindowToDisplays() {
    const RecordPtr record = desktop();
    const std::int32_t left = record->atKey(kLeft)->toInt();
    const std::int32_t top = record->atKey(kTop)->toInt();
    const std::int32_t width = record->atKey(kWidth)->toInt();
    const std::int32_t height = record->atKey(kHeight)->toInt();

    const std::vector<DisplayArea> displays = CurrentDisplayAreas();
    // The first area serves as the primary display, and front() requires that the list is not
    // empty.
    const DisplayArea& primary = displays.front();
    std::int32_t fittedLeft = left;
    std::int32_t fittedTop = top;
    // Only a size of zero or less is replaced; one larger than the display is kept.
    const std::int32_t fittedWidth = width > 0 ? width : primary.width;
    const std::int32_t fittedHeight = height > 0 ? height : primary.height;
    bool onDisplay = false;
    // Tested with the fitted size, because a stored 0x0 window at 0,0 would not overlap a display
    // that starts there. One shared pixel is enough: on a single display starting at 0, a window
    // 800 wide stays at left -799 and is moved at -800.
    for (const DisplayArea& display : displays)
        onDisplay = onDisplay || Overlaps(display, left, top, fittedWidth, fittedHeight);
    if (!onDisplay) {
        fittedLeft = primary.left;
        fittedTop = primary.top;
    }
    // A rectangle that fits is neither rewritten nor logged.
    if (fittedLeft == left && fittedTop == top && fittedWidth == width && fittedHeight == height)
        return;

    record->atKey(kLeft)->fromInt(fittedLeft);
    record->atKey(kTop)->fromInt(fittedTop);
    record->atKey(kWidth)->fromInt(fittedWidth);
    record->atKey(kHeight)->fromInt(fittedHeight);
    WriteMainLog(L"Desktop window " + Rectangle(left, top, width, height) + L" does not fit the display, " +
                 L"placed at " + Rectangle(fittedLeft, fittedTop, fittedWidth, fittedHeight));
}

void DesktopManager::postHomeScreen() {
    // The text of the "HomeScreen" field is itself the id of the message, so the setting decides
    // which message is posted.
    const std::wstring homeScreen = instance().desktop()->fieldText(L"HomeScreen");
    ApplicationMessagePoster::instance().postMessage(
        homeScreen, ApplicationMessagePoster::kApplicationMessage, L"", L"", L"", L"", L"");
}

bool DesktopManager::bigCenterModeIs(const wchar_t* view) {
    // The view methods below differ only in the text they pass, which must match the stored
    // "BigCenterMode" value.
    return instance().desktop()->fieldEquals(kBigCenterMode, view);
}

bool DesktopManager::isBigCenterModeGraphsView() {
    return bigCenterModeIs(L"Zodi-GraphsView");
}

bool DesktopManager::isBigCenterModeDataView() {
    return bigCenterModeIs(L"DataView");
}

bool DesktopManager::isBigCenterModeDataAndSigmaView() {
    return bigCenterModeIs(L"DataAndSigmaView");
}

bool DesktopManager::isBigCenterModeGraphAndDataView() {
    return bigCenterModeIs(L"GraphAndDataView");
}

bool DesktopManager::isBigCenterModeGraphAndSigmaView() {
    return bigCenterModeIs(L"GraphAndSigmaView");
}

bool DesktopManager::isBigCenterModeGraphAndDataAndSigmaView() {
    return bigCenterModeIs(L"GraphAndDataAndSigmaView");
}

void DesktopManager::installLanguageWriter() {
    // Hands over a plain function, so ZendiTextManager needs no reference to this manager to have
    // the language code stored.
    ZendiTextManager::setCurLanguageWriter(WriteCurLanguage);
}

VANTREL_CATALOGUE_MADE(DesktopManager, DesktopSettings);

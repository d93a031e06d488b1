/*
 * Paints a popup of labelled rows, one value beside each label, from hardware readings and the
 * current test. paintContent() gathers the values first and then draws two or three rows between
 * the begin and end calls of the popup frame. Nothing is cached, so a changed device or test shows
 * at the next paint.
 */
#include "FormExtensometerInfo.h"

#include "GaugeLengthFromHardware.h"
#include "InfoPopupFrame.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "TedsChips.h"
#include "TtlExtensometerSetting.h"
#include "UiFont.h"
#include "ZendalDisplayFormatManager.h"

namespace {

using NimbralOSColors::kBlack;
constexpr int kLabelLeft = 10;
constexpr int kValueLeft = 260;
constexpr int kFirstRow = 70;
constexpr int kRowHeight = 32;

std::wstring Millimetres(double length) {
    return ZendalDisplayFormatManager::instance().formatDistance(length, L"", -1, true);
}

} // namespace

FormExtensometerInfo::FormExtensometerInfo(int x, int y, int width, int height, int corner)
    : ZendalLayoutRoundedWindow(x, y, width, height, corner) {}

FormExtensometerInfo::~FormExtensometerInfo() = default;

// The lookups run from the test to its sample step to the coefficients, and the first one that
// finds nothing ends in an empty text. "CoefShapeGaugeLength" is tested only for being present:
// the length shown comes from the hardware call, not from that coefficient's value.
std::wstring FormExtensometerInfo::nominalGaugeLengthText() {
    if (!gKvTestPtr)
        return {};
    const KvTestStepPtr sampleStep = gKvTestPtr->findSampleStep();
    if (!sampleStep)
        return {};
    const KvCoefficientPtr extensometer = sampleStep->findCoefficient(L"CoefExtensometer");
    if (!extensometer || extensometer->valueHolder()->toWideString() == L"ExtensometerNo")
        return {};
    if (!sampleStep->findCoefficient(L"CoefShapeGaugeLength"))
        return {};
    return Millimetres(ExtensometerGaugeLengthFromHardware(1));
}

void FormExtensometerInfo::paintContent(DeviceContext dc) {
    const int w = width();
    const auto title = UiFont(40);
    const auto text = UiFont(32);
    BeginInfoPopupFrame(dc, w, height());
    dc->drawPhraseCentred(0, 10, w, 50, kBlack, ZendalDataGuid(L"ExtInfo"), title);
    // With the TTL extensometer on, the test is not searched and the third label is not drawn
    // either.
    const bool ttl = IsTtlExtensometerEnabled();
    const std::wstring model = ExtensometerModelName(1);
    const std::wstring values[] = {model, Millimetres(HardwareExtensometerGaugeLengthFromChip(1)),
                                   ttl ? std::wstring() : nominalGaugeLengthText()};
    const wchar_t* const labels[] = {L"ExModelNo", L"ExDuzeLength", L"ExNominalDuzeLength"};
    const int rows = ttl ? 2 : 3;
    for (int row = 0; row < rows; ++row) {
        // Rows are 32 pixels apart from 70 down, so the three tops are 70, 102 and 134.
        const int top = kFirstRow + row * kRowHeight;
        dc->drawPhrase(kLabelLeft, top, w, top + kRowHeight, kBlack, ZendalDataGuid(labels[row]), text);
        dc->drawText(kValueLeft, top, w, top + kRowHeight, kBlack, values[row], text);
    }
    EndInfoPopupFrame(dc, w, height());
}

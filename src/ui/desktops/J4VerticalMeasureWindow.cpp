/*
 * Draws the live readout of the measuring channels and turns touches on it into zero and stop
 * commands. Each paint works out a fresh Layout from the window's width, draws the target tags or
 * the limit warning, then the rows, the load bar and the line below them. While the rows are drawn
 * their squares are stored as hit rectangles, so a touch is judged against the last paint. A press
 * stops motion or aborts a test, and the release does the zeroing, with the pressed row carried
 * between the two. The texts of a row come from the free helpers at the top, which read the
 * channels, the settings and the loaded test anew at each paint.
 */
#include "J4VerticalMeasureWindow.h"

#include "ApplicationRunWorkers.h"
#include "ColorCatalogSource.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "ControllerPreparation.h"
#include "Coordinator.h"
#include "DisplayFormatManager.h"
#include "GaugeLengthFromHardware.h"
#include "HardwareManager.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "LayoutHost.h"
#include "LoadCellCatalogue.h"
#include "ManagerPrompt.h"
#include "MassChannelSetting.h"
#include "NimbralOSMain.h"
#include "NumberPrinting.h"
#include "OSMainAccess.h"
#include "OverloadProtection.h"
#include "ZendiTextManager.h"
#include "PressCapturePointer.h"
#include "QuorbitChannelManager.h"
#include "RequestRedraw.h"
#include "TarvishProduct.h"
#include "TtlExtensometerSetting.h"
#include "UiFont.h"
#include "UnitLabels.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
using NimbralOSColors::kRed;
constexpr NimbralOSColor kLowLoadGreen{0, 255, 0};
constexpr NimbralOSColor kYellow{255, 255, 0};
constexpr NimbralOSColor kTagGrey{192, 192, 192};
constexpr NimbralOSColor kFrameGrey{153, 153, 153};
constexpr NimbralOSColor kTextGrey{128, 128, 128};
constexpr NimbralOSColor kExportBlue{128, 128, 255};
constexpr NimbralOSColor kSquareOuter{224, 224, 224};
constexpr NimbralOSColor kSquareCentre{255, 255, 255};

// The limit-switch inputs read 1 while the switch is not active.
constexpr std::int32_t kFirstLimitBit = 0x100;
// Both bits set (0x300) means that neither switch is active; 0x200 alone means that the first one
// is, 0x100 alone that the second one is.
constexpr std::int32_t kSecondLimitBit = 0x200;

// Unit-label kinds.
constexpr std::int32_t kLoadKind = 1;
constexpr std::int32_t kDistanceKind = 2;
constexpr std::int32_t kRateKind = 16;
constexpr std::int32_t kMassKind = 35;

// Commands sent when a row is released. Of the two extensometer codes, the second is for the TTL
// extensometer and the first for the other case.
constexpr std::int32_t kZeroLoad = 1025;
constexpr std::int32_t kZeroDistance = 1026;
constexpr std::int32_t kZeroExtensometer1 = 1056;
constexpr std::int32_t kZeroExtensometer2 = 1059;

// Applies to the measured velocity in either direction while no test runs; a step's own speed is
// shown however small it is.
constexpr double kLowestShownVelocity = 0.2;
// Length of one blink cycle of the load bar, after which the shared blink timer is started again.
constexpr double kLoadBarBlinkSeconds = 1.0;

// Every command of the readout goes with all its arguments 0.
void Send(std::int32_t code) {
    ControllerCommandSink::current().send(code, 0, 0, 0);
}

void StopNow() {
    Send(cControllerCommand_stopNow);
}

double ChannelValue(std::int32_t index) {
    return QuorbitChannelManager::instance()
        .channelAt(index)
        ->atKey(ZendalDataGuid(L"ChannelValue"))
        ->toDouble();
}

// Row 1 asks this both for its label and for what its release does, so the two agree as long as
// the mode does not change between paint and touch.
bool HeightModeShown() {
    return DisplayFormatManager::isHeightModeButton() || DisplayFormatManager::isHeightModeButtonActive();
}

// The pointer does not own the test: it holds only as long as gKvTestPtr keeps the same test, so
// use it within one call and do not store it.
const KvTest* RunningTest() {
    return gKvTestPtr && gKvTestPtr->isRunning() ? gKvTestPtr.get() : nullptr;
}

// The sample step's gauge length when it chose an extensometer; 0 otherwise.
double TestGaugeLength() {
    if (!gKvTestPtr)
        return 0.0;
    // The test only has to be loaded, not running, so the extensometer row can show strain between
    // runs too.
    const KvTestStepPtr sampleStep = gKvTestPtr->findSampleStep();
    if (!sampleStep)
        return 0.0;
    const KvCoefficientPtr extensometer = sampleStep->findCoefficient(L"CoefExtensometer");
    if (!extensometer || extensometer->valueHolder()->toWideString() == L"ExtensometerNo")
        return 0.0;
    const KvCoefficientPtr gauge = sampleStep->findCoefficient(L"CoefShapeGaugeLength");
    return gauge ? gauge->valueHolder()->toDouble() : 0.0;
}

// Whether a number starts the text (after blanks), as a target text must for its tag: a formula or a
// name would read as 0.
bool StartsWithNumber(const std::wstring& text) {
    // A sign and then a decimal point or comma may come before the first digit: " -.5" passes,
    // while "F*2", "- 5" and a text of blanks fail. What follows the first digit is not looked at.
    std::size_t at = text.find_first_not_of(L' ');
    if (at == std::wstring::npos)
        return false;
    if (text[at] == L'-' || text[at] == L'+')
        ++at;
    if (at < text.size() && (text[at] == L'.' || text[at] == L','))
        ++at;
    return at < text.size() && text[at] >= L'0' && text[at] <= L'9';
}

struct RowText {
    std::wstring label;
    std::wstring value;
    std::wstring unit;
};

// Gives strain in percent when a gauge length is known and the plain distance otherwise. The
// distance texts are made first because two of the exits below return them.
RowText ExtensometerRow(double value, double gaugeLength) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const RowText distance{PhraseTextOf(L"DroE"), formats.formatDistance(value, {}, -1, false),
                           UnitLabelForKind(kDistanceKind)};
    // A gauge length of 0 means that the test chose no extensometer, and it must leave here
    // because it is the divisor below. The ini setting forces the distance even when strain could
    // be shown.
    if (gaugeLength == 0.0 || ReadIniInt(IniFileName, L"Hardware", L"TTLExtShowDist", L"0") == 1)
        return distance;
    // Here the test's gauge length is the divisor, in the unit of the value: 0.5 over a gauge
    // length of 50 shows as 1 %.
    if (IsTtlExtensometerEnabled())
        return {PhraseTextOf(L"DroE"), formats.formatPercent(value * 100.0 / gaugeLength), L"%"};
    // An extensometer that reports no gauge length has no strain to show.
    const double hardwareGauge = ExtensometerGaugeLengthFromHardware(1);
    if (hardwareGauge == 0.0)
        return distance;
    // Here the test's gauge length has only decided that strain is shown; the divisor is the one
    // from the hardware, whose unit is 1000 times that of the value. A value of 0.5 over a
    // hardware gauge of 0.05 is 0.0005 * 100 / 0.05, or 1 %.
    return {PhraseTextOf(L"DroE"), formats.formatPercent((value / 1000.0) * 100.0 / hardwareGauge), L"%"};
}

RowText RowOf(std::int32_t index, bool massChannel, double gaugeLength) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    switch (index) {
    case 0: {
        double load = ChannelValue(0);
        // A fifth of the reading that shows as zeros shows the whole reading as 0.
        if (formats.isLoadShownAsZero(load, 5))
            load = 0.0;
        return {PhraseTextOf(L"DroL"), formats.formatLoad(load, {}, -1, false), UnitLabelForKind(kLoadKind)};
    }
    case 1:
        return {PhraseTextOf(HeightModeShown() ? L"DroH" : L"DroD"),
                formats.formatDistance(ChannelValue(1), {}, -1, false), UnitLabelForKind(kDistanceKind)};
    case 2:
        // The mass takes the place of the extensometer in row 2 and reads the same channel index,
        // so the two are never shown together.
        if (massChannel)
            return {L"M", formats.formatMass(ChannelValue(2)), UnitLabelForKind(kMassKind)};
        return ExtensometerRow(ChannelValue(2), gaugeLength);
    // Reached for row 3, which is laid out only with a mass channel; it has a unit but no label
    // and no value.
    default:
        return {{}, {}, UnitLabelForKind(kMassKind)};
    }
}

} // namespace

NimbralOSColor LoadBarColour(double share) {
    // The limits are tested from the highest down and belong to the upper colour: exactly 0.9 is
    // red and exactly 0.66 is yellow.
    if (share >= 0.9)
        return kRed;
    if (share >= 0.66)
        return kYellow;
    return kLowLoadGreen;
}

double LoadBarShare(double rawLoad) {
    const double capacity = SelectedLoadCellCapacity();
    // Written as a negated comparison so that a NaN capacity is caught along with zero and
    // negative ones. The bar then shows full and red instead of dividing by an unusable number.
    if (!(capacity > 0.0))
        return 1.0;
    // The sign is dropped here, so the caller must take the direction from the raw load: -90 over
    // a capacity of 125 gives 0.72, a yellow bar. The order of the arguments matters, as std::min
    // returns the first one, 1.0, when the reading is NaN.
    return std::min(1.0, std::fabs(rawLoad) / capacity);
}

// ---- layout

struct J4VerticalMeasureWindow::Layout {
    // All sizes scale from a design width of 600. A width of 300 gives s = 0.5, digits of 40 and a
    // unit font of 24. The member right is still 0 afterwards, because it needs measured text;
    // drawReadout sets it before anything is drawn.
    explicit Layout(int width) : w(width) {
        s = w / 600.0;
        // The casts cut 80 * s to a whole number and then down to a multiple of 4: at a width of
        // 350 it is 46, which becomes 44.
        valueSize = static_cast<int>(80 * s) / 4 * 4;
        // Below a scale of 0.7 the tag font shrinks only half as fast as the rest, to stay
        // readable: at s = 0.5 the factor is 0.75 and the font 15 instead of 10.
        const double k = s < 0.7 ? 1.0 - (1.0 - s) * 0.5 : 1.0;
        tagFont = UiFont(static_cast<int>(20 * k));
        unitFont = UiFont(static_cast<int>(48 * s));
        valueFont = UiFont(valueSize);
        unitOffset = 4 - static_cast<int>(-18 * s);
        massChannel = IsMassChannelEnabled();
        rows = massChannel ? 4 : 3;
    }
    // Rows are one digit height plus 15 pixels apart. With digits of 80 they start at 10, 105, 200
    // and 295. An index equal to the number of rows gives the start of the space below them.
    int rowY(int index) const { return 10 + index * (valueSize + 15); }

    int w;
    double s = 1.0;
    int valueSize = 0;
    int unitOffset = 0;
    int right = 0;
    int rows = 3;
    bool massChannel = false;
    SmartCountedPtr<NimbralOSTextStyle> tagFont;
    SmartCountedPtr<NimbralOSTextStyle> unitFont;
    SmartCountedPtr<NimbralOSTextStyle> valueFont;
};

J4VerticalMeasureWindow::~J4VerticalMeasureWindow() = default;

void J4VerticalMeasureWindow::build() {
    ManagerPrompt::instance()->setPrompt(std::wstring());
    RequestRedraw();
    setBackgroundColour(kWhite);
    // Forgets a press that was under way, so that a later release does not act on a row from
    // before the rebuild.
    m_pressedRow = -1;
}

int J4VerticalMeasureWindow::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                         std::wstring text2, std::wstring text3, std::wstring text4,
                                         std::wstring text5) {
    const int answer = ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                                       std::move(text3), std::move(text4), std::move(text5));
    return answer == LayoutCode::kEventHandledUsual ? answer : LayoutCode::kEventNotHandled;
}

void J4VerticalMeasureWindow::paintContent(DeviceContext dc) {
    drawReadout(*dc);
}

// ---- painting

void J4VerticalMeasureWindow::drawReadout(NimbralOSDeviceContext& dc) {
    // drawRows fills the list again in row order, and hitRow returns the index as the row number,
    // so nothing else may be added to it.
    m_hitRectangles.clear();
    Layout layout(width());
    const std::wstring loadUnit = UnitLabelForKind(kLoadKind);
    const std::wstring distanceUnit = UnitLabelForKind(kDistanceKind);
    const int unitWidth =
        std::max(dc.textWidth(layout.unitFont, loadUnit, static_cast<int>(loadUnit.size())),
                 dc.textWidth(layout.unitFont, distanceUnit, static_cast<int>(distanceUnit.size())));
    // The column is fixed by the wider of the load and distance units, so the digits of all rows
    // end at the same place. At a width of 600 with a unit 70 wide, right is 600 - 50 - 60 - 70 =
    // 420; the digits then end at 470 and the units start at 490.
    layout.right = layout.w - static_cast<int>(50 * layout.s) - 60 - unitWidth;

    // With four rows the third one shows the mass, so the gauge length is not needed and the test
    // is not searched for it.
    const double gaugeLength = layout.rows == 3 ? TestGaugeLength() : 0.0;
    const std::int32_t io = HardwareManager::instance().ioWord();
    // Tags and warning use the same places around the rows, so only one of them is drawn. Both
    // come before the rows, which puts the digits on top of the brackets.
    if ((io & kFirstLimitBit) && (io & kSecondLimitBit))
        drawTargetTags(dc, layout);
    else
        drawLimitWarning(dc, layout, io);
    drawRows(dc, layout, gaugeLength);
    drawLoadBar(dc, layout);
    drawSpeedOrExport(dc, layout);
}

namespace {

// A bracket over the value column: a line at top + 12 with a tick at each end down to tickEnd, and a
// white box behind its text.
struct Bracket {
    int left;
    int right;
    int top;
    int tickEnd;
    NimbralOSColor colour;
};

void DrawBracketLine(NimbralOSDeviceContext& dc, const Bracket& bracket) {
    const int line = bracket.top + 12;
    dc.drawLine(bracket.left, line, bracket.right, line, bracket.colour);
    dc.drawLine(bracket.left, line, bracket.left, bracket.tickEnd, bracket.colour);
    dc.drawLine(bracket.right, line, bracket.right, bracket.tickEnd, bracket.colour);
}

// The box is 10 pixels wider than the text on each side and breaks the bracket's line behind it.
// Its right edge is counted from the left one, so an odd width is kept whole: 51 runs from centre
// - 25 to centre + 26.
void DrawTextBox(NimbralOSDeviceContext& dc, const Bracket& bracket, int textWidth, int top, int bottom) {
    const int centre = bracket.left + (bracket.right - bracket.left) / 2;
    const int boxWidth = textWidth + 20;
    dc.fillRect(centre - boxWidth / 2, top, centre - boxWidth / 2 + boxWidth, bottom, kWhite);
}

} // namespace

void J4VerticalMeasureWindow::drawTargetTags(NimbralOSDeviceContext& dc, const Layout& layout) {
    const KvTest* const test = RunningTest();
    if (!test)
        return;
    const KvTestStepPtr step = test->currentStep();
    if (!step)
        return;
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const int F = layout.valueSize;
    // Only load and distance have targets, and their row numbers here must stay those of RowOf.
    for (int row = 0; row < 2; ++row) {
        const std::wstring target = row == 0 ? step->targetLoadText() : step->targetDistanceText();
        if (!StartsWithNumber(target))
            continue;
        const double value = Vantrel::Units::ReadNumberText(target);
        const std::wstring text =
            row == 0 ? formats.formatLoad(value, {}, -1, false) + L" " + UnitLabelForKind(kLoadKind)
                     : formats.formatDistance(value, {}, -1, false) + L" " + UnitLabelForKind(kDistanceKind);
        const bool negative = value < 0;
        // A target of zero or more sits at the top of its row with the ticks pointing down; a
        // negative one sits at the bottom with the ticks pointing up. With digits of 80, row 0 has
        // its bracket at 0 or at 80.
        const int top = layout.rowY(row) - 10 + (negative ? F : 0);
        // The bracket starts 15 pixels right of the label square and ends 15 pixels beyond the
        // digits.
        const Bracket bracket{F + 65, layout.right + 65, top, negative ? top : top + 24, kTagGrey};
        DrawBracketLine(dc, bracket);
        DrawTextBox(dc, bracket, dc.textWidth(layout.tagFont, text, static_cast<int>(text.size())), top,
                    top + 25);
        dc.drawTextCentred(bracket.left, top, bracket.right, top + 25, kTagGrey, text, layout.tagFont);
    }
}

void J4VerticalMeasureWindow::drawLimitWarning(NimbralOSDeviceContext& dc, const Layout& layout,
                                               std::int32_t io) {
    const int F = layout.valueSize;
    // If both switches are active, the first one decides where the warning is drawn.
    const bool first = (io & kFirstLimitBit) == 0;
    // These are the places a distance target would take: with digits of 80, 95 is the top of row 1
    // and 175 its bottom. The first switch is thus marked above the distance and the second below
    // it.
    const int top = first ? F + 15 : 2 * F + 15;
    const Bracket bracket{F + 65, layout.right + 65, top, first ? top + 24 : top, kRed};
    DrawBracketLine(dc, bracket);
    const std::wstring text = PhraseTextOf(L"AtLimit");
    const int textWidth = dc.textWidth(layout.tagFont, text, static_cast<int>(text.size()));
    // The bracket is right - F wide. When the text with its margins does not fit, the red bracket
    // alone stands as the warning.
    if (layout.right - F < textWidth + 30)
        return;
    const int inset = static_cast<int>(12.5 * layout.s);
    DrawTextBox(dc, bracket, textWidth, top + inset, top + 25 - inset);
    dc.drawTextCentred(bracket.left, top, bracket.right, top + 25, kRed, text, layout.tagFont);
}

void J4VerticalMeasureWindow::drawRows(NimbralOSDeviceContext& dc, const Layout& layout, double gaugeLength) {
    const NimbralOSColor valueColour =
        ColorCatalogSource::current().colourOf(ZendalDataGuid(L"AppResultsCoefficients"));
    const bool normal = Coordinator::instance().mode().text() == Coordinator::kModeNormal;
    const bool idle = RunningTest() == nullptr;
    const int F = layout.valueSize;
    const int unitHeight = static_cast<int>(48 * layout.s);
    for (int index = 0; index < layout.rows; ++index) {
        const int y = layout.rowY(index);
        const RowText row = RowOf(index, layout.massChannel, gaugeLength);
        dc.drawTextRight(50, y, layout.right + 50, y + F, valueColour, row.value, layout.valueFont);
        if (normal) {
            // The clip keeps the gradient and the frame inside the rounded square. It has to be
            // restored before the unit is drawn, since the unit lies outside it.
            dc.saveClip();
            dc.clipToRoundRect(50, y, 50 + F, y + F, 20);
            // The square is a button only while no test runs.
            if (idle)
                dc.fillRoundRectGradient(50, y, 50 + F, y + F, 20, kSquareOuter, kSquareCentre, 0.8);
            dc.drawRoundRectSmooth(50, y, 50 + F - 3, y + F - 3, 40, kFrameGrey, 2);
            dc.restoreClip();
            dc.drawTextCentred(50, y, 50 + F, y + F - 6, valueColour, row.label, layout.valueFont);
            dc.drawTextLeft(layout.right + 70, y + layout.unitOffset, layout.right + 150,
                            y + layout.unitOffset + unitHeight, kBlack, row.unit, layout.unitFont);
        } else {
            // Outside the normal mode the label has no square around it and the unit is left out.
            dc.drawTextCentred(50, y, 50 + F, y + F, valueColour, row.label, layout.valueFont);
        }
        // Stored in each mode, so the label area takes touches even where no square is drawn. The
        // order of the calls gives the row numbers.
        m_hitRectangles.emplace_back(50, y, F, F);
    }
}

void J4VerticalMeasureWindow::drawLoadBar(NimbralOSDeviceContext& dc, const Layout& layout) {
    const bool protectionOff = OverloadProtectionDisabledFlag();
    const int h = static_cast<int>(100 * layout.s);
    // Zero load lies in the middle: at a width of 600 the bar runs from 10 to 210 with its centre
    // at 110.
    const int centre = h + 10;
    dc.saveClip();
    if (protectionOff)
        dc.clipToRect(15, 10, 27, 224);
    else
        dc.clipToRoundRect(15, 10, 27, 224, 20);
    // Without an identified load cell there is no capacity to compare with, so the bar is filled
    // red and the load is not read.
    if (!LoadCellIdentifiedFlag()) {
        dc.fillRect(15, 0, 25, 2 * h + 10, kRed);
    } else {
        const double rawLoad = HardwareManager::instance().load();
        const double share = LoadBarShare(rawLoad);
        NimbralOSColor fill = LoadBarColour(share);
        if (protectionOff && share >= 0.9) {
            Vantrel::CommonData::Timer& blink = OverloadBlinkTimer();
            // The bar is red until the timer reaches its duration and white from then on; the
            // first paint at or after one second starts the cycle again. The blinking therefore
            // moves on only when the window is painted.
            if (blink.elapsed() >= blink.duration())
                fill = kWhite;
            if (blink.elapsed() >= kLoadBarBlinkSeconds)
                blink.restart();
        }
        const int extent = static_cast<int>(h * share);
        // Positive load grows upwards from the centre and negative load downwards. A share of 0.72
        // with h = 100 fills 38 to 110 or 110 to 182.
        if (rawLoad >= 0)
            dc.fillRect(15, centre - extent, 25, centre, fill);
        else
            dc.fillRect(15, centre, 25, centre + extent, fill);
    }
    dc.restoreClip();
    const NimbralOSColor outline = protectionOff ? kRed : kFrameGrey;
    if (protectionOff) {
        dc.drawLine(15, 10, 15, 2 * h + 10, kRed);
        dc.drawLine(25, 10, 25, 2 * h + 10, kRed);
    } else {
        dc.drawRoundRectSmooth(15, 10, 25, 2 * h + 10, 20, kFrameGrey, 1);
    }
    dc.drawLine(15, centre, 25, centre, outline);
}

void J4VerticalMeasureWindow::drawSpeedOrExport(NimbralOSDeviceContext& dc, const Layout& layout) {
    const int y = layout.rowY(layout.rows);
    std::int32_t total = 0;
    std::int32_t done = 0;
    std::wstring title;
    // A running export takes the place of the speed line, even during a test.
    if (ReadExportProgress(total, done, title)) {
        const int left = 30;
        const int right = layout.w - 30;
        dc.drawRectangle(left, y + 130, right, y + 140, kBlack);
        // A total of 0 leaves the frame empty and avoids a division by zero. Otherwise 30 of 120
        // done at a width of 600 fills a quarter of 540 pixels, from 30 to 165.
        if (total > 0) {
            const double share = std::clamp(static_cast<double>(done) / total, 0.0, 1.0);
            dc.fillRect(left, y + 132, left + static_cast<int>((right - left) * share), y + 138, kExportBlue);
        }
        dc.drawTextCentred(left, y + 130, right, y + 160, kTextGrey,
                           title.empty() ? PhraseTextOf(L"ExportingRun") : title, UiFont(20));
        return;
    }
    double speed = 0.0;
    if (const KvTest* const test = RunningTest()) {
        const KvTestStepPtr step = test->currentStep();
        // During a test the line shows the step's speed, not the measured one, so a step without a
        // speed has no line.
        if (!step || !step->hasSpeed())
            return;
        speed = step->getSpeed();
    } else {
        speed = HardwareManager::instance().velocity();
        if (std::fabs(speed) < kLowestShownVelocity)
            return;
    }
    const std::wstring text = PhraseTextOf(L"DroSpeed") + L" " +
                              ZendalDisplayFormatManager::instance().formatRate(speed) + L" " +
                              UnitLabelForKind(kRateKind);
    dc.drawTextWrapped(5, y, layout.w, y + 40, kTextGrey, text, UiFont(32), false);
}

// ---- input

bool J4VerticalMeasureWindow::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    return AcceptsPressInsideOrCapturedPointer(*this, event);
}

int J4VerticalMeasureWindow::hitRow(int x, int y) const {
    for (std::size_t row = 0; row < m_hitRectangles.size(); ++row) {
        const Vantrel::Geometry::Rectangle2& box = m_hitRectangles[row];
        // The right and bottom edges do not belong to the box: one at x = 50 with a width of 80
        // takes x from 50 to 129. Before the first paint the list is empty and the answer is -1.
        if (box.m_x <= x && box.m_y <= y && x + 1 <= box.m_x + box.m_width && y + 1 <= box.m_y + box.m_height)
            return static_cast<int>(row);
    }
    return -1;
}

bool J4VerticalMeasureWindow::handleInput(ZendalLayoutEvent event, int*) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        captureMouse();
        // The row has to be stored before the release, which looks at it to decide about stopping.
        m_pressedRow = hitRow(event.x(), event.y());
        pressRow(m_pressedRow);
        break;
    case ZendalLayoutEvent::kPointerMove:
        // The stored row follows the pointer, so it is -1 once the pointer has been moved off the
        // squares.
        m_pressedRow = hitRow(event.x(), event.y());
        break;
    case ZendalLayoutEvent::kLeftUp:
        releaseMouse();
        // The stored row may be cleared only after this call, which still reads it.
        releaseOnRow(hitRow(event.x(), event.y()));
        m_pressedRow = -1;
        break;
    default:
        break;
    }
    RequestRedraw();
    return true;
}

void J4VerticalMeasureWindow::pressRow(int row) {
    // Same test as in RunningTest(), but through a pointer that is not const, for the stopTest
    // call below.
    KvTest* const test = gKvTestPtr && gKvTestPtr->isRunning() ? gKvTestPtr.get() : nullptr;
    if (!test) {
        // Any row stops the motion at once; the zeroing waits for the release.
        if (row != -1)
            StopNow();
        return;
    }
    if (row != 2 && row != 3)
        return;
    const KvTestStepPtr step = test->currentStep();
    // In such a step the press leaves the test running, and releaseOnRow stops the motion when the
    // touch ends.
    if (step && step->allowsManualMotion())
        return;
    test->stopTest(true, L"Test Aborted, User Interrupt", __FILE__, __LINE__);
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"PermanentError"), LayoutCode::kEvent,
                                           PhraseTextOf(L"UserStoppedTest"), {}, {}, {}, {});
    StopNow();
}

void J4VerticalMeasureWindow::releaseOnRow(int row) {
    if (RunningTest()) {
        // Looks at the row stored by the last press or move, not at the one under the release.
        // This is the other half of pressRow's early return for steps with manual motion.
        if (m_pressedRow == 2 || m_pressedRow == 3) {
            const KvTestStepPtr step = gKvTestPtr->currentStep();
            if (step && step->allowsManualMotion())
                StopNow();
        }
        return;
    }
    bool actioned = true;
    switch (row) {
    case 0:
        PlayButtonPressSound();
        Send(kZeroLoad);
        break;
    case 1:
        PlayButtonPressSound();
        // In height mode the distance is not zeroed; the height form is asked to set its datum
        // instead.
        if (HeightModeShown())
            TarvishProduct::instance().postMessage(ZendalDataGuid(L"FormHeightMode"), LayoutCode::kEvent,
                                                   L"EstablishTableDatum", L"MoveUp", L"MoveDown", L"XXX",
                                                   {});
        else
            Send(kZeroDistance);
        break;
    case 2:
        PlayButtonPressSound();
        if (IsMassChannelEnabled())
            ZeroMassChannel();
        else
            Send(IsTtlExtensometerEnabled() ? kZeroExtensometer2 : kZeroExtensometer1);
        break;
    // Row 3 and a release beside the squares have nothing to zero.
    default:
        actioned = false;
        break;
    }
    // A touch that ends without zeroing still stops the motion if the last press or move was on a
    // row.
    if (!actioned && m_pressedRow != -1)
        StopNow();
}

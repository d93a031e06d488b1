/*
 * Paints the result rows of one run and lets the operator tap a row to open its definition or hold
 * and drag it to another place. layoutRows() is the common base: painting and hit testing both
 * take positions from it, so they agree on where a row is. Rows carry indices into the test's own
 * coefficient list, and dragging swaps entries in that list directly. A press moves from
 * handleInput() to animate(), which picks the row after the long press; later moves swap it and
 * the release puts it down.
 */
#include "FormTestResultsView.h"

#include "Coordinator.h"
#include "KvTest.h"
#include "LargestFittingSize.h"
#include "LayoutCodes.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "RunViewsAccess.h"
#include "TarvishProduct.h"
#include "TestManager.h"
#include "ToleranceSettings.h"
#include "TwoStylesWidth.h"
#include "UiFont.h"
#include "UnitLabels.h"
#include "WindowProcedureAccess.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutEvent.h"

#include <algorithm>

namespace {

// Room for the "last results" heading; rows start below it when the results are not yet available,
// otherwise at 0.
constexpr int kHeaderHeight = 30;
// Presses left or right of this band hit no row, whatever the width of the view.
constexpr int kHitLeft = 10;
constexpr int kHitRight = 478;
// Below this a value is no longer read at a glance: its label gives up room first.
constexpr int kLegibleValueFont = 20;
// A value shrinks below the legible size only once its label is cut to nothing.
constexpr int kSmallestValueFont = 10;
// A long label's rest shrinks to this (its first letter keeping its gain), then loses its end to an ellipsis.
constexpr int kSmallestLabelFont = 14;
constexpr int kResultLabelLeft = 10;
constexpr int kValueGap = 10;
constexpr int kValueMargin = 10;

using NimbralOSColors::kBlack;
using NimbralOSColors::kRed;
constexpr NimbralOSColor kLightRed{255, 160, 160, 0, false};
constexpr NimbralOSColor kResultsGrey{192, 192, 192, 0, false};
constexpr NimbralOSColor kOrange{255, 126, 0, 0, false};
constexpr NimbralOSColor kPickedGreen{128, 255, 128, 0, false};

// These kinds are drawn with a sign picture beside the number, which needs extra width.
bool IsLoadKind(int kind) {
    return kind == 1 || kind == 21 || kind == 22 || kind == 23;
}

// A row's label as drawn: its text and its first letter's and rest's font sizes.
struct FittedLabel {
    std::wstring text;
    int firstFont = 0;
    int restFont = 0;
};

int LabelWidth(NimbralOSDeviceContext& dc, const std::wstring& text, int first, int rest) {
    return TwoStylesWidth(dc, text, UiFont(first), UiFont(rest));
}

// The label at the row's sizes when it fits the room; else smaller together, down to the smallest label
// size; else cut to the longest start that fits with an ellipsis (nothing when not even that fits).
FittedLabel FitLabel(NimbralOSDeviceContext& dc, const std::wstring& label,
                     const FormTestResultsView::RowMetrics& metrics, int room) {
    // The first letter stays this much larger than the rest at whatever size is tried, so one size
    // is enough to search.
    const int gain = metrics.largeFont - metrics.smallFont;
    // The lower limit never exceeds the starting size: a rest of 40 may shrink to 14, while a rest
    // of 12 is already below that and goes straight to being cut.
    const ShrunkText shrunk =
        ShrinkThenCut(label, metrics.smallFont, std::min(metrics.smallFont, kSmallestLabelFont), room,
                      [&](const std::wstring& text, int size) { return LabelWidth(dc, text, size + gain, size); });
    return {shrunk.text, shrunk.size + gain, shrunk.size};
}

} // namespace

FormTestResultsView::FormTestResultsView(int x, int y, int width, int height, int lowestScrollOffset)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_lowestScrollOffset(lowestScrollOffset) {}

FormTestResultsView::~FormTestResultsView() = default;

// ---- geometry

double FormTestResultsView::scaleForWidth(int width) {
    // Runs from 0.4 at width 0 to 1.0 at 600 and stays there; a width of 300 gives 0.5 * 0.6 + 0.4
    // = 0.7.
    return std::min(1.0, width / 600.0) * 0.6 + 0.4;
}

// Gives the width of the name column and the two font sizes for a display size. Size 32 at scale
// 0.7 yields 234, 22 and 8: the fonts are scaled and lose their fraction, the name width is not
// scaled. Sizes other than 24, 32 and 64 get no name width and equal fonts.
FormTestResultsView::RowMetrics FormTestResultsView::rowMetrics(std::int32_t size, double scale) {
    int nameWidth = 0;
    int large = size;
    int small = size;
    switch (size) {
    case 24:
        nameWidth = 156;
        large = size - 4;
        small = size - 16;
        break;
    case 32:
        nameWidth = 234;
        small = size - 20;
        break;
    case 64:
        nameWidth = 468;
        small = size - 24;
        break;
    default:
        break;
    }
    return {nameWidth, static_cast<int>(large * scale), static_cast<int>(small * scale)};
}

// False while a test runs even if it has finished runs; callers then show the newest run under the
// heading and in muted colours.
bool FormTestResultsView::resultsAvailable(const KvTest& test) {
    return !test.isRunning() && !test.runs().empty();
}

KvRunPtr FormTestResultsView::shownRun(const KvTest& test) {
    // While running, the newest run stands for the last results (the run list may hide some runs, so its
    // row count is no index into the runs).
    const std::int32_t index = resultsAvailable(test) ? RunViewsAccess::current().selectedRunIndex()
                                                      : static_cast<std::int32_t>(test.runs().size()) - 1;
    KvRunPtr run = test.getRun(index);
    // A collapsed run counts as no run, so no rows are laid out for it.
    if (run && run->collapsed() == 1)
        return {};
    return run;
}

// Hands out the test's own list, not a copy, because dragging reorders it in place. Null when
// there is no test, no data step or no list, so callers must check.
std::vector<KvCoefficientPtr>* FormTestResultsView::coefficients() const {
    if (!gKvTestPtr)
        return nullptr;
    KvTestStep* const step = gKvTestPtr->findDataStep();
    return step ? step->dataCoefficients() : nullptr;
}

// Takes the run's own coefficient with the same label, which carries that run's value, and falls
// back to the test's coefficient when there is no run or no match.
KvCoefficientPtr FormTestResultsView::rowSource(const KvRunPtr& run, const KvCoefficientPtr& coefficient) {
    if (run)
        if (KvCoefficientPtr found = run->findCoefficientByName(coefficient->label()))
            return found;
    return coefficient;
}

std::vector<FormTestResultsView::Row> FormTestResultsView::layoutRows() const {
    std::vector<Row> rows;
    std::vector<KvCoefficientPtr>* const list = coefficients();
    if (!list)
        return rows;
    const KvRunPtr run = shownRun(*gKvTestPtr);
    if (!run)
        return rows;
    const double scale = scaleForWidth(width());
    // Must agree with the start used in paintContent(), or hits would be off by the height of the
    // heading.
    int y = resultsAvailable(*gKvTestPtr) ? 0 : kHeaderHeight;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const KvCoefficientPtr& coefficient = (*list)[i];
        // Coefficients that are not results take no space, but i still counts them, so a row's
        // index is its place in the full list and not its place on screen.
        if (!coefficient->isModeResults())
            continue;
        const KvCoefficientPtr source = rowSource(run, coefficient);
        const std::int32_t size = source->getDisplaySize();
        const int height = rowMetrics(size, scale).largeFont;
        const bool separator =
            source->isSeparator() || coefficient->getCoefficientId().text() == L"CoefSeparator";
        rows.push_back({static_cast<std::int32_t>(i), y, height, size, separator});
        // Rows follow one another without a gap: display sizes 32 and 64 at full scale starting at
        // 0 give tops 0 and 32, and the next row starts at 96.
        y += height;
    }
    return rows;
}

// Returns the index in the coefficient list, or -1 for a miss, a separator, or when no run is
// selected.
std::int32_t FormTestResultsView::rowAtPoint(int x, int y) const {
    if (!gKvTestPtr || !RunViewsAccess::current().selectedRun() || !coefficients())
        return -1;
    if (x < kHitLeft || x > kHitRight)
        return -1;
    for (const Row& row : layoutRows())
        if (y >= row.top && y < row.top + row.height)
            return row.separator ? -1 : row.index;
    return -1;
}

// ---- painting

void FormTestResultsView::beginClip(DeviceContext dc) {
    // Saves the clip that endClip() restores, so the two calls have to come in pairs.
    dc->saveClip();
    dc->clipToRect(0, 0, width() - 1, height() - 1);
}

void FormTestResultsView::endClip(DeviceContext dc) {
    dc->clearClip();
    dc->restoreClip();
}

void FormTestResultsView::paintContent(DeviceContext dc) {
    if (!gKvTestPtr)
        return;
    KvTest& test = *gKvTestPtr;
    const int w = width();
    const int h = height();
    if (test.runs().empty() && !test.isRunning()) {
        dc->drawPhraseWrapped(0, 0, w, h, kBlack, ZendalDataGuid(L"NoRunsYet"), UiFont(32), false);
        return;
    }
    // Worked out afresh at each paint, as the rows or their sizes may have changed; 0 means that
    // there is nothing to scroll.
    m_lowestScrollOffset = 0;
    const bool available = resultsAvailable(test);
    const KvRunPtr run = shownRun(test);
    std::vector<KvCoefficientPtr>* const list = coefficients();
    if (!run || !list)
        return;

    NimbralOSColor base = kBlack;
    if (!available) {
        base = run->error() ? kLightRed : kResultsGrey;
        dc->drawPhraseCentred(0, 0, w, 32, base, ZendalDataGuid(L"LastRunResults"), UiFont(32));
    }
    if (run->error()) {
        // An error overrides the grey or black base colour and also colours the stamp, the rows
        // and the cross below.
        base = available ? kRed : kLightRed;
        const auto stamp = UiFont(24);
        // The date takes the bottom 24 pixels and the name the 24 above them; without a date the
        // name moves down to the bottom line.
        int bandTop = h;
        if (!run->errorOn().empty()) {
            bandTop = h - 24;
            dc->drawTextRight(0, bandTop, w - 5, h, base, FormatDateByMode(run->errorOn()), stamp);
        }
        if (!run->errorBy().empty())
            dc->drawTextRight(0, bandTop - 24, w - 5, bandTop, base, run->errorBy(), stamp);
    }

    const double scale = scaleForWidth(w);
    int y = available ? 0 : kHeaderHeight;
    for (const Row& row : layoutRows()) {
        const KvCoefficientPtr& coefficient = (*list)[static_cast<std::size_t>(row.index)];
        paintRow(*dc, row, coefficient, rowSource(run, coefficient), base, scale);
        y = row.top + row.height;
        // Room left under this row once another of the same display size and 2 pixels are taken
        // off. In a view 300 high, a row of size 32 ending at 290 gives 300 - 290 - 32 - 2 = -24,
        // and the most negative value is kept as the scroll limit.
        const int margin = h - y - row.displaySize - 2;
        if (margin < 0 && margin < m_lowestScrollOffset)
            m_lowestScrollOffset = margin;
    }
    // Drawn after the rows so that the cross of a failed run lies over them.
    if (run->error()) {
        dc->drawLine(0, 0, w - 2, h - 2, base);
        dc->drawLine(0, h - 2, w - 2, 0, base);
    }
}

void FormTestResultsView::paintRow(NimbralOSDeviceContext& dc, const Row& row,
                                   const KvCoefficientPtr& coefficient, const KvCoefficientPtr& source,
                                   NimbralOSColor baseColour, double scale) {
    // Runs before the two tolerance results are read below, so that the colour follows the current
    // check.
    source->checkTolerances();
    NimbralOSColor colour = baseColour;
    // A failed tolerance wins over a warning, and the grey of a finished definition further down
    // replaces both.
    if (!source->getPassTolerances())
        colour = kRed;
    else if (source->getWarnTolerances())
        colour = kOrange;
    if (coefficient->isDefinitionDone())
        colour = kResultsGrey;

    const RowMetrics metrics = rowMetrics(row.displaySize, scale);
    const int y = row.top;
    const int w = width();
    // Painted before the row's text, which would otherwise be covered.
    if (row.index == m_pickedRow)
        dc.fillRoundRectSmooth(0, y + 2, w - 2, y + 2 + metrics.largeFont, 20, kPickedGreen);
    if (row.separator) {
        const int middle = y + row.displaySize / 2;
        dc.drawLine(10, middle, metrics.nameWidth + 20, middle, colour);
        return;
    }

    const CoefficientFieldPtr field = source->valueField();
    // A missing field is treated as kind 0 and so takes the plain text branch.
    const int kind = field ? field->textType() : 0;
    const bool hasResult = field && source->isValueSet();
    std::wstring value;
    std::wstring unit;
    if (hasResult) {
        value = ZendalDisplayFormatManager::instance().formatTextByKind(field->toWideString(), kind);
        unit = UnitLabelForKind(kind);
    } else if (!IsFailOnUndefinedSetting()) {
        value = L"XX.XXX";
    }
    const std::wstring text = value + L" " + unit;
    const int top = y - 2;
    const int bottom = y + metrics.largeFont + 2;
    const int labelBottom = y + metrics.largeFont;
    // Kind 0 is drawn straight after its label inside the name column; the other kinds go to the
    // right edge.
    if (kind == 0) {
        const int labelWidth =
            dc.drawTextTwoStyles(kResultLabelLeft, y, metrics.nameWidth + 10, labelBottom, colour,
                                 source->label(), UiFont(metrics.largeFont), UiFont(metrics.smallFont));
        dc.drawTextWrapped(labelWidth + 20, top, metrics.nameWidth + 10, bottom, colour, text,
                           UiFont(metrics.largeFont), true);
        return;
    }
    // Kind 0 has already returned, so 0 is free to mean "no sign picture". A load without a result
    // passes 0 as well, since its placeholder has no sign.
    drawValueRightOfLabel(dc, y, colour, source->label(), text, IsLoadKind(kind) && hasResult ? kind : 0,
                          metrics);
}

// Right-aligned right of the label, never over it, every digit and the unit whole: the value shrinks to its
// room down to the legible size, and a label too long to leave that room gives it up, shrinking and at last
// losing its end.
void FormTestResultsView::drawValueRightOfLabel(NimbralOSDeviceContext& dc, int y, NimbralOSColor colour,
                                                const std::wstring& label, const std::wstring& text,
                                                int signKind, const RowMetrics& metrics) {
    const int length = static_cast<int>(text.size());
    // A load's sign picture, about a font size wide, stands left of the number.
    const auto valueWidth = [&](int size) {
        return dc.textWidth(UiFont(size), text, length) + (signKind != 0 ? size + 2 : 0);
    };
    const int right = width() - kValueMargin;
    // A row whose own font is below 20 uses that font as its limit, so that the label is not
    // shortened for a size the value never gets.
    const int legible = std::min(kLegibleValueFont, metrics.largeFont);
    // The label may use what is left when the value is drawn at its legible size. In a view 400
    // wide with a value 120 wide, that is 390 - 10 - 10 - 120 = 250.
    const FittedLabel fitted =
        FitLabel(dc, label, metrics, right - kResultLabelLeft - kValueGap - valueWidth(legible));
    const int labelWidth =
        dc.drawTextTwoStyles(kResultLabelLeft, y, metrics.nameWidth + 10, y + metrics.largeFont, colour,
                             fitted.text, UiFont(fitted.firstFont), UiFont(fitted.restFont));
    const int left = kResultLabelLeft + labelWidth + kValueGap;
    // Measured against the label as really drawn: a short label leaves more room, and the value
    // then grows back towards the row's full font.
    const int size = LargestFittingSize(metrics.largeFont, kSmallestValueFont, right - left, valueWidth);
    const int top = y - 2;
    const int bottom = y + metrics.largeFont + 2;
    if (signKind != 0)
        dc.drawSignedText(left, top, right, bottom, colour, text, UiFont(size), signKind, true);
    else
        dc.drawTextRight(left, top, right, bottom, colour, text, UiFont(size));
}

// ---- input

bool FormTestResultsView::scrollsContent() const {
    return static_cast<bool>(gKvTestPtr);
}

// Decides which events reach handleInput(). With results on show, a left press is taken, but a
// release only while this view holds the mouse, so a press begun elsewhere does not end as a tap
// here.
bool FormTestResultsView::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (!gKvTestPtr)
        return false;
    const KvTest& test = *gKvTestPtr;
    const bool available = resultsAvailable(test);
    if (test.runs().empty() && !available && !test.isRunning())
        return false;
    const int kind = event.kind();
    if (available && RunViewsAccess::current().selectedRun()) {
        std::vector<KvCoefficientPtr>* const list = coefficients();
        if (!list)
            return false;
        if (!list->empty() && (kind == ZendalLayoutEvent::kLeftDown ||
                               (kind == ZendalLayoutEvent::kLeftUp && hasMouseCapture())))
            return true;
    }
    // While a row is being carried, moves are claimed without asking the base class.
    if (kind == ZendalLayoutEvent::kPointerMove && m_pickedRow >= 0)
        return true;
    return ZendalLayoutWindow::acceptsPointerEvent(event);
}

bool FormTestResultsView::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    const int kind = event.kind();
    if (kind == ZendalLayoutEvent::kLeftDown) {
        // Starts the wait that animate() polls; the row is picked there, not in this method.
        m_longPressTimer.start(LongPressWaitSecs());
        WindowProcedureAccess& procedure = WindowProcedureAccess::current();
        // For a touch the timer is given the tick at which the touch began, instead of the later
        // moment when this event is handled.
        if (procedure.isWindows8OrLater() && procedure.touchDownStartTick() != 0)
            m_longPressTimer.reset(procedure.touchDownStartTick());
        // The press point is kept apart from the moving pointer, because the long press picks the
        // row under the original press.
        m_pressX = m_pointerX = event.x();
        m_pressY = m_pointerY = event.y();
    }
    // With a test but no picked row, the base class gets the event first. Presses and moves end
    // there whatever it answers; a release goes on to the switch, and so to a possible tap, only
    // when the base answers false.
    if (m_pickedRow < 0 && gKvTestPtr) {
        if (kind == ZendalLayoutEvent::kLeftDown || kind == ZendalLayoutEvent::kPointerMove)
            return ZendalLayoutWindow::handleInput(event, closeFlag);
        if (kind == ZendalLayoutEvent::kLeftUp && ZendalLayoutWindow::handleInput(event, closeFlag))
            return true;
    }
    switch (kind) {
    case ZendalLayoutEvent::kLeftDown:
        captureMouse();
        RequestRedraw();
        break;
    case ZendalLayoutEvent::kPointerMove: {
        m_pointerX = event.x();
        m_pointerY = event.y();
        if (m_pickedRow < 0)
            return ZendalLayoutWindow::handleInput(event, closeFlag);
        std::vector<KvCoefficientPtr>* const list = coefficients();
        if (!RunViewsAccess::current().selectedRun() || !list)
            break;
        const std::int32_t hit = rowAtPoint(m_pointerX, m_pointerY);
        // A miss or a separator gives -1 and leaves the order alone, as does staying on the same
        // row.
        if (hit >= 0 && hit != m_pickedRow) {
            // Exchanges the two entries in the test's list. With visible rows at indices 2 and 5,
            // the hidden entries 3 and 4 keep their places.
            std::swap((*list)[static_cast<std::size_t>(hit)], (*list)[static_cast<std::size_t>(m_pickedRow)]);
            // The picked row now lives at the new index; without this the next move would swap the
            // wrong entry.
            m_pickedRow = hit;
        }
        break;
    }
    case ZendalLayoutEvent::kLeftUp:
        releaseMouse();
        // A picked row is always put down, also when the finger slid before the long press took it.
        if (m_pickedRow >= 0) {
            m_pickedRow = -1;
            RequestRedraw();
            return !isDragged();
        }
        // A release that ends a drag of the content is not a tap.
        if (isDragged())
            return false;
        if (!RunViewsAccess::current().selectedRun() || !coefficients())
            return false;
        tapAt(event.x(), event.y());
        setPressed(false);
        RequestRedraw();
        break;
    default:
        RequestRedraw();
        break;
    }
    return true;
}

// Asks for the definition view of the row at the point. False means that no row was hit or that
// the test may not be edited now.
bool FormTestResultsView::tapAt(int x, int y) {
    const std::int32_t hit = rowAtPoint(x, y);
    if (hit < 0)
        return false;
    // A hit implies that rowAtPoint() found a test and a list, so both can be dereferenced here.
    const KvCoefficientPtr coefficient = (*coefficients())[static_cast<std::size_t>(hit)];
    const KvCoefficientPtr source = rowSource(shownRun(*gKvTestPtr), coefficient);
    if (!CheckTestEditAllowed(gKvTestPtr, true))
        return false;
    std::wstring name = coefficient->label();
    std::wstring idText = coefficient->getCoefficientId().text();
    // A coefficient that belongs to a group opens the group: the group's type and id replace its
    // own, while the third text still names the tapped coefficient.
    if (!source->getGroupId().empty()) {
        name = source->getGroupTypeId();
        idText = source->getGroupId();
    }
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"SwitchToCoefficientDefinitionView"),
                                           LayoutCode::kEvent, name, idText, source->label(), {}, {});
    return true;
}

// Turns a held press into a picked row. It needs the mouse capture, so a released press is never
// picked, and it does nothing while a row is already carried.
void FormTestResultsView::animate() {
    if (!hasMouseCapture() || !m_longPressTimer.isExpired() || m_pickedRow >= 0)
        return;
    m_pointerX = m_pressX;
    m_pointerY = m_pressY;
    // This is -1 when the press was on a separator or outside the rows, and then nothing is
    // picked.
    m_pickedRow = rowAtPoint(m_pressX, m_pressY);
    m_longPressTimer.reset(0);
    RequestRedraw();
}

int FormTestResultsView::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                     std::wstring text2, std::wstring text3, std::wstring text4,
                                     std::wstring text5) {
    // Scrolls back to the origin but answers "not handled", so the event is not used up here.
    if (code == LayoutCode::kEvent && key.text() == L"ResetScrollOfs") {
        setScroll(0, 0);
        return LayoutCode::kEventNotHandled;
    }
    return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}

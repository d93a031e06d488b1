// The steps list's rows and range brackets, and the status card of the lower-left panel.
#include "KvTest.h"

#include "FormatPhrase.h"
#include "LargestFittingSize.h"
#include "MonotonicClock.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "TwoStylesWidth.h"
#include "UnitsTable.h"
#include "WideTextFormat.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace {

using Rect = KvTest::ScreenRect;

// The face used for each text drawn here, which lets Font() tell its styles apart by size alone.
constexpr const wchar_t* kFace = L"Segoe UI Semibold";
constexpr int kStepsListCornerDiameter = 40;
constexpr int kImageArea = 64;
constexpr int kFullNameFrom = 89;
constexpr int kSummaryFrom = 240;
constexpr int kSummaryTo = 480;
// A summary line: its rest at 20 and its first letter at 28, smaller together when the line is long.
constexpr int kSummarySize = 20;
constexpr int kFirstLetterGain = 8;
// The lowest size offered for the rest of a summary line; its first letter is then 9 + 8 = 17.
constexpr int kSmallestSummarySize = 9;
constexpr int kIndentStep = 15;
// The brackets are drawn in this strip to the left of the list rectangle, so that room must lie
// free outside it.
constexpr int kBracketStrip = 18;
// Also the height of the running step's slot in the status panel and the distance its card slides.
constexpr int kStepsListHeaderHeight = 64;
constexpr int kBadgeImageEditing = 152;
constexpr int kBadgeImage = 497;
constexpr std::size_t kStatusTextLimit = 244;

// drawCell tests the states in turn and a later match replaces an earlier one: marked, then
// invalid, then chosen.
constexpr NimbralOSColor kOrdinaryCard{224, 224, 224, 0, false};
constexpr NimbralOSColor kMarkedCard{255, 255, 255, 0, false};
constexpr NimbralOSColor kInvalidCard{255, 128, 128, 0, false};
constexpr NimbralOSColor kChosenCard{160, 255, 160, 0, false};
constexpr NimbralOSColor kHeaderCard{226, 226, 255, 0, false};
constexpr NimbralOSColor kHeaderOutline{192, 192, 192, 0, false};
constexpr NimbralOSColor kSelectedOuter{200, 200, 200, 0, false};
using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
constexpr NimbralOSColor kStepsListGrey{128, 128, 128, 0, false};
constexpr NimbralOSColor kErrorText{255, 0, 0, 0, false};

// The text styles and pictures of the current operating-system main object, made once each: a page
// of rows asks for the same few again and again.
struct PaintResources {
    // The counted reference keeps this object alive while the cache belongs to it, so the pointer
    // comparison in Resources() cannot match a new object at a reused address.
    SmartCountedPtr<NimbralOSMain> owner;
    // Keyed by size only, because the other style arguments are fixed.
    std::map<int, NimbralOSDeviceContext::Style> fonts;
    std::map<int, SmartCountedPtr<NimbralOSImage>> images;
};

// Returns the one shared cache, first emptied if the current main object has changed. Styles and
// pictures made by the earlier object are therefore not handed out for the new one.
PaintResources& Resources() {
    static PaintResources resources;
    SmartCountedPtr<NimbralOSMain> current = OSMainAccess::current();
    if (resources.owner.get() != current.get()) {
        resources = PaintResources();
        resources.owner = std::move(current);
    }
    return resources;
}

// Looks the size up and makes the style on a miss. A miss goes through `owner`, so a current main
// object must exist. The result is returned by value and does not depend on the map entry staying
// in place.
NimbralOSDeviceContext::Style Font(int size) {
    PaintResources& resources = Resources();
    auto found = resources.fonts.find(size);
    if (found == resources.fonts.end())
        found = resources.fonts.emplace(size, resources.owner->newTextStyle(kFace, size, 0)).first;
    return found->second;
}

// Every picture of the list is 48 by 48.
SmartCountedPtr<NimbralOSImage> Image(int id) {
    PaintResources& resources = Resources();
    auto found = resources.images.find(id);
    if (found == resources.images.end())
        found = resources.images.emplace(id, resources.owner->newImageFromResource(id, 48, 48)).first;
    return found->second;
}

void DrawImage(NimbralOSDeviceContext& dc, const SmartCountedPtr<NimbralOSImage>& image, int x, int y,
               int size) {
    // A null picture leaves its place blank and the rest of the card is still drawn.
    if (image)
        dc.drawImage(image, x, y, size, size, true);
}

std::wstring UnitAbbreviation(const KvCoefficient& coefficient) {
    const UnitsTableRow* row = FindUnitsTableRow(coefficient.getDesiredUnits());
    // Units without a table row give an empty text, and the summary line then ends after its
    // value.
    return row ? std::wstring(row->abbreviation) : std::wstring();
}

// A horizontal or vertical line, `width` 1 or 3 pixels across.
void DrawBracketLine(NimbralOSDeviceContext& dc, int x1, int y1, int x2, int y2, int width,
                     NimbralOSColor colour) {
    // Only the thickness is widened, not the length. Width 3 gives half 1, so a vertical line at x
    // = 8 fills 7 up to 10; width 1 fills 8 up to 9. Width 2 would also come out 3 across, so
    // widths must be odd.
    const int half = width / 2;
    dc.fillRect(std::min(x1, x2) - (x1 == x2 ? half : 0), std::min(y1, y2) - (y1 == y2 ? half : 0),
                std::max(x1, x2) + (x1 == x2 ? half + 1 : 0), std::max(y1, y2) + (y1 == y2 ? half + 1 : 0),
                colour);
}

// A summary line's width with its first letter `kFirstLetterGain` larger than the rest's size.
int SummaryLineWidth(NimbralOSDeviceContext& dc, const std::wstring& line, int size) {
    return TwoStylesWidth(dc, line, Font(size + kFirstLetterGain), Font(size)) + 1;
}

// The texts of a step's card: image or short name, full name and row summary.
void DrawCardContent(NimbralOSDeviceContext& dc, const KvTestStep& step, const Rect& card,
                     NimbralOSColor text, NimbralOSColor secondText, bool full) {
    // An id of 0 means the step has no picture, and its short name is centred in the same 64-pixel
    // area. A picture sits (64 - 48) / 2 = 8 pixels from the card's left edge.
    const int imageId = step.imageId();
    if (imageId != 0)
        DrawImage(dc, Image(imageId), card.left + (kImageArea - 48) / 2,
                  card.top + (card.bottom - card.top - 48) / 2, 48);
    else
        dc.drawTextCentred(card.left, card.top, card.left + kImageArea, card.bottom, text, step.shortName(),
                           Font(28));
    if (!full)
        return;
    dc.drawTextLeft(card.left + kFullNameFrom, card.top, card.left + kSummaryFrom, card.bottom, text,
                    step.fullName(), Font(28));
    // The columns are measured from the card's left edge, not its width, so an indented card moves
    // them along and the summary keeps 240 pixels.
    const int left = card.left + kSummaryFrom;
    const int right = card.left + kSummaryTo;
    const std::vector<KvCoefficientPtr> shown = step.rowCoefficients();
    // Steps without row coefficients show one summary text in a 60-pixel box centred in height.
    // Returning here also keeps the division below from having a zero divisor.
    if (shown.empty()) {
        const int top = card.top + (card.bottom - card.top - 60) / 2;
        dc.drawTextLeft(left, top, right, top + 60, secondText, step.summaryText(), Font(28));
        return;
    }
    // Whole-pixel division: three lines on a card 64 high get 21 each, and the last pixel stays
    // unused.
    const int lineHeight = (card.bottom - card.top) / static_cast<int>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const KvCoefficient& coefficient = *shown[i];
        // A key coefficient shows as the step shows its keys (choices by their names); one not set yet
        // shows no value rather than the unset number.
        const auto n = static_cast<std::int32_t>(i);
        std::wstring value;
        if (!shown[i]->isUndefined())
            value = step.keyCoefficient(n).get() == shown[i].get() ? step.keyValueText(n)
                                                                   : coefficient.valueDisplayText();
        std::wstring line = coefficient.label() + L" = " + value;
        // The unit is added even when the value is blank, so an unset coefficient still shows its
        // label, equals sign and unit.
        const std::wstring unit = UnitAbbreviation(coefficient);
        if (!unit.empty())
            line += L" " + unit;
        const int top = card.top + static_cast<int>(i) * lineHeight;
        // The label's first letter is the larger size, as in every symbol text; the line shrinks to the
        // card's summary room rather than losing its end.
        const int rest = LargestFittingSize(kSummarySize, kSmallestSummarySize, right - left,
                                            [&](int size) { return SummaryLineWidth(dc, line, size); });
        // Both sizes shrink together: 28 with 20 where the line fits, 17 with 9 at the lower
        // limit.
        dc.drawTextTwoStyles(left, top, right, top + lineHeight, secondText, line,
                             Font(rest + kFirstLetterGain), Font(rest));
    }
}

} // namespace

// The range is tested before the conversion to an unsigned index, so a negative row answers false
// instead of reaching far outside the vector.
bool KvTest::isRowMarked(int row) const {
    return row >= 0 && row < stepCount() && m_steps[static_cast<std::size_t>(row)]->isMarked();
}

// Collects the ranges of the steps that report one, then draws each as two horizontal ends joined
// by a vertical line. `firstRow` is the row shown at the top of `list`; ranges count rows from 1.
void KvTest::drawRangeBrackets(NimbralOSDeviceContext& dc, const ScreenRect& list, int firstRow) const {
    std::vector<KvTestStep::StepRange> ranges;
    for (const KvTestStepPtr& step : m_steps) {
        KvTestStep::StepRange range;
        if (step->repeatRange(range))
            ranges.push_back(range);
    }
    // One range that does not run forward suppresses the brackets of all the others too.
    if (std::any_of(ranges.begin(), ranges.end(), [](const auto& range) { return range.from >= range.to; }))
        return;
    const int stripLeft = list.left - kBracketStrip;
    // A lone bracket is drawn 3 pixels thick; several are drawn 1 pixel thick so that they fit
    // side by side.
    const bool single = ranges.size() == 1;
    const int width = single ? 3 : 1;
    dc.saveClip();
    // Ranges may begin or end on rows scrolled out of view, and the clip cuts their lines at the
    // edges of the list.
    dc.clipToRect(stripLeft, list.top, list.left, list.bottom);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const KvTestStep::StepRange& range = ranges[i];
        const NimbralOSColor colour{range.red, range.green, range.blue, 0, false};
        // Several brackets stand at 5, 9 and 13 pixels into the strip; from the third on they
        // share 13, which keeps them inside its 18 pixels.
        const int x = stripLeft + (single ? 8 : 5 + 4 * static_cast<int>(std::min<std::size_t>(i, 2)));
        // With firstRow 0, a range from 1 starts 41 pixels below the list's top. Ends use 33
        // instead, so a range ending on the row where another starts stays 8 pixels above it.
        const int fromY = list.top + (range.from - firstRow - 1) * kStepRowHeight + 41;
        const int toY = list.top + (range.to - firstRow - 1) * kStepRowHeight + 33;
        DrawBracketLine(dc, stripLeft, fromY, x, fromY, width, colour);
        DrawBracketLine(dc, x, fromY, x, toY, width, colour);
        DrawBracketLine(dc, stripLeft, toY, x, toY, width, colour);
        // The tip is at the strip's left edge, so the arrow points left, away from the list.
        auto arrow = [&](int y) {
            dc.fillTriangle(stripLeft, y, stripLeft + 3, y - 4, stripLeft + 3, y + 3, colour);
        };
        arrow(toY);
        // The end of a range always has an arrow; its start has one only for kind 1.
        if (range.kind == 1)
            arrow(fromY);
    }
    dc.restoreClip();
}

// Paints one row's card inside its cell. `at` throws for a row outside the steps, so callers must
// pass a valid one.
int KvTest::drawCell(NimbralOSDeviceContext& dc, int row, const ScreenRect& cell) const {
    const KvTestStep& step = *m_steps.at(static_cast<std::size_t>(row));
    // Indenting moves only the left edge: level 2 makes the card 30 pixels narrower while its
    // right edge stays in line with the other rows.
    Rect card{cell.left + 5, cell.top + 5, cell.right - 17, cell.bottom - 5};
    if (step.indentLevel() > 0)
        card.left += kIndentStep * step.indentLevel();
    // A selected step is a white card inside a 3-pixel gradient rim, with only its picture or
    // short name. The early return leaves out the state colours, the summary and the number badge.
    if (step.isSelected()) {
        dc.fillRoundRectGradient(card.left, card.top, card.right, card.bottom, kStepsListCornerDiameter,
                                 kSelectedOuter, kWhite, 0.97);
        dc.fillRoundRectSmooth(card.left + 3, card.top + 3, card.right - 3, card.bottom - 3,
                               kStepsListCornerDiameter, kWhite);
        DrawCardContent(dc, step, card, kBlack, kStepsListGrey, false);
        return 1;
    }
    NimbralOSColor colour = kOrdinaryCard;
    if (step.isMarked())
        colour = kMarkedCard;
    if (!step.coefficientsValid())
        colour = kInvalidCard;
    // The first row does not take the chosen colour, even while its step is open in the editor.
    if (m_stepEditorState.open && m_stepEditorState.stepNumber == step.stepNumber() && row != 0)
        colour = kChosenCard;
    dc.fillRoundRectSmooth(card.left, card.top, card.right, card.bottom, kStepsListCornerDiameter, colour);
    DrawCardContent(dc, step, card, kBlack, kStepsListGrey, true);
    // While the step editor is open, the rows between the first one and the data step carry the
    // editing badge.
    const bool editing = m_stepEditorState.open && row > 0 && row < dataStepIndex();
    DrawImage(dc, Image(editing ? kBadgeImageEditing : kBadgeImage), card.right - 71, card.top + 8, 48);
    // Drawn after the badge so that the number lies on top. The picture spans right - 71 to right
    // - 23 and the text box right - 80 to right - 15, which share a centre near right - 47.
    dc.drawTextCentred(card.right - 15 - 65, card.top + 8, card.right - 15, card.top + 56, kBlack,
                       FormatWideText(L"%d", step.stepNumber()), Font(28));
    return 1;
}

int KvTest::drawCell(DeviceContext dc, int, int, int, int row, int left, int top, int right, int bottom,
                     Style, double) {
    return drawCell(*dc, row, ScreenRect{left, top, right, bottom});
}

// Draws the header with the cycle text in its upper half, then either the remaining time or a
// message about the selected run, and last the card of the step at m_runStepIndex.
int KvTest::drawStatusPanel(NimbralOSDeviceContext& dc, const ScreenRect& panel) {
    const Rect header{panel.left + 5, panel.top, panel.right - 20, panel.top + kStepsListHeaderHeight};
    dc.fillRoundRectSmooth(header.left, header.top, header.right, header.bottom, kStepsListCornerDiameter,
                           kHeaderCard);
    dc.drawRoundRectSmooth(header.left, header.top, header.right, header.bottom, kStepsListCornerDiameter,
                           kHeaderOutline, 1);
    const int middle = header.top + kStepsListHeaderHeight / 2;
    const std::wstring cycle = cycleProgressText();
    if (!cycle.empty())
        dc.drawTextLeft(header.left + 20, header.top, header.right - 20, middle, kBlack, cycle, Font(20));

    if (m_running) {
        double progress = 0.0;
        const KvTestStepPtr step = currentStep();
        // remainingTime fills `progress` and returns whether there is a time to show; without one
        // the lower half stays blank.
        if (step && step->remainingTime(progress))
            dc.drawTextLeft(header.left + 20, middle, header.right - 20, header.bottom, kBlack,
                            ZendalDisplayFormatManager::instance().formatTime(progress), Font(20));
    } else {
        const auto selected = std::find_if(m_runs.begin(), m_runs.end(),
                                           [](const KvRunPtr& run) { return run->isSelected() != 0; });
        const KvTestStepPtr preTest = findPreTestStep();
        std::wstring text;
        // The batch wording needs a selected run, a stopped test, a pre-test step and a material
        // batch together. A selected run in a stopped test otherwise gets the plain completion
        // text.
        if (selected != m_runs.end() && m_stopped && preTest && hasMaterialBatch()) {
            KvRun& run = **selected;
            const KvCoefficientPtr size = preTest->findCoefficient(L"CoefMaterialBatchSize");
            // The size is never shown below the run number: with a stored size of 5 and run 7 the
            // text says 7. A missing coefficient counts as 0.
            const std::int32_t batchSize = std::max(size ? size->valueHolder()->toInt() : 0, run.getRunNo());
            // A collapsed run stands for a range, so it shows that range and the batch name.
            // Otherwise the completed wording is kept for the last run when it has no error.
            if (run.collapsed() == 1)
                text = FormatPhrase(PhraseTextOf(L"JustBatchName"),
                                    {run.collapsedRunRange(), run.getMaterialBatchName()});
            else
                text = FormatPhrase(PhraseTextOf(*selected == m_runs.back() && !run.error()
                                                     ? L"TestCompletedForBatch"
                                                     : L"TestForBatch"),
                                    {FormatWideText(L"%d", run.getRunNo()), FormatWideText(L"%d", batchSize),
                                     run.getMaterialBatchName()});
        } else if (selected != m_runs.end() && m_stopped) {
            text = PhraseTextOf(L"TestCompleted");
        }
        if (text.size() > kStatusTextLimit)
            text.resize(kStatusTextLimit);
        if (!text.empty())
            dc.drawTextWrapped(header.left, header.bottom + 4, header.right,
                               header.bottom + 4 + 2 * kStepsListHeaderHeight, m_error ? kErrorText : kBlack,
                               text, Font(28), true);
    }

    if (m_runStepIndex >= 0 && m_runStepIndex < stepCount()) {
        const Rect slot{header.left, header.bottom + 8, header.right,
                        header.bottom + 8 + kStepsListHeaderHeight};
        dc.saveClip();
        // The clip lies 2 pixels inside the slot and follows its round corners, so cards sliding
        // through do not paint over the header.
        dc.clipToRoundRect(slot.left + 2, slot.top + 2, slot.right - 2, slot.bottom - 2,
                           kStepsListCornerDiameter);
        // The last step has no successor to slide in, so its card stays still.
        const bool sliding = m_advance && m_runStepIndex + 1 < stepCount();
        int shift = 0;
        if (sliding) {
            const double seconds = m_interStepTimer.elapsed();
            // The slide takes two seconds: 0.5 gives a shift of 16 pixels and 2.0 the full 64,
            // where the minimum holds it.
            shift = static_cast<int>(std::min(1.0, seconds / 2.0) * kStepsListHeaderHeight);
        }
        const NimbralOSColor text = m_error ? kErrorText : kBlack;
        const NimbralOSColor second = m_error ? kErrorText : kStepsListGrey;
        const Rect card{slot.left, slot.top - shift, slot.right, slot.bottom - shift};
        DrawCardContent(dc, *m_steps[static_cast<std::size_t>(m_runStepIndex)], card, text, second, true);
        // The next card hangs directly below the current one, so at a shift of 64 it fills the
        // slot exactly.
        if (sliding)
            DrawCardContent(dc, *m_steps[static_cast<std::size_t>(m_runStepIndex + 1)],
                            {card.left, card.bottom, card.right, card.bottom + kStepsListHeaderHeight}, text,
                            second, true);
        dc.restoreClip();
    }
    return 1;
}

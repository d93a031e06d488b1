/*
 * Lists the current test's shown runs, draws their cells and turns clicks into selection flags.
 * The flags live on the runs, so the walks here over all runs also reach those that the list
 * hides; row numbers index the shown runs, while selectedRunIndex counts in the full list. A run
 * carries a selected flag and a multi-selected flag, and a click changes both kinds before it
 * marks the test and this list changed and refreshes the desktop. Collapsing batches move one step
 * after each paint.
 */
#include "RunManager.h"

#include "Coordinator.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RunListSelection.h"
#include "RunSwatches.h"
#include "TarvishProduct.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <utility>

namespace {

// The current test; without one the SmartCountedPtr throws "operator->() NULL PTR" naming the test type.
KvTest& CurrentTest() {
    return *gKvTestPtr.operator->();
}

// Shown run `row`; a row outside the shown runs throws naming the run type.
KvRun& ShownRun(KvTest& test, int row) {
    // Called for its effect, as the count is dropped; keep it ahead of reading shownRuns().
    test.shownRunCount();
    const std::vector<KvRunPtr>& shown = test.shownRuns();
    // The reference below needs an object that outlives the expression, so a row outside the list
    // binds to this empty pointer, whose operator-> throws.
    static const KvRunPtr kNone;
    const KvRunPtr& run =
        row >= 0 && row < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(row)] : kNone;
    return *run.operator->();
}

KvRunPtr ShownRunOrNone(KvTest& test, int row) {
    test.shownRunCount();
    const std::vector<KvRunPtr>& shown = test.shownRuns();
    if (row < 0 || row >= static_cast<int>(shown.size()))
        return {};
    return shown[static_cast<std::size_t>(row)];
}

// A failed run's text colour, lighter while it is selected.
ListViewColour FailureColour(const KvRun& run) {
    return run.isSelected() ? ListViewRgb(255, 128, 128) : ListViewRgb(255, 64, 64);
}

void PostEmpty(const wchar_t* id) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), 300, {}, {}, {}, {}, {});
}

} // namespace

RunManager::~RunManager() = default;

// ---- Selected run

KvRunPtr RunManager::selectedRun() const {
    const std::int32_t index = selectedRunIndex();
    // An index of 0 or more implies a current test, so the pointer needs no check of its own.
    return index < 0 ? KvRunPtr() : gKvTestPtr->getRun(index);
}

std::int32_t RunManager::selectedRunIndex() const {
    if (!gKvTestPtr)
        return -1;
    const std::vector<KvRunPtr>& runs = gKvTestPtr->runs();
    for (std::size_t index = 0; index < runs.size(); ++index)
        if (runs[index]->isSelected())
            return static_cast<std::int32_t>(index);
    return -1;
}

// ---- Multiple-selection mode

void RunManager::setMultiSelect(bool on) {
    // The helper is built over this manager, so the mode is stored here even when this is not the
    // singleton.
    RunListSelection(*this).setMultiSelectMode(on);
}

// ---- Selection

void RunManager::extendSelection(bool fromSelected, bool stopAtSelected) {
    // With runs 1 and 4 selected and both arguments true, runs 2 and 3 are selected and the walk
    // returns at 4. With 1 and 2 selected it stops at once with a count of 0, and the fallback
    // selects every run. The fallback also applies when no run was selected, or when the walk
    // reaches the end having selected just one.
    KvTest& test = CurrentTest();
    const std::vector<KvRunPtr>& runs = test.runs();
    std::int32_t selectedCount = 0;
    if (!fromSelected) {
        for (const KvRunPtr& run : runs)
            run->setSelected(1);
        return;
    }
    bool pastFirst = false;
    for (const KvRunPtr& run : runs) {
        if (!pastFirst) {
            pastFirst = run->isSelected() != 0;
            continue;
        }
        if (stopAtSelected && run->isSelected()) {
            // Returning here skips the fallback, so a single run between two selected ones is
            // enough.
            if (selectedCount > 0)
                return;
            break;
        }
        run->setSelected(1);
        ++selectedCount;
    }
    if (runs.size() > 1 && selectedCount < 2)
        extendSelection(false, false);
}

void RunManager::cellClicked(int, int row, int newState) {
    KvTest& test = CurrentTest();
    // Unlike the drawing methods, a click on a row outside the shown runs is ignored, not thrown
    // on.
    const KvRunPtr clicked = ShownRunOrNone(test, row);
    if (!clicked)
        return;
    const std::vector<KvRunPtr>& runs = test.runs();
    // Collapse state 1 marks the row that stands for its whole batch, so a click on it applies to
    // every run with that batch name.
    const bool summaryRow = clicked->collapsed() == 1;
    const std::wstring batch = summaryRow ? clicked->getMaterialBatchName() : std::wstring();
    if (newState != 0) {
        // In multiple mode the first selected run also gets the multi-selected flag before the
        // clicked run is selected, so it stays part of the group. In single mode every earlier
        // selection is cleared first.
        if (m_multiSelect) {
            for (const KvRunPtr& run : runs) {
                if (run->isSelected()) {
                    run->setMultiSelected(1);
                    break;
                }
            }
        } else {
            for (const KvRunPtr& run : runs)
                if (run->isAnySelected())
                    run->clearSelection();
        }
        clicked->setSelected(1);
        clicked->setNeedsGraphs(true);
        if (summaryRow)
            for (const KvRunPtr& run : runs)
                if (run != clicked && run->getMaterialBatchName() == batch)
                    run->setMultiSelected(1);
    } else {
        clicked->setSelected(0);
        if (summaryRow)
            for (const KvRunPtr& run : runs)
                if (run->getMaterialBatchName() == batch)
                    run->clearSelection();
        // Hands the selected flag to the last run still multi-selected: if runs 1 and 4 are left,
        // run 4 gets it. Without one, nothing is promoted.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if ((*run)->isMultiSelected()) {
                (*run)->setSelected(1);
                (*run)->setNeedsGraphs(true);
                break;
            }
        }
    }
    PostEmpty(L"ClearTemporaryMarkers");
    PostEmpty(L"DoneCoefDefinition");
    // The test and the list are marked changed before the refresh is requested.
    test.setGraphsDirty(true);
    test.setStatisticsDirty(true);
    markChanged();
    Coordinator::instance().refreshDesktopParts(0);
}

// ---- List view

void RunManager::paintFinished() {
    AdvanceCollapsingBatches();
}

void RunManager::AdvanceCollapsingBatches() {
    if (!gKvTestPtr || !KvRun::anyCollapsing())
        return;
    bool changed = false;
    for (const KvRunPtr& run : gKvTestPtr->runs()) {
        // Members with states 3, 4 and 5 become 2, 3 and 4 after one paint, so the first is hidden
        // now and the others follow one by one.
        if (run->collapsed() >= KvRun::kFirstCollapsingState) {
            run->setCollapsed(run->collapsed() - 1);
            changed = true;
        }
    }
    // One rebuild after the loop covers every run that moved.
    if (changed)
        gKvTestPtr->rebuildShownRuns();
}

int RunManager::rowCount() {
    return gKvTestPtr ? gKvTestPtr->shownRunCount() : 0;
}

std::wstring RunManager::cellText(int, int row, int) {
    if (!gKvTestPtr)
        return {};
    return RunNumberText(ShownRun(*gKvTestPtr, row));
}

int RunManager::cellCheckState(int, int row) {
    if (!gKvTestPtr)
        return 0;
    return ShownRun(*gKvTestPtr, row).isSelected() != 0;
}

int RunManager::drawCell(DeviceContext dc, int, int column, int pixelOffset, int row, int left, int top,
                         int right, int bottom, Style, double) {
    left += pixelOffset;
    right += pixelOffset;
    constexpr NimbralOSColor kBlack{0, 0, 0, 0, false};
    if (gKvTestPtr) {
        KvTest& test = *gKvTestPtr;
        KvRun& run = ShownRun(test, row);
        const Style style = OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 24, 0);
        const ListViewColour text = cellTextColour(column, row);
        const NimbralOSColor colour{text.m_red, text.m_green, text.m_blue, 0, false};
        const std::wstring batch = run.getMaterialBatchName();
        const std::wstring number = run.collapsed() == 1 ? run.collapsedRunRange() : RunNumberText(run);
        if (!batch.empty()) {
            // With top 0 and bottom 60 the batch name gets 0 to 32 and the number 30 to 60, so the
            // two boxes overlap by two units.
            const int half = (bottom - top) / 2;
            dc->drawTextCentred(left - 1, top, right + 2, top + half + 2, colour, batch, style);
            dc->drawTextCentred(left, top + half, right, bottom, colour, number, style);
        } else {
            dc->drawTextCentred(left, top, right, bottom, colour, RunNumberText(run), style);
        }
        if (run.error()) {
            constexpr NimbralOSColor kRed{255, 0, 0, 0, false};
            dc->drawLine(left, top, right, bottom, kRed);
            dc->drawLine(left, bottom, right, top, kRed);
        }
        if (run.isAnySelected())
            DrawRunSwatches(dc, test, run, right - 8, top + 8, 1.0);
    }
    dc->drawLine(left, bottom, right, bottom, kBlack);
    return 0;
}

ListViewColour RunManager::highlightColour(int, int row) {
    if (!gKvTestPtr)
        return ListViewRgb(192, 192, 192);
    const KvRun& run = ShownRun(*gKvTestPtr, row);
    // Tested before the selected flag, so a run with both flags gets the lighter blue.
    if (run.isMultiSelected())
        return ListViewRgb(192, 192, 255);
    if (run.isSelected())
        return ListViewRgb(166, 166, 255);
    return ListViewRgb(192, 192, 192);
}

ListViewColour RunManager::cellTextColour(int, int row) {
    if (!gKvTestPtr)
        return ListViewRgb(0, 0, 0);
    const KvRun& run = ShownRun(*gKvTestPtr, row);
    if (run.error())
        return FailureColour(run);
    const std::vector<KvCoefficientPtr>& results = std::as_const(run).coefficients();
    // All results are searched for a failed tolerance before any warning is considered; otherwise
    // a warning met first would hide a failure. Selection decides the colour only when neither is
    // found.
    for (auto result = results.rbegin(); result != results.rend(); ++result)
        if (!(*result)->getPassTolerances())
            return FailureColour(run);
    for (auto result = results.rbegin(); result != results.rend(); ++result)
        if ((*result)->getWarnTolerances())
            return ListViewRgb(255, 126, 0);
    return run.isAnySelected() ? ListViewRgb(255, 255, 255) : ListViewRgb(0, 0, 0);
}

ListViewColour RunManager::checkMarkColour() {
    return ListViewRgb(0, 128, 255);
}

std::wstring RunManager::reportName() {
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(L"RunReportName"));
}

std::wstring RunManager::RunNumberText(const KvRun& run) {
    const std::int32_t runNo = run.getRunNo();
    const std::wstring digits = std::to_wstring(runNo);
    // The minus sign stays, so run -3 reads "T-3".
    return runNo < 0 ? L"T" + digits : digits;
}

std::vector<std::pair<std::wstring, double>> CollectRunShapeParameters(const ZendalDataGuid& runId) {
    std::vector<std::pair<std::wstring, double>> parameters;
    if (!gKvTestPtr)
        return parameters;
    const KvRunPtr run = gKvTestPtr->findRunById(runId);
    if (!run)
        return parameters;
    for (const wchar_t* const name : {L"CoefShapeGaugeLength", L"CoefCrossSectionalArea"}) {
        const KvCoefficientPtr coefficient = run->findCoefficientById(name);
        // An absent or undefined value is left out, so the result has zero to two pairs and must
        // be read by name, not by position.
        if (coefficient && !coefficient->isUndefined())
            parameters.emplace_back(name, coefficient->valueHolder()->toDouble());
    }
    return parameters;
}

VANTREL_RECORD_LIST_TEMPLATES(, Run);

/*
 * Gives the engine access to the run views through a table of optional slots that the views'
 * owners fill one by one. A method with a slot calls it when it is filled; otherwise it works the
 * answer out from the test's runs or returns a neutral value such as an empty list view, 0 or
 * false. The slots are shared by the whole process, while current() lets a test double replace the
 * whole object.
 */
#include "RunViewsAccess.h"

#include "KvTest.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

RunViewsAccess::~RunViewsAccess() = default;

RunViewsAccess::Slots& RunViewsAccess::slots() {
    // A function-local static is built on first use, so an owner can fill a slot during static
    // initialisation without depending on the order of source files.
    static Slots filled;
    return filled;
}

namespace {

// Each slot an owner above fills is a seam of its own.
const ZendalSeamRegistry::Declaration kSlotSeams[] = {
    {"RunViewsAccess::selectedRun",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::selectedRun>},
    {"RunViewsAccess::selectedRunIndex",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::selectedRunIndex>},
    {"RunViewsAccess::markersFlag",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::markersFlag>},
    {"RunViewsAccess::selectRow",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::selectRow>},
    {"RunViewsAccess::raiseRunListChangeCounter",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::raiseRunListChangeCounter>},
    {"RunViewsAccess::runListView",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::runListView>},
    {"RunViewsAccess::raiseDataViewChangeCounter",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::raiseDataViewChangeCounter>},
    {"RunViewsAccess::dataViewColumnCount",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::dataViewColumnCount>},
    {"RunViewsAccess::dataViewCellText",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::dataViewCellText>},
    {"RunViewsAccess::dataViewCellLineCount",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::dataViewCellLineCount>},
    {"RunViewsAccess::toggleBatchRow",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::toggleBatchRow>},
    {"RunViewsAccess::dataListView",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::dataListView>},
    {"RunViewsAccess::statisticsListView",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::statisticsListView>},
    {"RunViewsAccess::toleranceListView",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::toleranceListView>},
    {"RunViewsAccess::toleranceViewCoefficients",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::toleranceViewCoefficients>},
    {"RunViewsAccess::computeToolsOnSelectedRun",
     ZendalSeamSlotFilled<&RunViewsAccess::slots, &RunViewsAccess::Slots::computeToolsOnSelectedRun>},
};

} // namespace

KvRunPtr RunViewsAccess::selectedRun() const {
    if (slots().selectedRun)
        return slots().selectedRun();
    return CurrentTestSelectedRun();
}

std::int32_t RunViewsAccess::selectedRunIndex() const {
    if (slots().selectedRunIndex)
        return slots().selectedRunIndex();
    // The fallback index counts in runs(), empty entries included, so it can be handed back to
    // that list directly; -1 stands for both no test and no selected run.
    if (!gKvTestPtr)
        return -1;
    const std::vector<KvRunPtr>& runs = gKvTestPtr->runs();
    for (std::size_t index = 0; index < runs.size(); ++index)
        if (runs[index] && runs[index]->isSelected())
            return static_cast<std::int32_t>(index);
    return -1;
}

// No slot stands in for this count: it comes from the runs' own marks even when the views have
// filled theirs.
std::int32_t RunViewsAccess::countSelectedRuns() const {
    if (!gKvTestPtr)
        return 0;
    std::int32_t count = 0;
    for (const KvRunPtr& run : gKvTestPtr->runs())
        if (run && run->isAnySelected())
            ++count;
    return count;
}

KvRunPtr RunViewsAccess::nthMultiSelectedRun(std::int32_t n) const {
    if (!gKvTestPtr || n < 1)
        return {};
    // The count starts at 1 and skips unmarked runs: with marks on runs 1 and 4, n = 2 gives run 4
    // and n = 3 gives an empty pointer.
    std::int32_t seen = 0;
    for (const KvRunPtr& run : gKvTestPtr->runs())
        if (run && run->isMultiSelected() && ++seen == n)
            return run;
    return {};
}

bool RunViewsAccess::markersFlag() const {
    // An empty slot reads as false, and the order of the operands keeps it from being called.
    return slots().markersFlag && slots().markersFlag();
}

// Walks all runs of the test and not just the shown ones, so no mark stays behind on a run that is
// not in the list.
void RunViewsAccess::deselectAllRows(KvTest& test) {
    for (const KvRunPtr& run : test.runs())
        run->clearSelection();
}

void RunViewsAccess::selectRow(KvTest& test, std::int32_t row) {
    if (slots().selectRow) {
        slots().selectRow(test, row);
        return;
    }
    // The row counts in shownRuns(), while selectedRunIndex() counts in runs(). If the shown list
    // holds runs 0 and 2, row 1 selects the run whose index is 2, so the two numbers must not be
    // mixed.
    const std::vector<KvRunPtr>& shown = test.shownRuns();
    // Checked before anything is deselected, so a row out of range leaves the present selection
    // alone.
    if (row < 0 || row >= static_cast<std::int32_t>(shown.size()))
        return;
    // Clearing has to come before the new mark is set; the other way round it would wipe that mark
    // as well.
    deselectAllRows(test);
    shown[static_cast<std::size_t>(row)]->setSelected(1);
    // Selecting also flags the run as needing its graphs, on this fallback path only; a filled
    // slot has to see to that itself.
    shown[static_cast<std::size_t>(row)]->setNeedsGraphs(true);
}

void RunViewsAccess::computeToolsOnSelectedRun(KvTest& test) {
    // Without an owner nothing is computed, and the caller is not told.
    if (slots().computeToolsOnSelectedRun)
        slots().computeToolsOnSelectedRun(test);
}

void RunViewsAccess::raiseRunListChangeCounter() {
    if (slots().raiseRunListChangeCounter)
        slots().raiseRunListChangeCounter();
}

ZendalListView& RunViewsAccess::statisticsListView() {
    // The slot is asked on each call, so an owner may hand out another view later; the reference
    // is to an object this class does not own.
    return slots().statisticsListView ? slots().statisticsListView() : emptyListView();
}

ZendalListView& RunViewsAccess::toleranceListView() {
    return slots().toleranceListView ? slots().toleranceListView() : emptyListView();
}

std::vector<KvCoefficientPtr> RunViewsAccess::toleranceViewCoefficients() const {
    return slots().toleranceViewCoefficients ? slots().toleranceViewCoefficients() : std::vector<KvCoefficientPtr>();
}

ZendalListView& RunViewsAccess::runListView() {
    return slots().runListView ? slots().runListView() : emptyListView();
}

void RunViewsAccess::raiseDataViewChangeCounter() {
    if (slots().raiseDataViewChangeCounter)
        slots().raiseDataViewChangeCounter();
}

std::int32_t RunViewsAccess::dataViewColumnCount() const {
    // Zero columns makes a loop over the columns end at once when no data view is there.
    return slots().dataViewColumnCount ? slots().dataViewColumnCount() : 0;
}

std::wstring RunViewsAccess::dataViewCellText(std::int32_t column, std::int32_t row,
                                              std::int32_t line) const {
    return slots().dataViewCellText ? slots().dataViewCellText(column, row, line) : std::wstring();
}

std::int32_t RunViewsAccess::dataViewCellLineCount(std::int32_t column, std::int32_t row) const {
    // The fallback is one line and not zero, although the cell's text is then empty.
    return slots().dataViewCellLineCount ? slots().dataViewCellLineCount(column, row) : 1;
}

bool RunViewsAccess::toggleBatchRow(const KvRunPtr& run) {
    // False covers both an empty slot and a slot that answered false, so callers cannot tell the
    // two apart.
    return slots().toggleBatchRow && slots().toggleBatchRow(run);
}

ZendalListView& RunViewsAccess::dataListView() {
    return slots().dataListView ? slots().dataListView() : emptyListView();
}

// One object serves all the list views that have no slot filled, so whatever a caller changes in
// it shows up in the others too.
ZendalListView& RunViewsAccess::emptyListView() {
    static ZendalListView empty;
    return empty;
}

// There is no installed object to choose here: outside tests it is the built-in one, and owners
// change its behaviour through the slots.
RunViewsAccess& RunViewsAccess::current() {
    if (RunViewsAccess* const fake = ZendalInstanceSeam<RunViewsAccess>::override())
        return *fake;
    static RunViewsAccess builtIn;
    return builtIn;
}

// The runs as the views see them: the shown runs, the per-frame update of stale runs, the statistics over
// runs, the lookup by id, the clipboard copy of the selected runs and the current batch's row.
#include "KvTest.h"

#include "KvStats.h"
#include "NamedMutex.h"
#include "OSMainAccess.h"
#include "RunCoefficientIndex.h"
#include "RunLoadQueue.h"
#include "RunViewsAccess.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

// The queue is a function-local static, built on the first call. Callers get a reference to the
// one vector, so an entry added through one call is seen by the next. Its entries are KvRunPtr, so
// a queued run is held by the queue until it is removed.
std::vector<KvRunPtr>& RunLoadQueue() {
    static std::vector<KvRunPtr> queue;
    return queue;
}

void QueueRunForLoading(const KvRunPtr& run) {
    RunLoadQueue().push_back(run);
}

// Entries are matched by the address of the run, not by its id. Just the first match is erased, so
// a run queued twice stays in the queue once; a run that is not queued leaves the queue as it was.
void RunLoaderQueueRemove(const KvRun* run) {
    std::vector<KvRunPtr>& queue = RunLoadQueue();
    const auto found =
        std::find_if(queue.begin(), queue.end(), [run](const KvRunPtr& entry) { return entry.get() == run; });
    if (found != queue.end())
        queue.erase(found);
}

namespace {

// A run inside a collapsed batch (2), and an ordinary run the operator hid, are not shown.
bool IsShown(const KvRun& run) {
    // A non-zero visible() hides the run here, and it counts just while collapsed() is 0. A run
    // with collapsed() 1 is therefore shown whatever visible() says, and one with 2 is hidden
    // whatever it says.
    return run.collapsed() != 2 && !(run.collapsed() == 0 && run.visible() != 0);
}

// The graph kinds a stored run is loaded with, in this order.
const std::vector<std::int32_t> kLoadedGraphKinds{2, 0, 1, 3, 4, 5, 6, 7};

} // namespace

// Each shown run is stored with its position in m_runs. With three runs of which the middle one is
// hidden, the shown list has two entries and the indexes are 0 and 2. Empty slots of m_runs are
// skipped but still count towards the positions.
void KvTest::rebuildShownRuns() {
    std::vector<KvRunPtr> shown;
    std::vector<std::int32_t> indexes;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        if (m_runs[i] && IsShown(*m_runs[i])) {
            shown.push_back(m_runs[i]);
            indexes.push_back(static_cast<std::int32_t>(i));
        }
    }
    // Both vectors are handed over together, because entry n of the indexes belongs to entry n of
    // the shown runs. Graphs and statistics are marked stale afterwards, so that they are built
    // again.
    setShownRuns(std::move(shown), std::move(indexes));
    m_graphsDirty = true;
    m_statisticsDirty = true;
}

// An empty list is taken as not built yet, so asking for the count can rebuild the list and mark
// the graphs and statistics stale.
std::int32_t KvTest::shownRunCount() {
    if (m_shownRuns.empty())
        rebuildShownRuns();
    return static_cast<std::int32_t>(m_shownRuns.size());
}

// Results are computed for at most one run per call, which spreads the work over the frames. Loads
// are not limited in this way: one call can request them for several runs. A caller that needs a
// certain run finished has to call repeatedly, as stopTest does.
void KvTest::updateRuns() {
    for (const KvRunPtr& run : m_runs) {
        // The loop ends at the first selected run, whether or not it needed graphs; further
        // selected runs are not looked at here.
        if (!run->isSelected())
            continue;
        if (run->hasSamples() && run->needsGraphs()) {
            RunViewsAccess::current().computeToolsOnSelectedRun(*this);
            run->setNeedsGraphs(false);
        }
        break;
    }

    for (const KvRunPtr& run : m_runs) {
        if (!IsShown(*run) || !run->needsResults())
            continue;
        if (run->hasSamples()) {
            updateRunCoefficients(run, false);
            run->setNeedsResults(false);
            // The new results make the tools of the selected run stale. The flag is served by the
            // first loop of the next call.
            if (run->isSelected())
                run->setNeedsGraphs(true);
            return;
        }
        // While isLoaded() is false the run is just polled for delivered samples. A new load is
        // requested below when isLoaded() is true although the run has no samples.
        if (!run->isLoaded()) {
            bool delivered = false;
            {
                // The inner block ends the hold before takeLoadedData runs. If the lock is not
                // obtained, the samples count as not delivered and the run is looked at again on a
                // later call.
                Vantrel::Platform::NamedMutexHold hold(KvRun::runLock(), UINT32_MAX);
                delivered = hold.held() && !run->loadedSamples().empty();
            }
            if (delivered) {
                run->takeLoadedData();
                m_graphsDirty = true;
            }
            continue;
        }
        Vantrel::Platform::NamedMutexHold hold(KvRun::runLock(), UINT32_MAX);
        if (!hold.held())
            continue; // tried again on the next frame
        // Queueing and requesting happen under the same hold, which lasts to the end of this pass
        // of the loop.
        QueueRunForLoading(run);
        KvRun::requestLoad(run, testName(), loadDirection(), kLoadedGraphKinds, 0);
    }
}

std::vector<SmartCountedPtr<KvStats>>
KvTest::statisticsOfRuns(const std::function<bool(const KvRun&)>& takesPart) {
    std::vector<SmartCountedPtr<KvStats>> statistics;
    KvTestStep* const dataStep = findDataStep();
    if (!dataStep)
        return statistics;
    // The index is built once here and shared by the computations of all labels.
    const RunCoefficientIndex index(*this);
    std::set<std::wstring> done;
    // A label enters the done set just when its computation succeeds. A column whose label failed
    // for a coefficient is therefore tried once more in the column loop, while one that succeeded
    // is not listed twice.
    const auto add = [&](const std::wstring& label) {
        const auto stats = MakeCounted<KvStats>();
        if (stats->compute(label, &index, takesPart)) {
            statistics.push_back(stats);
            done.insert(label);
        }
    };
    if (const std::vector<KvCoefficientPtr>* const coefficients = dataStep->dataCoefficients())
        for (const KvCoefficientPtr& coefficient : *coefficients)
            if (coefficient->isModeDataView())
                add(coefficient->label());
    for (const DataViewColInfo& column : m_dataViewColInfos)
        if (!done.contains(column.label))
            add(column.label);
    return statistics;
}

// Without a data step the method returns with empty statistics and the stale flag still set, so
// the next call tries again.
void KvTest::buildStatistics() {
    if (!m_statisticsDirty)
        return;
    m_statisticsCounters = StatisticsCounters();
    m_statistics.clear();
    if (!findDataStep())
        return;
    m_statistics = statisticsOfRuns({});
    std::int32_t selected = 0;
    for (const KvRunPtr& run : m_runs)
        selected += run->isAnySelected() ? 1 : 0;
    const bool marking = RunViewsAccess::current().markersFlag();
    for (const KvRunPtr& run : m_runs) {
        // With the markers flag on and at least one run selected, the counters cover the selected
        // runs alone. With five runs and two selected they add up to two; with none selected they
        // add up to five. The statistics list above is computed without a filter either way.
        if (marking && !run->isAnySelected() && selected != 0)
            continue;
        if (run->error()) {
            ++m_statisticsCounters.erroredRuns;
            continue;
        }
        const std::vector<KvCoefficientPtr>& coefficients = std::as_const(*run).coefficients();
        // A run passes when no coefficient fails its tolerances, so a run without coefficients
        // counts as passed. Runs with an error have already been counted apart and appear in
        // neither of these two counters.
        const bool passes = std::all_of(coefficients.rbegin(), coefficients.rend(),
                                        [](const KvCoefficientPtr& c) { return c->getPassTolerances(); });
        ++(passes ? m_statisticsCounters.passedRuns : m_statisticsCounters.failedRuns);
    }
    m_statisticsDirty = false;
}

// The run's own coefficient wins over a step input with the same label. Among the steps the first
// match in step order is taken, and the data step's inputs are left out.
KvCoefficientPtr KvTest::findStatisticsCoefficient(const KvRunPtr& run, const std::wstring& label) const {
    if (KvCoefficientPtr own = run->findCoefficientByName(label))
        return own;
    const KvTestStep* const dataStep = findDataStep();
    for (const KvTestStepPtr& step : m_steps) {
        if (step.get() == dataStep)
            continue;
        for (const KvCoefficientPtr& coefficient : step->inputCoefficients())
            if (coefficient->label() == label)
                return coefficient;
    }
    return {};
}

// Stored runs are searched among the shown ones, so a hidden run is not found. The current run is
// added to the search just while the test is running.
KvRunPtr KvTest::findRunById(const ZendalDataGuid& id) const {
    for (const KvRunPtr& run : m_shownRuns)
        if (run->runId().text() == id.text())
            return run;
    if (m_running && m_currentRun && m_currentRun->runId().text() == id.text())
        return m_currentRun;
    return {};
}

// Rows are separated by a line end, with none after the last row, and every cell is followed by a
// tab. A cell with more than one line yields its first two lines as two cells: a two-line cell and
// a plain one give "a", "b" and "c", each with its tab.
std::wstring KvTest::selectedRunsText() const {
    const RunViewsAccess& views = RunViewsAccess::current();
    const std::int32_t columns = views.dataViewColumnCount();
    std::wstring text;
    bool first = true;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        if (!m_runs[i]->isAnySelected())
            continue;
        if (!first)
            text += L"\r\n";
        first = false;
        // The row number passed to the views is the position in m_runs, not the position among the
        // shown runs.
        const auto row = static_cast<std::int32_t>(i);
        for (std::int32_t column = 0; column < columns; ++column) {
            text += views.dataViewCellText(column, row, 0) + L"\t";
            if (views.dataViewCellLineCount(column, row) > 1)
                text += views.dataViewCellText(column, row, 1) + L"\t";
        }
    }
    return text;
}

void KvTest::copySelectedRunsToClipboard() const {
    const std::wstring text = selectedRunsText();
    OSMainAccess::current()->setClipboardText(text);
}

// The batch is compared as text with the value in the pre-test step, and the first matching run in
// stored order is returned. A missing batch, pre-test step or coefficient gives an empty pointer,
// which both callers below turn into false.
KvRunPtr KvTest::currentBatchRun() {
    if (!hasMaterialBatch())
        return {};
    const KvTestStepPtr preTest = findPreTestStep();
    if (!preTest)
        return {};
    const KvCoefficientPtr batchCoefficient = preTest->findCoefficient(L"CoefMaterialBatch");
    if (!batchCoefficient)
        return {};
    const std::wstring batch = batchCoefficient->valueHolder()->toWideString();
    for (const KvRunPtr& run : m_runs) {
        const KvCoefficientPtr own = run->getMaterialBatchCoefficient(true);
        if (own && own->valueHolder()->toWideString() == batch)
            return run;
    }
    return {};
}

bool KvTest::toggleCurrentBatchRow() {
    const KvRunPtr run = currentBatchRun();
    return run && RunViewsAccess::current().toggleBatchRow(run);
}

bool KvTest::collapseCurrentBatch() {
    const KvRunPtr run = currentBatchRun();
    // A batch already shown as its summary row stays so: toggling it would expand it again.
    if (!run || run->collapsed() != 0)
        return false;
    return RunViewsAccess::current().toggleBatchRow(run);
}

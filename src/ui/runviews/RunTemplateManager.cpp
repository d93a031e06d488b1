/*
 * Answers a list view's questions about the runs of the current test, one row per shown run and
 * one column per entry of the test's column list. A row goes through rowItem to a run index, and
 * cellOf then pairs the column's entry with the run, the run's coefficient and the column's own
 * coefficient; text, colour and drawing come from that cell. Coefficients are found by label, so
 * the finds are kept: rebuildRows opens the lookups of a paint, paintFinished hands them on to the
 * next, and drawCell holds its one cell while it draws.
 */
#include "RunTemplateManager.h"

#include "AnnotationEditingSeams.h"
#include "ApplicationRunWorkers.h"
#include "CoefficientText.h"
#include "Coordinator.h"
#include "CoreServices.h"
#include "DesktopManager.h"
#include "DisplayFormatManager.h"
#include "DrawToleranceBar.h"
#include "EditingHelpers.h"
#include "FormulaText.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "NumberPrinting.h"
#include "OSMainAccess.h"
#include "ZendiTextManager.h"
#include "PhraseTextOrKey.h"
#include "PrintWidthScale.h"
#include "RunCoefficientValue.h"
#include "RunManager.h"
#include "RunSwatches.h"
#include "RunViewsAccess.h"
#include "TarvishProduct.h"
#include "TestsSettingsManager.h"
#include "UnitLabels.h"
#include "ZendalDataDecimal8.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalEditingGeneral.h"
#include "ZendalLayoutListWindow.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <iterator>
#include <utility>

namespace {

using RunCoefficientValue::HasValue;
using RunCoefficientValue::KindOf;
using RunCoefficientValue::kUndefinedText;
using RunCoefficientValue::ValueText;
// The values of a column's type: a tolerance column has two lines in each cell, and a column of
// the third type can show a test step's own value where the run holds none.
constexpr std::int32_t kTypeValue = 1;
constexpr std::int32_t kTypeTolerance = 2;
constexpr std::int32_t kTypeOther = 3;
using RunCoefficientValue::kChoiceField;
constexpr std::int32_t kSummaryRow = 1;
constexpr std::int32_t kDefaultKind = 20;
constexpr int kDefaultWidth = 10;
// Stands in a cell whose run lacks the coefficient, and for the comment of a summary row.
constexpr const wchar_t* kPendingText = L"...";
constexpr const wchar_t* kNoTextYet = L"----------";
constexpr const wchar_t* kMixedTexts = L"***";

constexpr ListViewColour Rgb(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return ListViewColour{red, green, blue, 0, false};
}

// The column list as it was when the column move under way began.
std::vector<DataViewColInfo>& MoveSnapshot() {
    // One list for the whole program, not one per view. It has a meaning only while a column is
    // being moved: moveColumn refills it at the first step of a move, and columnWidth reads it
    // just then.
    static std::vector<DataViewColInfo> snapshot;
    return snapshot;
}

// The phrase a column's label is matched by among the results' labels.
std::wstring ColumnPhrase(const std::wstring& label) {
    return PhraseTextOrKey(ZendalDataGuid(label));
}

bool IsBuiltIn(const std::wstring& label, const wchar_t* id) {
    return KvRun::coefficientNameMatches(label, id);
}

bool IsChoice(const KvCoefficient& coefficient) {
    return coefficient.valueHolder()->controlType() == kChoiceField;
}

// These five kinds and the three distance kinds below make up the list in columnUnitsSwitchable. A
// kind added here alone would be formatted in a chosen unit, yet its column would not offer the
// switch.
bool IsLoadUnitKind(std::int32_t kind) {
    return kind == 1 || kind == 21 || kind == 22 || kind == 23 || kind == 34;
}

bool IsDistanceUnitKind(std::int32_t kind) {
    return kind == 2 || kind == 12 || kind == 33;
}

// The value text as the coefficient's kind shows it. A column whose unit was switched shows its values in
// that unit, the one its header names.
std::wstring Formatted(const std::wstring& text, const KvCoefficient& coefficient) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const std::int32_t kind = KindOf(coefficient);
    const std::wstring units = coefficient.getDesiredUnits();
    // A formula's text is not a number to convert, so it goes to the general formatting even when
    // a unit is chosen, as does a value whose kind is neither load nor distance.
    if (!units.empty() && !IsFormulaText(text)) {
        const int decimals = ChosenDecimals(coefficient);
        if (IsLoadUnitKind(kind))
            return formats.formatLoad(Vantrel::Units::ReadNumberText(text), units, decimals, true);
        if (IsDistanceUnitKind(kind))
            return formats.formatDistance(Vantrel::Units::ReadNumberText(text), units, decimals, true);
    }
    return FormatInCoefficientFormat(text, kind, coefficient);
}

// The user may edit the current test; nothing is posted.
bool SilentEditCheck() {
    return CheckTestEditAllowed(gKvTestPtr, false);
}

KvDataStep* DataStepOf(const KvTest& test) {
    // Null both when the test has no data step and when the step found is of another class, so
    // callers need a single check.
    return dynamic_cast<KvDataStep*>(test.findDataStep());
}

// The run's batch text, its batch coefficient made when it has none.
std::wstring BatchTextOf(KvRun& run) {
    const KvCoefficientPtr batch = run.getMaterialBatchCoefficient(true);
    return batch ? ValueText(*batch) : std::wstring();
}

// drawCell asks this before it draws swatches: they are wanted only beside a graph, which four of
// the centre modes show. Without a desktop the answer is no.
bool IsGraphsContent() {
    const auto desktop = DesktopManager::instance().desktop();
    if (!desktop)
        return false;
    const std::wstring mode = desktop->fieldText(ZendalDataGuid(L"BigCenterMode"));
    return mode == L"Zodi-GraphsView" || mode == L"GraphAndSigmaView" || mode == L"GraphAndDataView" ||
           mode == L"GraphAndDataAndSigmaView";
}

// Texts that differ only in case are equivalent here, neither being less than the other, so the
// stable sort leaves such rows in the order they came in.
bool LessWithoutCase(const std::wstring& first, const std::wstring& second) {
    return std::lexicographical_compare(
        first.begin(), first.end(), second.begin(), second.end(),
        [](wchar_t a, wchar_t b) { return std::towlower(a) < std::towlower(b); });
}

} // namespace

RunTemplateManager::~RunTemplateManager() = default;

// ---- Model

KvTest* RunTemplateManager::test() {
    if (!gKvTestPtr)
        return nullptr;
    // The rows are made ready before the test is handed out, so a caller may count and index them
    // at once. The pointer is borrowed from gKvTestPtr and null without a current test.
    ensureRows();
    return gKvTestPtr.get();
}

// The result points into the test's column list, so it is good only until that list changes; an
// index outside the list gives null.
const DataViewColInfo* RunTemplateManager::columnInfo(int column) {
    KvTest* const current = test();
    if (!current || column < 0 || column >= static_cast<int>(current->dataViewColInfos().size()))
        return nullptr;
    return &current->dataViewColInfos()[static_cast<std::size_t>(column)];
}

KvCoefficientPtr RunTemplateManager::columnCoefficient(int column) {
    // While drawCell runs, its cell answers for its own column. Otherwise the lookups of the paint
    // do, and outside a paint the steps are searched afresh.
    if (m_drawnCell && m_drawnCell->found && m_drawnCell->column == column)
        return m_drawnCell->cell.colCoef;
    const DataViewColInfo* const info = columnInfo(column);
    if (!info)
        return {};
    if (const ColumnLookup* const painted = paintedColumn(column, *info))
        return painted->colCoef;
    return columnCoefficientOf(*gKvTestPtr, *info);
}

const RunTemplateManager::ColumnLookup* RunTemplateManager::paintedColumn(int column,
                                                                          const DataViewColInfo& info) {
    // Null means that no paint or printing has lookups open; the callers then search directly.
    if (!m_paintLookups)
        return nullptr;
    KvTest& current = *gKvTestPtr;
    const std::size_t count = current.dataViewColInfos().size();
    // Each run's remembered positions are held in a list as long as the column list, so another
    // test or another number of columns voids everything at once, not just this column.
    if (m_paintLookups->test != &current || m_paintLookups->columns.size() != count) {
        m_paintLookups.emplace();
        m_paintLookups->test = &current;
        m_paintLookups->namingStamp = KvCoefficient::namingStamp();
        m_paintLookups->columns.resize(count);
    }
    const auto index = static_cast<std::size_t>(column);
    ColumnLookup& lookup = m_paintLookups->columns[index];
    // Two flags work together here. A new paint clears made, which has the column's coefficient
    // searched again, while keyed stays set and tells that label, step and phrase were recorded
    // earlier and can be compared.
    if (!lookup.made || lookup.label != info.label || lookup.stepNo != info.stepNo) {
        std::wstring phrase = ColumnPhrase(info.label);
        if (!lookup.keyed || lookup.label != info.label || lookup.stepNo != info.stepNo ||
            lookup.phrase != phrase) {
            // The column now stands for something else, so the position remembered for it in each
            // run is dropped. When only the paint is new and the key is unchanged, those positions
            // survive, which is the gain of keeping lookups.
            for (auto& [runIndex, run] : m_paintLookups->runs)
                if (index < run.byColumn.size())
                    run.byColumn[index].reset();
            lookup.keyed = true;
            lookup.label = info.label;
            lookup.stepNo = info.stepNo;
            lookup.phrase = std::move(phrase);
        }
        lookup.made = true;
        lookup.colCoef = columnCoefficientOf(current, info);
    }
    return &lookup;
}

// Needs open lookups, as it reads m_paintLookups unchecked. The reference stays good while other
// runs are added, since an unordered_map does not move its elements, but not once this run's entry
// is erased.
RunTemplateManager::RunLookup& RunTemplateManager::paintedRun(std::int32_t runIndex, const KvRun& run) {
    std::unordered_map<std::int32_t, RunLookup>& runs = m_paintLookups->runs;
    auto found = runs.find(runIndex);
    // The entry holds positions in the run's coefficient list, so one made for another state of
    // the run is thrown away, not patched.
    if (found != runs.end() && !found->second.madeIn.holdsFor(run)) {
        runs.erase(found);
        found = runs.end();
    }
    if (found == runs.end()) {
        RunLookup made;
        made.madeIn = KeptRun::Of(run);
        made.byColumn.resize(m_paintLookups->columns.size());
        found = runs.emplace(runIndex, std::move(made)).first;
    }
    RunLookup& lookup = found->second;
    // Marks the run as drawn; paintFinished drops the entries without this mark.
    lookup.painted = true;
    // Made here and not on first use, because drawCell reads byName through cell.lookup without a
    // check. paintFinished takes it away, so a kept entry gets a new one at this point.
    if (!lookup.byName)
        lookup.byName.emplace(run);
    return lookup;
}

KvCoefficientPtr RunTemplateManager::columnCoefficientOf(KvTest& test, const DataViewColInfo& info) {
    KvTestStep* const dataStep = test.findDataStep();
    if (!dataStep)
        return {};
    // KvRun::coefficientNameMatches with the column's side worked out once; a built-in column also takes
    // the coefficient of its id, whatever language its label was written in.
    const ColumnNameMatch named(info.label);
    const bool builtIn = KvRun::isBuiltInColumnId(info.label);
    const auto matches = [&named, &info, builtIn](const KvCoefficientPtr& coefficient) {
        return coefficient && ((builtIn && coefficient->getCoefficientId().text() == info.label) ||
                               named.matches(*coefficient));
    };
    // The data step's results come first, whatever step the column names, so a result wins over an
    // input or output with the same label.
    if (const KvTestStep::CoefficientList* const results = dataStep->dataCoefficients())
        for (const KvCoefficientPtr& coefficient : *results)
            if (matches(coefficient))
                return coefficient;
    const std::vector<KvTestStepPtr>& steps = test.steps();
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const KvTestStep* const step = steps[index].get();
        // A negative stepNo lets through every step but the data step. A stepNo of 2 lets through
        // steps[2] alone, and nothing if that is the data step.
        if (step == dataStep || (info.stepNo >= 0 && static_cast<std::int32_t>(index) != info.stepNo))
            continue;
        for (const KvTestStep::CoefficientList* list :
             {&step->inputCoefficients(), &step->outputCoefficients()})
            for (const KvCoefficientPtr& coefficient : *list)
                if (matches(coefficient))
                    return coefficient;
    }
    return {};
}

// The pointer leads either into m_drawnCell or to the caller's scratch, so it must not outlive
// them. A drawn cell that was not found is answered with null straight away, without a second
// search.
const RunTemplateManager::Cell* RunTemplateManager::cellAt(int column, int runIndex, Cell& scratch) {
    if (m_drawnCell && m_drawnCell->column == column && m_drawnCell->runIndex == runIndex)
        return m_drawnCell->found ? &m_drawnCell->cell : nullptr;
    return cellOf(column, runIndex, scratch) ? &scratch : nullptr;
}

// True says only that the column and the run exist; runCoef and colCoef may each still be null.
// cell.lookup is filled only when lookups are open.
bool RunTemplateManager::cellOf(int column, int runIndex, Cell& cell) {
    KvTest* const current = test();
    cell.info = columnInfo(column);
    if (!current || !cell.info || runIndex < 0)
        return false;
    cell.run = current->getRun(runIndex);
    if (!cell.run)
        return false;
    const std::wstring& label = cell.info->label;
    if (const ColumnLookup* const painted = paintedColumn(column, *cell.info)) {
        const KvRun& run = *cell.run;
        cell.lookup = &paintedRun(runIndex, run);
        std::optional<std::int32_t>& shown = cell.lookup->byColumn[static_cast<std::size_t>(column)];
        // An unset entry means not yet searched, a negative one searched and absent. Keeping the
        // misses too spares a new search for each cell that has no value.
        if (!shown) {
            // The index by label is built at the first column that needs it, so a run whose
            // positions were all kept from the paint before does without it.
            if (!cell.lookup->byLabel)
                cell.lookup->byLabel.emplace(run);
            shown = cell.lookup->byLabel->indexOf(label, painted->phrase);
        }
        if (*shown >= 0)
            cell.runCoef = run.coefficients()[static_cast<std::size_t>(*shown)];
        cell.colCoef = painted->colCoef;
        return true;
    }
    // Without lookups the same two coefficients are found directly, so a cell has the same content
    // whether it is asked for in a paint or outside one.
    cell.runCoef = cell.run->findColumnCoefficient(label, ColumnPhrase(label));
    cell.colCoef = columnCoefficientOf(*current, *cell.info);
    return true;
}

// Switches a batch between collapsed and expanded, with the given run as its summary row. False
// means that nothing was switched, and cellClicked then treats the click as an ordinary one.
bool RunTemplateManager::collapseBatch(const KvRunPtr& run) {
    if (!gKvTestPtr || !run)
        return false;
    // BatchTextOf may add a batch coefficient to a run, and the lookups hold positions in the
    // runs' coefficient lists, so both sets go before the runs are touched.
    m_paintLookups.reset();
    m_keptLookups.reset();
    KvTest& current = *gKvTestPtr;
    const std::wstring batch = BatchTextOf(*run);
    run->collapsedAverage().clear();
    run->collapsedText().clear();
    run->collapsedIsText().clear();
    const std::vector<KvRunPtr>& runs = current.runs();
    // The members are gathered from the whole run list by batch text, wherever they stand in it,
    // and the given run is among them.
    const auto members = [&runs, &batch] {
        std::vector<KvRunPtr> found;
        for (const KvRunPtr& each : runs)
            if (each && BatchTextOf(*each) == batch)
                found.push_back(each);
        return found;
    }();
    if (run->collapsed() == kSummaryRow) {
        for (const KvRunPtr& member : members) {
            member->setCollapsed(0);
            member->clearSelection();
            member->setTransientFlag(true);
        }
        run->setCollapsed(0);
        run->collapsedRunRange().clear();
    } else {
        // One entry per result coefficient of the summary run, by label; a member lacking the entry's
        // coefficient adds nothing, and the average is over the members that gave a value.
        const std::vector<KvCoefficientPtr>& entries = std::as_const(*run).coefficients();
        const std::size_t entryCount = entries.size();
        std::vector<double> sums(entryCount, 0.0);
        std::vector<std::int32_t> counts(entryCount, 0);
        std::vector<bool> textSeen(entryCount, false);
        run->collapsedAverage().assign(entryCount, 0.0);
        run->collapsedText().assign(entryCount, kNoTextYet);
        run->collapsedIsText().assign(entryCount, false);
        run->collapsedRunRange().clear();
        // Start values beyond the run numbers expected, so that the first member replaces both.
        std::int32_t smallest = 1000000;
        std::int32_t largest = -1000000;
        // The members are numbered upwards from this state in list order. The summary run gets a
        // number as well, which kSummaryRow overwrites after the loop.
        std::int32_t state = KvRun::kFirstCollapsingState;
        for (const KvRunPtr& member : members) {
            member->setCollapsed(state++);
            member->clearSelection();
            member->setTransientFlag(true);
            for (std::size_t k = 0; k < entryCount; ++k) {
                const KvCoefficientPtr value = member->findCoefficientByLabel(entries[k]->label());
                if (!value)
                    continue;
                // Kind 0 is collected as text and anything else as a number. Unset numbers are
                // left out of both sum and count, so members with 2, 4 and an unset value average
                // 6 / 2 = 3.
                if (KindOf(*value) == 0) {
                    run->collapsedIsText()[k] = true;
                    const std::wstring text = ValueText(*value);
                    // The first text is told by its flag and not by the placeholder, so even an
                    // empty text replaces the dashes. After that one differing text is enough:
                    // "a", "a", "b" ends as "***".
                    if (!textSeen[k])
                        run->collapsedText()[k] = text;
                    else if (run->collapsedText()[k] != text)
                        run->collapsedText()[k] = kMixedTexts;
                    textSeen[k] = true;
                } else if (!IsUnsetValueText(ValueText(*value))) {
                    sums[k] += value->valueHolder()->toDouble();
                    ++counts[k];
                }
            }
            smallest = std::min(smallest, member->getRunNo());
            largest = std::max(largest, member->getRunNo());
        }
        // A batch of one has nothing to collapse. The loop has already given the run a collapsing
        // state, so it is set back to 0 before leaving.
        if (members.size() <= 1) {
            run->setCollapsed(0);
            return false;
        }
        run->setCollapsed(kSummaryRow);
        // An entry for which no member gave a number gets 0.0, which also keeps the division from
        // a count of zero.
        for (std::size_t k = 0; k < entryCount; ++k)
            run->collapsedAverage()[k] = counts[k] > 0 ? sums[k] / counts[k] : 0.0;
        // Only the two ends are shown: runs 3, 7 and 5 give "3 .. 7", whether or not 4 and 6
        // belong to the batch.
        run->collapsedRunRange() = std::to_wstring(smallest) + L" .. " + std::to_wstring(largest);
    }
    markChanged();
    Coordinator::instance().refreshDesktopParts(0);
    current.rebuildShownRuns();
    return true;
}

// Direction -1 sorts downwards, any other value upwards. The result lists run indexes, not
// positions in the input.
std::vector<std::int32_t> SortDataViewRows(std::vector<DataViewSortRow> rows, bool byText, int direction) {
    const bool descending = direction == -1;
    std::stable_sort(
        rows.begin(), rows.end(), [byText, descending](const DataViewSortRow& a, const DataViewSortRow& b) {
            // Descending swaps the operands and does not negate the result, as a negated
            // comparison would call equal rows less than each other, which the sort forbids. Equal
            // rows thus keep their order: 5, 2, 5 on runs 0, 1, 2 gives 0, 2, 1.
            if (byText)
                return descending ? LessWithoutCase(b.text, a.text) : LessWithoutCase(a.text, b.text);
            return descending ? b.number < a.number : a.number < b.number;
        });
    std::vector<std::int32_t> order;
    order.reserve(rows.size());
    for (const DataViewSortRow& row : rows)
        order.push_back(row.runIndex);
    return order;
}

void RunTemplateManager::sortRows() {
    // Both lists are emptied even when no sorting follows, so no run index of an earlier order or
    // test stays behind.
    m_rowOrder.clear();
    m_unsortedRows.clear();
    if (!gKvTestPtr || m_sortColumn == -1)
        return;
    KvTest& current = *gKvTestPtr;
    const std::vector<DataViewColInfo>& columns = current.dataViewColInfos();
    const std::wstring label = m_sortColumn >= 0 && m_sortColumn < static_cast<std::int32_t>(columns.size())
                                   ? columns[static_cast<std::size_t>(m_sortColumn)].label
                                   : std::wstring();
    std::wstring phrase = ColumnPhrase(label);
    // The sort column's coefficient in each run is kept from one sort to the next; its value is read anew.
    if (m_sortKeys.label != label || m_sortKeys.phrase != phrase ||
        m_sortKeys.namingStamp != KvCoefficient::namingStamp()) {
        m_sortKeys.label = label;
        m_sortKeys.phrase = std::move(phrase);
        m_sortKeys.namingStamp = KvCoefficient::namingStamp();
        m_sortKeys.byRunIndex.clear();
    }
    const std::vector<KvRunPtr>& runs = current.runs();
    // There is one slot per run of the test, shown or not, reached by run index. Whether a slot
    // still fits its run is settled further down by holdsFor.
    if (m_sortKeys.byRunIndex.size() != runs.size())
        m_sortKeys.byRunIndex.resize(runs.size());
    std::vector<DataViewSortRow> rows;
    // The coefficient of each sorted row; its text keys the row only when the sort is by text.
    std::vector<const KvCoefficient*> keyed;
    bool byText = false;
    const std::int32_t shown = current.shownRunCount();
    rows.reserve(static_cast<std::size_t>(std::max(shown, 0)));
    keyed.reserve(rows.capacity());
    for (std::int32_t row = 0; row < shown; ++row) {
        const std::int32_t index = current.shownRunIndex(row);
        const KvRun* const run = index >= 0 && static_cast<std::size_t>(index) < runs.size()
                                     ? runs[static_cast<std::size_t>(index)].get()
                                     : nullptr;
        // A run takes part only while the sort column is below its count of results.
        if (!run || m_sortColumn >= static_cast<std::int32_t>(run->coefficients().size())) {
            // Runs without a sort key are not lost: rowItem puts them after the sorted ones, in
            // shown order.
            m_unsortedRows.push_back(index);
            continue;
        }
        // The first column sorts by the run's place in the test, so no coefficient is needed.
        if (m_sortColumn == 0) {
            rows.push_back({index, static_cast<double>(index), {}});
            keyed.push_back(nullptr);
            continue;
        }
        SortKey& key = m_sortKeys.byRunIndex[static_cast<std::size_t>(index)];
        if (!key.madeIn.holdsFor(*run)) {
            key.madeIn = KeptRun::Of(*run);
            key.index = run->columnCoefficientIndex(m_sortKeys.label, m_sortKeys.phrase);
            const std::wstring* const id =
                key.index >= 0
                    ? &run->coefficients()[static_cast<std::size_t>(key.index)]->getCoefficientId().text()
                    : nullptr;
            // The user name and the comment are compared as text; other coefficients go by their
            // number.
            key.byText = id && (*id == L"CoefUserName" || *id == L"CoefComment");
        }
        if (key.index < 0) {
            m_unsortedRows.push_back(index);
            continue;
        }
        const KvCoefficient& coefficient = *run->coefficients()[static_cast<std::size_t>(key.index)];
        // One text key turns the whole sort to text, because the comparison uses the same kind of
        // key for all rows.
        byText = byText || key.byText;
        rows.push_back({index, coefficient.valueHolder()->toDouble(), {}});
        keyed.push_back(&coefficient);
    }
    // Only after the last row is it known whether texts are needed, so they are filled in
    // afterwards and a numeric sort never makes them.
    if (byText)
        for (std::size_t row = 0; row < rows.size(); ++row)
            rows[row].text = keyed[row] ? ValueText(*keyed[row]) : std::to_wstring(rows[row].runIndex);
    m_rowOrder = SortDataViewRows(std::move(rows), byText, m_sortDirection);
}

void RunTemplateManager::resetSelection(const ZendalDataGuid&) {
    if (!gKvTestPtr)
        return;
    gKvTestPtr->rebuildShownRuns();
    // All runs of the test lose their selection, including those that are not shown at present.
    for (const KvRunPtr& run : gKvTestPtr->runs())
        run->clearSelection();
}

// ---- List view: rows and columns

void RunTemplateManager::rebuildRows() {
    // The lookups are closed first, so whatever the base class asks while it rebuilds is searched
    // directly and not answered from the paint before.
    m_paintLookups.reset();
    RunSelectionListView::rebuildRows();
    // The exchange empties m_keptLookups, so a kept set serves one paint at most and is dropped
    // when it does not fit.
    std::optional<PaintLookups> kept = std::exchange(m_keptLookups, std::nullopt);
    if (!gKvTestPtr)
        return;
    // Positions and names can be carried over only within the same test and under the same naming
    // stamp.
    if (kept && kept->test == gKvTestPtr.get() && kept->namingStamp == KvCoefficient::namingStamp()) {
        for (ColumnLookup& column : kept->columns) {
            // The column's coefficient is let go and searched again in this paint, while label,
            // step and phrase stay for comparison in paintedColumn.
            column.made = false;
            column.colCoef.reset();
        }
        // The marks start afresh, so a run scrolled out of sight leaves the lookups at the end of
        // this paint.
        for (auto& [runIndex, run] : kept->runs)
            run.painted = false;
        m_paintLookups = std::move(kept);
        return;
    }
    m_paintLookups.emplace();
    m_paintLookups->test = gKvTestPtr.get();
    // The column list is left empty here; paintedColumn notices the differing count and sizes it
    // at the first question.
    m_paintLookups->namingStamp = KvCoefficient::namingStamp();
}

void RunTemplateManager::paintFinished() {
    if (m_paintLookups) {
        // Only the runs this paint drew are kept, without the indexes that read their lists.
        std::erase_if(m_paintLookups->runs, [](const auto& entry) { return !entry.second.painted; });
        // The positions by column stay. paintedRun makes byName anew, and cellOf makes byLabel
        // again if some position is missing.
        for (auto& [runIndex, run] : m_paintLookups->runs) {
            run.byLabel.reset();
            run.byName.reset();
        }
        m_keptLookups = std::move(m_paintLookups);
    }
    // Needed even after the move: an optional that was moved from still holds a value, and
    // paintedColumn would take it for a paint under way.
    m_paintLookups.reset();
    RunManager::AdvanceCollapsingBatches();
}

void RunTemplateManager::printPages(Printing& job, bool selectedOnly, bool withGraph, bool withData,
                                    bool withStatistics, const std::wstring& batch) {
    // The lookups end with the printing, also by an exception.
    struct Lookups {
        std::optional<PaintLookups>& made;
        ~Lookups() { made.reset(); }
    };
    m_paintLookups.reset();
    if (gKvTestPtr)
        m_paintLookups.emplace().test = gKvTestPtr.get();
    const Lookups scope{m_paintLookups};
    RunSelectionListView::printPages(job, selectedOnly, withGraph, withData, withStatistics, batch);
}

int RunTemplateManager::printRows(Printing& job, ListPrintLayout& layout, bool selectedOnly, const Page& page,
                                  int cursor) {
    // The finds for runs are dropped at each call, so they do not pile up over a long printout.
    // Those for columns stay, as the columns are the same throughout.
    if (m_paintLookups)
        m_paintLookups->runs.clear();
    return RunSelectionListView::printRows(job, layout, selectedOnly, page, cursor);
}

void RunTemplateManager::buildRows() {
    if (!gKvTestPtr)
        return;
    // The default columns must exist before sorting, since sortRows takes the sort column's label
    // from this list.
    if (gKvTestPtr->dataViewColInfos().empty())
        gKvTestPtr->buildDefaultDataViewColumns();
    sortRows();
}

std::wstring RunTemplateManager::columnStatisticsLabel(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    // A tolerance column gives an empty label, the same answer as a column that does not exist.
    return info && info->type != kTypeTolerance ? info->label : std::wstring();
}

int RunTemplateManager::cellLineCount(int column, int) {
    const DataViewColInfo* const info = columnInfo(column);
    // The two lines of a tolerance cell are the parts 0 and 1 that drawCell asks cellText for.
    return info && info->type == kTypeTolerance ? 2 : 1;
}

int RunTemplateManager::rowCount() {
    KvTest* const current = test();
    return current ? current->shownRunCount() : 0;
}

int RunTemplateManager::columnCount() {
    KvTest* const current = test();
    return current ? static_cast<int>(current->dataViewColInfos().size()) : 0;
}

int RunTemplateManager::columnWidth(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    if (!info)
        return kDefaultWidth;
    const std::vector<DataViewColInfo>& snapshot = MoveSnapshot();
    // During a move the widths belong to the places and not to the columns. With widths 10 and 30,
    // swapping the first two columns still shows 10 and 30, so the borders do not jump under the
    // pointer.
    if (m_movingColumn && column < static_cast<int>(snapshot.size()))
        return ScaledColumnWidth(snapshot[static_cast<std::size_t>(column)].colWidth);
    return ScaledColumnWidth(info->colWidth);
}

// Takes a row as displayed and turns it into a run index; cellTextOfRun takes the run index itself
// and does not depend on the sort.
std::wstring RunTemplateManager::cellText(int column, int row, int part) {
    if (!test())
        return {};
    return cellTextOf(column, rowItem(row), part);
}

std::wstring RunTemplateManager::cellTextOfRun(int column, int runIndex, int part) {
    return cellTextOf(column, runIndex, part);
}

// Asking for a text is not free of effects: a missing result marks the run as needing results. The
// cases below run from the least known cell to the complete one, and their order matters.
std::wstring RunTemplateManager::cellTextOf(int column, int runIndex, int part) {
    Cell scratch;
    const Cell* const found = cellAt(column, runIndex, scratch);
    if (!found || std::as_const(*found->run).coefficients().empty())
        return {};
    const Cell& cell = *found;
    KvRun& run = *cell.run;
    const DataViewColInfo& info = *cell.info;
    const bool summary = run.collapsed() == kSummaryRow;
    const auto undefined = [] { return KvCoefficient::isFailOnUndefined() ? kUndefinedText : L""; };
    // A summary row's common text or average in a column that shows them; none when the row has no entry.
    const auto summaryText = [&](const KvCoefficient& formatter, std::wstring& text) {
        if (!summary || !info.hasUnitsDisplay)
            return false;
        // A text common to the batch goes before the average. The average is formatted by the
        // coefficient handed in, so it looks like the single values of its column.
        if (run.collapsedText(info.label, text))
            return true;
        double average = 0.0;
        if (!run.collapsedAverage(info.label, average))
            return false;
        text = Formatted(ZendalDataDecimal8(average).toWideString(), formatter);
        return true;
    };
    std::wstring text;
    // No step of the test defines this column, so the run's own coefficient supplies both the
    // value and its format.
    if (!cell.colCoef) {
        if (!cell.runCoef || !HasValue(*cell.runCoef))
            return undefined();
        if (summaryText(*cell.runCoef, text))
            return text;
        return Formatted(ValueText(*cell.runCoef), *cell.runCoef);
    }
    const KvCoefficient& colCoef = *cell.colCoef;
    if (!cell.runCoef) {
        // Such a column can show what the step holds. For other types the value is still to come:
        // the run is flagged, and cellTextColour takes that flag into account.
        if (info.type == kTypeOther)
            return Formatted(IsChoice(colCoef) ? PhraseTextOf(ValueText(colCoef)) : ValueText(colCoef),
                             colCoef);
        run.setNeedsResults(true);
        return kPendingText;
    }
    const KvCoefficient& runCoef = *cell.runCoef;
    if (info.type == kTypeTolerance) {
        if (run.error())
            return {};
        // The part picks one of the two limits, which is shown in the column's format; a limit
        // that is absent leaves its line blank.
        const CoefficientFieldPtr limit = runCoef.getTolerance(part);
        return limit ? Formatted(limit->toWideString(), colCoef) : std::wstring();
    }
    // Specimen dimensions skip this branch and are treated as values, with the test for undefined
    // values and the summary's average.
    if (info.type == kTypeOther && !colCoef.isSpecimenDimension()) {
        const bool runNumber = IsBuiltIn(info.label, L"CoefRunNo");
        if (runNumber && summary)
            return run.collapsedRunRange();
        if (summary && IsBuiltIn(info.label, L"CoefComment"))
            return kPendingText;
        if (IsChoice(colCoef))
            return Formatted(PhraseTextOf(ValueText(runCoef)), colCoef);
        if (runNumber) {
            const std::wstring number = Formatted(ValueText(runCoef), colCoef);
            // A negative run number gets a T in front of its formatted text.
            return runCoef.valueHolder()->toInt() < 0 ? L"T" + number : number;
        }
        // Without a step the run's own value is shown. With one, the step's value appears, the
        // same in each run's row.
        if (info.stepNo < 0)
            return Formatted(ValueText(runCoef), colCoef);
        return Formatted(ValueText(colCoef), colCoef);
    }
    // The value's text is made once for the test and the formatting.
    const std::wstring value = ValueText(runCoef);
    // Text may look unset and still be meant, so only kinds other than 0 count as undefined here.
    if (KindOf(runCoef) != 0 && IsUnsetValueText(value))
        return undefined();
    if (summaryText(colCoef, text))
        return text;
    return Formatted(value, colCoef);
}

SmartCountedPtr<ZendalEditing> RunTemplateManager::cellEditor(int, int) {
    // There is one editor for the whole view, whatever cell is asked about; it is null while
    // nothing is edited.
    return m_cellEditor;
}

void RunTemplateManager::editBoxRemoved() {
    if (!m_cellEditor)
        return;
    // The editor goes whatever the store does.
    const SmartCountedPtr<ZendalEditing> editor = std::move(m_cellEditor);
    m_cellEditor = {};
    Cell cell;
    // The cell is found again from the column and row noted in cellClicked. If either no longer
    // leads to a run with results, the typed text is dropped.
    if (!cellOf(m_editColumn, rowItem(m_editRow), cell) || std::as_const(*cell.run).coefficients().empty())
        return;
    cell.runCoef->setValueText(editor->text());
    WriteRunCoefficientFile(cell.run);
}

void RunTemplateManager::endCellEdit() {
    ZendalLayoutListWindow::closeEditBoxesOf(*this);
}

int RunTemplateManager::isRowSelected(int row) {
    KvTest* const current = test();
    const KvRunPtr run = current ? current->getRun(rowItem(row)) : KvRunPtr();
    // Any form of selection counts here, while cellCheckState below asks for isSelected() alone.
    return run && run->isAnySelected() ? 1 : 0;
}

int RunTemplateManager::cellCheckState(int, int row) {
    KvTest* const current = test();
    const KvRunPtr run = current ? current->getRun(rowItem(row)) : KvRunPtr();
    return run && run->isSelected() ? 1 : 0;
}

void RunTemplateManager::cellClicked(int column, int row, int newState) {
    KvTest* const current = test();
    if (!current)
        return;
    const KvRunPtr run = current->getRun(rowItem(row));
    if (!run)
        return;
    const DataViewColInfo* const info = columnInfo(column);
    const std::int32_t special = info ? info->specialCheckFunctionNo : 0;
    // A click that collapses or expands a batch ends here and does not reach the run list. A batch
    // of a single run goes on as a normal click.
    if (special == 1 && collapseBatch(run))
        return;
    // No second editor opens while one is active, and a summary row has no cell of its own to
    // edit. In a locked test only the last row can be edited, unless the settings allow more.
    if (special == 2 && !m_cellEditor && run->collapsed() != kSummaryRow &&
        (!current->isLocked() || row == rowCount() - 1 ||
         TestsSettingsManager::instance().allowLockedTestsEdited())) {
        m_cellEditor = SmartCountedPtr<ZendalEditing>(new ZendalEditingGeneral(ZendalDataGuid(L"DVCellId")));
        m_cellEditor->setText(cellText(column, row, 0));
        m_cellEditor->setMaxLength(kCommentMaxLength);
        m_editColumn = column;
        m_editRow = row;
    }
    // The run list counts rows in shown order: the clicked run's place there, whatever the sort.
    const std::vector<KvRunPtr>& shown = current->shownRuns();
    // The place is searched by run, because the row is of no use once sorted: a click on row 0
    // that shows the third of the shown runs is passed on as 2.
    const auto place = std::find(shown.begin(), shown.end(), run);
    if (place != shown.end())
        RunManager::instance().cellClicked(column, static_cast<int>(place - shown.begin()), newState);
}

// The index is that of a run in the test, not a displayed row, so neither the sort nor collapsing
// matters here.
bool RunTemplateManager::rowQualifies(int index, bool allowed, bool onlySelected) {
    KvTest* const current = test();
    if (!allowed || !current || index < 0 || index >= static_cast<int>(current->runs().size()))
        return false;
    const KvRunPtr run = current->getRun(index);
    return run && (!onlySelected || run->isAnySelected());
}

int RunTemplateManager::rowItem(int row) {
    KvTest* const current = test();
    if (!current)
        return 0;
    // The sorted runs come first and the ones without a key after them. With three sorted and two
    // unsorted runs, row 4 is the second unsorted one. A row beyond both falls back to the shown
    // order.
    if (isSorted() && row >= 0) {
        const auto sorted = static_cast<std::size_t>(row);
        if (sorted < m_rowOrder.size())
            return m_rowOrder[sorted];
        if (sorted - m_rowOrder.size() < m_unsortedRows.size())
            return m_unsortedRows[sorted - m_rowOrder.size()];
    }
    return current->shownRunIndex(row);
}

// ---- List view: moving, units, the chooser, definitions

bool RunTemplateManager::columnMovable(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    return info && info->canBeMoved && SilentEditCheck();
}

// Returns the place where the column now stands, which is the old one when nothing moved. A caller
// that goes on dragging has to pass that value as the next from.
int RunTemplateManager::moveColumn(int from, int to) {
    KvTest* const current = test();
    if (!current)
        return from;
    std::vector<DataViewColInfo>& columns = current->dataViewColInfos();
    std::vector<DataViewColInfo>& snapshot = MoveSnapshot();
    // The snapshot is taken before the first swap and kept for the rest of the move, so it holds
    // the original order.
    if (!m_movingColumn)
        snapshot = columns;
    const int count = static_cast<int>(snapshot.size());
    if (count == 0)
        return from;
    from = std::clamp(from, 0, count - 1);
    if (to < 0)
        return from;
    // A fixed column cannot be a target, so the target slides right to the next movable place:
    // with a fixed first column, 0 becomes 1. When none is left the check below refuses the move.
    while (to < count && !snapshot[static_cast<std::size_t>(to)].canBeMoved)
        ++to;
    if (to >= static_cast<int>(columns.size()) || from >= static_cast<int>(columns.size()))
        return from;
    m_movingColumn = true;
    // The two columns trade places; the ones between them are not shifted.
    std::swap(columns[static_cast<std::size_t>(from)], columns[static_cast<std::size_t>(to)]);
    m_moveTarget = to;
    return to;
}

bool RunTemplateManager::matchesDefinition(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    return info && gKvTestPtr->findDataStep() && EditedCoefficientNames(info->label);
}

bool EditedCoefficientNames(const std::wstring& label) {
    // Without an edited coefficient (most paints) the view is not asked.
    if (!gEditedCoefficient || Coordinator::instance().view().text() != L"Zodi-CoefDefinition")
        return false;
    const KvCoefficient& edited = *gEditedCoefficient;
    const std::int32_t tools = edited.toolCoefficientCount();
    // A coefficient without tool coefficients is matched by its own label. With them only their
    // labels count, and several columns may match at once.
    if (tools == 0)
        return edited.label() == label;
    for (std::int32_t index = 0; index < tools; ++index) {
        const KvCoefficientPtr tool = edited.toolCoefficientAt(index);
        if (tool && tool->label() == label)
            return true;
    }
    return false;
}

bool RunTemplateManager::columnResizable(int) {
    KvTest* const current = test();
    return current && SilentEditCheck();
}

bool RunTemplateManager::columnUnitsSwitchable(int column) {
    KvTest* const current = test();
    // The first column is ruled out whatever it holds, and a locked test keeps its units.
    if (!current || column <= 0 || current->isLocked())
        return false;
    const KvCoefficientPtr coefficient = columnCoefficient(column);
    if (!coefficient)
        return false;
    static constexpr std::array<std::int32_t, 8> kSwitchable{1, 2, 12, 21, 22, 23, 33, 34};
    return std::find(kSwitchable.begin(), kSwitchable.end(), KindOf(*coefficient)) != kSwitchable.end();
}

void RunTemplateManager::switchColumnUnits(int column) {
    const KvCoefficientPtr coefficient = columnCoefficient(column);
    if (!coefficient)
        return;
    std::wstring units = coefficient->getDesiredUnits();
    // No unit was chosen yet, so the cycle starts from the one the current notation uses for this
    // kind. For a kind without a flag the text stays empty and matches no cycle.
    if (units.empty()) {
        const std::int32_t kind = KindOf(*coefficient);
        const wchar_t* flag = nullptr;
        if (IsLoadUnitKind(kind))
            flag = L"LoadFlag";
        else if (kind == 2 || kind == 12 || kind == 33)
            flag = L"DistanceFlag";
        else if (kind == 4)
            flag = L"StressFlag";
        else if (kind == 5)
            flag = L"StrainFlag";
        if (flag)
            units = DisplayFormatManager::instance().currentNotation()->fieldText(ZendalDataGuid(flag));
    }
    static const std::vector<std::vector<std::wstring>> kCycles = {
        {L"Distmm", L"Distin"},
        {L"LoadN", L"LoadLBF", L"LoadKGF", L"LoadGF", L"LoadOZF"},
    };
    for (const std::vector<std::wstring>& cycle : kCycles) {
        const auto at = std::find(cycle.begin(), cycle.end(), units);
        if (at != cycle.end()) {
            // The last unit leads back to the first: LoadN becomes LoadLBF, and LoadOZF becomes
            // LoadN.
            units = std::next(at) == cycle.end() ? cycle.front() : *std::next(at);
            break;
        }
    }
    // The unit is set on the column's coefficient, which both headerCaption and Formatted read, so
    // header and values change together. A unit found in neither cycle is written back unchanged.
    coefficient->setDesiredUnits(units);
}

bool RunTemplateManager::trailingActionOffered() {
    KvTest* const current = test();
    // The action is offered even without a test; with one, the user must be allowed to edit it.
    return !current || SilentEditCheck();
}

void RunTemplateManager::trailingActionRequested() {
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"ShowAvailableDataViewColumns"), 300, {}, {}, {},
                                           {}, {});
}

bool RunTemplateManager::columnSelectable(int column) {
    KvTest* const current = test();
    const DataViewColInfo* const info = columnInfo(column);
    // The check is made with true here, unlike in SilentEditCheck, which asks without posting
    // anything.
    if (!current || !info || !CheckTestEditAllowed(gKvTestPtr, true))
        return false;
    if (RunViewsAccess::current().countSelectedRuns() == 0)
        return false;
    const KvDataStep* const dataStep = DataStepOf(*current);
    if (!dataStep)
        return false;
    // A result defined in the data step is enough by itself; the selected run is looked at only
    // when there is none.
    if (dataStep->findResultByLabel(info->label))
        return true;
    // A result of the selected run that a graph tool computes.
    const KvRunPtr selected = RunManager::instance().selectedRun();
    const KvCoefficientPtr held =
        selected ? selected->findCoefficientByLabel(info->label) : KvCoefficientPtr();
    return held && !held->getGroupId().empty();
}

void RunTemplateManager::selectColumn(int column) {
    KvTest* const current = test();
    const DataViewColInfo* const info = columnInfo(column);
    if (!current || !info)
        return;
    const KvDataStep* const dataStep = DataStepOf(*current);
    const KvCoefficientPtr defined = dataStep ? dataStep->findResultByLabel(info->label) : KvCoefficientPtr();
    const KvRunPtr selected = RunManager::instance().selectedRun();
    const KvCoefficientPtr held =
        selected ? selected->findCoefficientByLabel(info->label) : KvCoefficientPtr();
    const bool ofTool = held && !held->getGroupId().empty();
    if (!defined && !ofTool)
        return;
    TarvishProduct& product = TarvishProduct::instance();
    // While a test is being edited, a click on a column hands its label over as the chosen
    // coefficient and does not open a definition.
    if (IsTestEditingActive()) {
        product.postMessage(ZendalDataGuid(L"UseCoefChoiceForSomething"), 300, info->label, {}, {}, {}, {});
        return;
    }
    // Only a result of the data step has a definition to open; for one that comes from a graph
    // tool alone nothing is posted.
    if (defined)
        product.postMessage(ZendalDataGuid(L"SwitchToCoefficientDefinitionView"), 300,
                            defined->getGroupTypeId(), defined->getGroupId(), info->label, L"1", {});
}

// ---- List view: drawing

bool RunTemplateManager::cellCentred(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    return info && info->alignment == 0;
}

bool RunTemplateManager::cellRightAligned(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    return info && info->alignment == 1;
}

bool RunTemplateManager::headerTwoStyles(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    return info && info->type == kTypeValue;
}

std::wstring RunTemplateManager::headerCaption(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    if (!info || !info->hasUnitsDisplay)
        return {};
    const KvCoefficientPtr coefficient = columnCoefficient(column);
    if (!coefficient)
        return {};
    // A unit chosen for the column goes before the usual label of its kind.
    const std::wstring units = coefficient->getDesiredUnits();
    return units.empty() ? UnitLabelForKind(KindOf(*coefficient)) : PhraseTextOf(units);
}

int RunTemplateManager::drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row,
                                 int left, int top, int right, int bottom, Style style, double scale) {
    KvTest* const current = test();
    if (!current)
        return 0;
    const int x1 = left + pixelOffset;
    const int x2 = right + pixelOffset;
    // Each way out below restores the clip. A new early return must do so too, or the cells drawn
    // afterwards would stay cut to this one.
    dc->saveClip();
    dc->clipToRect(x1 + 1, top + 1, x2 - 1, bottom - 1);
    // The cell is looked up once for the whole drawing, whatever ends it.
    struct DrawnCellScope {
        std::optional<DrawnCell>& drawn;
        ~DrawnCellScope() { drawn.reset(); }
    };
    m_drawnCell.reset();
    DrawnCell drawn;
    drawn.column = column;
    drawn.runIndex = rowItem(row);
    // The outcome is stored as well, so a cell that does not exist is not searched again by the
    // questions that follow.
    drawn.found = cellOf(column, drawn.runIndex, drawn.cell);
    m_drawnCell = std::move(drawn);
    const DrawnCellScope scope{m_drawnCell};
    // Asked only after m_drawnCell is set, so that columnCoefficient answers from it.
    const int kind = cellFieldKind(column, row);
    const Cell& cell = m_drawnCell->cell;
    if (!m_drawnCell->found || std::as_const(*cell.run).coefficients().empty()) {
        ZendalListView::drawCell(dc, columnCount, column, pixelOffset, row, left, top, right, bottom, style,
                                 scale);
        dc->restoreClip();
        return 0;
    }
    KvRun& run = *cell.run;
    const bool summary = run.collapsed() == kSummaryRow;
    const NimbralOSColor colour = [this, column, row] {
        const ListViewColour text = cellTextColour(column, row);
        return NimbralOSColor{text.m_red, text.m_green, text.m_blue, 0, false};
    }();
    // The two grey lines cross at (x1 + 5, top + 5) and form a plus sign in the corner, the mark
    // of a collapsed batch.
    if (summary && column == 0) {
        constexpr NimbralOSColor kGrey{128, 128, 128, 0, false};
        dc->drawLine(x1 + 5, top + 1, x1 + 5, top + 10, kGrey);
        dc->drawLine(x1, top + 5, x1 + 10, top + 5, kGrey);
    }
    if (cellLineCount(column, row) == 2) {
        const Style small =
            OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", style->fontSize() - 8, 0);
        // Each limit gets half of the height: a cell from 100 to 140 is split into 100 to 120 and
        // 120 to 140. The smaller type makes both fit.
        const int middle = (top + bottom) / 2;
        const std::array<std::pair<int, int>, 2> halves{std::pair{top, middle}, std::pair{middle, bottom}};
        for (int part = 0; part < 2; ++part) {
            const std::wstring text = cellText(column, row, part);
            const auto [upper, lower] = halves[static_cast<std::size_t>(part)];
            if (kind == 1)
                dc->drawSignedText(x1, upper, x2, lower, colour, text, small, kind,
                                   !cellRightAligned(column));
            else
                dc->drawTextCentred(x1, upper, x2, lower, colour, text, small);
        }
        dc->restoreClip();
        return 0;
    }
    // Text is drawn here in full; other kinds are left to the base class at the end, after the
    // tolerance bar has taken its space.
    if (kind == 0)
        drawAlignedCellText(dc, column, x1, top, x2, bottom, colour, cellText(column, row, 0), style);
    if (column == 0 && run.isAnySelected() && IsGraphsContent())
        DrawRunSwatches(dc, *current, run, x2 - static_cast<int>(8 * scale),
                        top + static_cast<int>(8 * scale), scale);
    if (kind != 0) {
        // A bar needs a value of a single run without error and both limits on the column's
        // coefficient. The run's coefficient comes from the index by name when lookups are open,
        // otherwise from a search.
        const KvCoefficientPtr ranged =
            column > 0 && !run.error() && !summary && cell.colCoef && cell.colCoef->hasBothTolerancesDefined()
                ? (cell.lookup ? cell.lookup->byName->find(cell.info->label)
                               : run.findCoefficientByName(cell.info->label))
                : KvCoefficientPtr();
        if (ranged && (!IsUnsetValueText(ValueText(*ranged)) || KvCoefficient::isFailOnUndefined())) {
            const double p = ranged->lowerGaugeFraction();
            const double q = ranged->upperGaugeFraction();
            // Two zero fractions mean that there is nothing to show, and the value then keeps the
            // full height.
            if (p != 0.0 || q != 0.0) {
                const int y = scale == 1.0 ? bottom - 9 : bottom - static_cast<int>(6 * scale);
                DrawToleranceBar(dc, x1, y, right - left - 2, 10, 0, p, q, false, scale);
                // The bottom is raised so that the base class centres the value above the bar, by
                // 12 pixels at scale 2.
                bottom -= static_cast<int>(6 * scale);
            }
        }
        ZendalListView::drawCell(dc, columnCount, column, pixelOffset, row, left, top, right, bottom, style,
                                 scale);
    }
    dc->restoreClip();
    return 0;
}

bool RunTemplateManager::isHighlighted(int column, int row) {
    // Row -1 is the header. Other rows are always painted with highlightColour, which answers
    // white where nothing stands out.
    if (row != -1)
        return true;
    return m_movingColumn ? column == m_moveTarget : matchesDefinition(column);
}

std::wstring RunTemplateManager::columnHeader(int column) {
    const DataViewColInfo* const info = columnInfo(column);
    if (!info)
        return {};
    // These four labels are ids and are shown by their phrase; any other label is displayed as it
    // is stored.
    for (const wchar_t* const id : {L"CoefRunNo", L"CoefComment", L"TolHeaderLabel", L"CoefMaterialBatch"})
        if (info->label == id)
            return PhraseTextOf(id);
    return info->label;
}

bool RunTemplateManager::columnOptionsOffered(int column) {
    KvTest* const current = test();
    const DataViewColInfo* const info = columnInfo(column);
    if (!current || !info || !SilentEditCheck())
        return false;
    // Such a column needs neither a coefficient nor a suitable kind, only permission to edit.
    if (info->alwaysSortable)
        return true;
    const KvCoefficientPtr coefficient = columnCoefficient(column);
    if (!coefficient)
        return false;
    const std::int32_t kind = KindOf(*coefficient);
    static constexpr std::array<std::int32_t, 13> kSortable{2, 3, 8, 16, 24, 28, 29, 30, 31, 32, 33, 36, 37};
    return IsLoadQuantityKind(kind) || std::find(kSortable.begin(), kSortable.end(), kind) != kSortable.end();
}

int RunTemplateManager::columnSortDirection(int column) {
    return column == m_sortColumn ? m_sortDirection : 0;
}

void RunTemplateManager::columnOptionsRequested(int column) {
    // Repeated requests on one column go from descending to ascending to unsorted, while another
    // column starts at descending.
    if (column != m_sortColumn) {
        m_sortColumn = column;
        m_sortDirection = -1;
        sortRows();
        return;
    }
    if (m_sortDirection == -1) {
        m_sortDirection = 1;
        sortRows();
    } else if (m_sortDirection == 1) {
        // Only the column and direction are reset. rowItem looks at the stored order only while
        // isSorted() holds, so it need not be emptied here.
        m_sortColumn = -1;
        m_sortDirection = 0;
    }
}

int RunTemplateManager::cellFieldKind(int column, int) {
    const KvCoefficientPtr coefficient = columnCoefficient(column);
    // A column without a coefficient gets a kind other than 0, which makes drawCell leave its text
    // to the base class.
    return coefficient ? KindOf(*coefficient) : kDefaultKind;
}

ListViewColour RunTemplateManager::highlightColour(int column, int row) {
    constexpr ListViewColour kWhite = Rgb(255, 255, 255);
    constexpr ListViewColour kMoving = Rgb(128, 255, 128);
    constexpr ListViewColour kHighlighted = Rgb(176, 196, 222);
    if (row == -1) {
        if (m_movingColumn)
            return kMoving;
        return matchesDefinition(column) ? kHighlighted : kWhite;
    }
    KvTest* const current = test();
    const KvRunPtr run = current ? current->getRun(rowItem(row)) : KvRunPtr();
    if (!run)
        return kWhite;
    // The checks go from the strongest mark to the weakest, and the first that fits decides: a
    // moving column covers a selected run, and a selected summary row looks selected.
    if (m_movingColumn && column == m_moveTarget)
        return kMoving;
    if (matchesDefinition(column))
        return kHighlighted;
    if (run->isMultiSelected())
        return Rgb(192, 192, 255);
    if (run->isSelected())
        return Rgb(166, 166, 255);
    if (run->collapsed() == kSummaryRow)
        return Rgb(208, 208, 208);
    if (run->collapsed() >= KvRun::kFirstCollapsingState)
        return Rgb(224, 224, 224);
    return kWhite;
}

ListViewColour RunTemplateManager::cellTextColour(int column, int row) {
    constexpr ListViewColour kBlack = Rgb(0, 0, 0);
    if (!test())
        return kBlack;
    Cell scratch;
    const Cell* const found = cellAt(column, rowItem(row), scratch);
    if (!found)
        return kBlack;
    const Cell& cell = *found;
    const KvRun& run = *cell.run;
    if (run.needsResults()) {
        const KvDataStep* const dataStep = DataStepOf(*gKvTestPtr);
        const KvCoefficientPtr defined = cell.runCoef && dataStep
                                             ? dataStep->findResultByLabel(cell.runCoef->label())
                                             : KvCoefficientPtr();
        // Pale grey marks a value not up to date with its definition. If the revisions agree, the
        // value counts as current even though the run waits for results, and the colours below
        // apply.
        if (!defined || defined->getRevisionNo() != cell.runCoef->getRevisionNo())
            return Rgb(224, 224, 224);
    }
    // A failed tolerance goes before a warning, so a value with both is red; a selected run gets
    // the lighter red.
    if (run.error() || (cell.runCoef && !cell.runCoef->getPassTolerances()))
        return run.isSelected() ? Rgb(255, 128, 128) : Rgb(255, 64, 64);
    if (cell.runCoef && cell.runCoef->getWarnTolerances())
        return Rgb(255, 126, 0);
    if (cell.info->type == kTypeTolerance)
        return run.isAnySelected() ? Rgb(192, 192, 192) : Rgb(128, 128, 128);
    return kBlack;
}

bool RunTemplateManager::columnsResizable() {
    KvTest* const current = test();
    return current && !current->isLocked();
}

void RunTemplateManager::setColumnWidth(int column, int width) {
    KvTest* const current = test();
    if (!current || column < 0 || column >= static_cast<int>(current->dataViewColInfos().size()))
        return;
    // The width is stored unscaled, as columnWidth applies the scale each time it reads it.
    current->dataViewColInfos()[static_cast<std::size_t>(column)].colWidth = width;
}

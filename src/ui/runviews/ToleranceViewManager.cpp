/*
 * Lists measured results against their limits, one row for a run and a shown definition that it
 * holds a coefficient for. buildRows compares the test's definitions and runs with those
 * remembered from the last build, matches again what differs, and then checks the tolerances of
 * changed runs. The rows lie run after run in one flat vector; the run records hold first row and
 * row count into it, and a parallel vector notes when a row was last checked, so the three must
 * change together. Cell text, colours and drawing fetch their row through rowAt, which builds and
 * checks first.
 */
#include "ToleranceViewManager.h"

#include "CoefficientText.h"
#include "DesktopManager.h"
#include "DrawToleranceBar.h"
#include "FormulaText.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "ZendiTextManager.h"
#include "PrintWidthScale.h"
#include "RunCoefficientValue.h"
#include "RunManager.h"
#include "RunSwatches.h"
#include "RunTemplateManager.h"
#include "ShowNominalsOption.h"
#include "TarvishProductBasicDro.h"
#include "UnitLabels.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace {

using RunCoefficientValue::HasValue;
using RunCoefficientValue::KindOf;
using RunCoefficientValue::kUndefinedText;
using RunCoefficientValue::ValueText;
// Not zero, so drawCell leaves the run number column to the base class instead of drawing it as
// plain text.
constexpr int kRunNoKind = 8;

// A limit or nominal of the definition, in its format: absent, empty or unset shows nothing.
std::wstring FieldText(const CoefficientFieldPtr& field, const KvCoefficient& definition) {
    if (!field)
        return {};
    const std::wstring text = field->toWideString();
    if (IsUnsetValueText(text))
        return {};
    return FormatInCoefficientFormat(text, KindOf(definition), definition);
}

// A limit is the name of a test variable or an answer (or a formula), not a number.
bool LimitNamesValue(const KvCoefficient& coefficient) {
    // Without exactly two limits the row has no verdict to keep current, so it does not force a
    // check at each rebuild.
    if (coefficient.toleranceCount() != 2)
        return false;
    for (std::int32_t index = 0; index < 2; ++index)
        if (const CoefficientFieldPtr limit = coefficient.getTolerance(index);
            limit && IsFormulaText(limit->toWideString()))
            return true;
    return false;
}

bool IsGraphMode() {
    return DesktopManager::isBigCenterModeGraphsView() || DesktopManager::isBigCenterModeGraphAndSigmaView() ||
           DesktopManager::isBigCenterModeGraphAndDataView() ||
           DesktopManager::isBigCenterModeGraphAndDataAndSigmaView();
}

} // namespace

ToleranceViewManager::~ToleranceViewManager() = default;

// ---- Model

const std::vector<ToleranceViewRow>& ToleranceViewManager::rows() {
    // Gives the returned reference something to refer to when there is no current test.
    static const std::vector<ToleranceViewRow> none;
    if (!gKvTestPtr)
        return none;
    ensureRows();
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        checkRow(row);
    return m_rows;
}

bool ToleranceViewManager::hasBatchColumn() {
    ensureRows();
    return m_hasBatchColumn;
}

// Shown columns close up over the missing ones, so each missing column before the wanted one adds
// 1. Without batch and nominal columns, shown column 3 becomes 4 (actual), while 4 becomes 5 and
// then 6 (first limit). The cap keeps a column past the end at the comment: 9 becomes 10, and 11
// is cut back to 10.
int ToleranceViewManager::logicalColumn(int column) {
    int logical = hasBatchColumn() ? column : column + 1;
    if (!ShowNominalsOption() && logical >= kNominal)
        logical = std::min(logical + 1, static_cast<int>(kComment));
    return logical;
}

// The list follows the row order and can hold the same coefficient twice, since two definitions of
// one name both match it.
std::vector<KvCoefficientPtr> ToleranceViewManager::rowCoefficients() {
    std::vector<KvCoefficientPtr> coefficients;
    if (!gKvTestPtr)
        return coefficients;
    ensureRows();
    for (const ToleranceViewRow& row : m_rows)
        coefficients.push_back(row.runCoefficient);
    return coefficients;
}

// Clearing m_definitionsKnown makes buildRows drop the old rows and run records before matching,
// so no run can be taken as unchanged. Clearing the built flag as well is what brings that rebuild
// about.
void ToleranceViewManager::forgetRows() {
    m_definitionsKnown = false;
    clearRowsBuilt();
}

// The pointer goes into m_rows and must not be kept across a rebuild, which can move or replace
// the rows.
const ToleranceViewRow* ToleranceViewManager::rowAt(int row) {
    if (!gKvTestPtr)
        return nullptr;
    ensureRows();
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    checkRow(static_cast<std::size_t>(row));
    return &m_rows[static_cast<std::size_t>(row)];
}

// buildRows raises m_rebuild, which makes all earlier marks stale without touching them. The row
// must be inside m_rows, as nothing here tests it.
void ToleranceViewManager::checkRow(std::size_t row) {
    if (m_checkedIn[row] == m_rebuild)
        return;
    m_rows[row].runCoefficient->checkTolerances();
    m_checkedIn[row] = m_rebuild;
}

void ToleranceViewManager::checkChangedRuns() {
    for (MatchedRun& matched : m_runs) {
        // Read before the rows are checked, so a stamp that moved during the checks would count as
        // a change at the next rebuild.
        const std::uint64_t stamp = matched.run->coefficientStamp();
        const bool changed = !matched.checked || stamp != matched.checkedStamp;
        if (!changed && !matched.namesValues)
            continue;
        bool namesValues = false;
        // A run whose limits name values comes through here even when unchanged. Its flag is then
        // left as it was, because namesValues is worked out for changed runs only and would
        // wrongly turn false.
        for (std::size_t row = matched.firstRow; row < matched.firstRow + matched.rowCount; ++row) {
            checkRow(row);
            namesValues = namesValues || (changed && LimitNamesValue(*m_rows[row].runCoefficient));
        }
        if (changed)
            matched.namesValues = namesValues;
        matched.checked = true;
        matched.checkedStamp = stamp;
    }
}

// An undefined value is judged only when undefined counts as a failure; otherwise the row shows
// neither verdict nor bar, even with both limits set.
bool ToleranceViewManager::isJudged(const ToleranceViewRow& row) {
    return !row.run->error() && row.runCoefficient->hasBothTolerancesDefined() &&
           (!row.runCoefficient->isUndefined() || KvCoefficient::isFailOnUndefined());
}

// ---- List view: rows and columns

void ToleranceViewManager::buildRows() {
    // Every row's tolerances are checked again at its first read.
    if (++m_rebuild == 0) {
        // The 32-bit counter has wrapped. A mark left from long ago could equal a coming count and
        // pass for checked, so all marks return to 0, which means never checked, and counting
        // starts again at 1.
        std::fill(m_checkedIn.begin(), m_checkedIn.end(), 0);
        m_rebuild = 1;
    }
    KvTestStep* const dataStep = gKvTestPtr ? gKvTestPtr->findDataStep() : nullptr;
    if (!dataStep || !dataStep->dataCoefficients()) {
        // Forgetting the definitions makes the next build with a data step start from nothing.
        m_definitionsKnown = false;
        dropRows();
        return;
    }
    const std::vector<KvCoefficientPtr>& definitions = *dataStep->dataCoefficients();
    const std::vector<KvRunPtr>& runs = gKvTestPtr->runs();
    try {
        const bool same = m_definitionsKnown && sameDefinitions(definitions);
        if (!same) {
            // Another test's rows are no rows of this one, even when it has no runs to match.
            dropRows();
            rememberDefinitions(definitions);
        }
        // With no definition shown there can be no rows, so the runs are neither matched nor
        // checked.
        if (m_shownCount == 0) {
            dropRows();
            return;
        }
        // After a change of definitions m_runs is already empty, so rematchRuns finds nothing to
        // keep and matches every run.
        if (!same || !sameRuns(runs))
            rematchRuns(runs);
    } catch (...) {
        // Rows half moved are no rows: the next rebuild matches every run again.
        m_definitionsKnown = false;
        dropRows();
        throw;
    }
    // Worked out at every rebuild, even when no run was matched again, because a batch name can be
    // edited inside its coefficient without changing the coefficient list.
    m_hasBatchColumn = someBatchShown();
    // The pass and warning flags colour the run list and the data view too, rows not shown included.
    checkChangedRuns();
}

// Leaves the remembered definitions alone, so callers that want a full new match must also clear
// m_definitionsKnown.
void ToleranceViewManager::dropRows() {
    m_rows.clear();
    m_runs.clear();
    m_checkedIn.clear();
    m_hasBatchColumn = false;
}

// Definitions are compared by identity and order, since matched rows point at those very objects.
// Name and id are compared too, because both can change inside the same object; for a definition
// that is not shown they play no part in matching and are skipped.
bool ToleranceViewManager::sameDefinitions(const std::vector<KvCoefficientPtr>& definitions) const {
    if (definitions.size() != m_definitions.size())
        return false;
    for (std::size_t at = 0; at < definitions.size(); ++at) {
        const MatchedDefinition& matched = m_definitions[at];
        const KvCoefficientPtr& definition = definitions[at];
        if (definition.get() != matched.definition.get() || definition->isModeDataView() != matched.shown)
            return false;
        if (matched.shown && (KvRun::matchedName(definition->label()) != matched.name ||
                              definition->getCoefficientId().text() != matched.id))
            return false;
    }
    // matchRun noted how it translated the built-in labels it met. If one now translates
    // differently, rows matched by the old text may be wrong, so everything is matched again.
    for (const auto& [label, translated] : m_translatedLabels)
        if (KvRun::matchedName(label) != translated)
            return false;
    return true;
}

// The known flag goes down first and comes back last, so an exception halfway leaves the
// half-filled tables marked as unknown. The noted translations are emptied here and filled again
// by matchRun.
void ToleranceViewManager::rememberDefinitions(const std::vector<KvCoefficientPtr>& definitions) {
    m_definitionsKnown = false;
    m_definitions.clear();
    m_byName.clear();
    m_translatedLabels.clear();
    m_shownCount = 0;
    for (const KvCoefficientPtr& definition : definitions) {
        MatchedDefinition matched{definition, definition->isModeDataView(), {}, {}};
        if (matched.shown) {
            matched.name = KvRun::matchedName(definition->label());
            matched.id = definition->getCoefficientId().text();
        }
        m_definitions.push_back(std::move(matched));
    }
    for (std::size_t at = 0; at < m_definitions.size(); ++at)
        if (m_definitions[at].shown) {
            // Positions in m_definitions are stored, not pointers, and definitions of one name
            // share an entry. m_shownCount counts both of them, as matchRun has to fill both.
            m_byName[m_definitions[at].name].push_back(at);
            ++m_shownCount;
        }
    m_definitionsKnown = true;
}

// Order counts because rows carry their run's index. Coefficients are compared by identity, so a
// value edited in place leaves the run the same and is caught by the tolerance checks instead.
bool ToleranceViewManager::sameRuns(const std::vector<KvRunPtr>& runs) const {
    if (runs.size() != m_runs.size())
        return false;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const MatchedRun& matched = m_runs[index];
        if (runs[index].get() != matched.run.get())
            return false;
        const std::vector<KvCoefficientPtr>& coefficients = std::as_const(*runs[index]).coefficients();
        if (coefficients.size() != matched.coefficients.size())
            return false;
        for (std::size_t at = 0; at < coefficients.size(); ++at)
            if (coefficients[at].get() != matched.coefficients[at].get())
                return false;
    }
    return true;
}

// The quick way for edits that keep the row layout. If three runs have 3 rows each and the second
// changes but still makes 3, rows 3 to 5 are replaced and the third run still starts at row 6. A
// different number would shift all later runs, so the caller then lays out the rows anew.
bool ToleranceViewManager::rematchInPlace(const std::vector<KvRunPtr>& runs) {
    if (runs.size() != m_runs.size())
        return false;
    for (std::size_t index = 0; index < runs.size(); ++index)
        if (runs[index].get() != m_runs[index].run.get())
            return false;
    std::vector<ToleranceViewRow> made;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        MatchedRun& matched = m_runs[index];
        const std::vector<KvCoefficientPtr>& coefficients = std::as_const(*runs[index]).coefficients();
        if (coefficients.size() == matched.coefficients.size() &&
            std::equal(coefficients.begin(), coefficients.end(), matched.coefficients.begin(),
                       [](const KvCoefficientPtr& a, const KvCoefficientPtr& b) { return a.get() == b.get(); }))
            continue;
        made.clear();
        matchRun(runs[index], static_cast<std::int32_t>(index), made);
        // The runs before stay replaced: the rows and the runs still agree.
        if (made.size() != matched.rowCount)
            return false;
        std::move(made.begin(), made.end(), m_rows.begin() + static_cast<std::ptrdiff_t>(matched.firstRow));
        // Forces a new check even if the stamp equals the one noted for the old coefficients.
        matched.checked = false;
        // Remembered for the next comparison; without it the run would look changed at every
        // rebuild.
        matched.coefficients = coefficients;
        matched.batch = runs[index]->findCoefficientById(L"CoefMaterialBatch");
    }
    return true;
}

// When the quick way fails, new vectors are laid out run by run, moving rows over from unchanged
// runs. The old vectors are emptied piece by piece meanwhile, so after an exception they are
// unusable, and buildRows drops them.
void ToleranceViewManager::rematchRuns(const std::vector<KvRunPtr>& runs) {
    if (rematchInPlace(runs))
        return;
    std::vector<ToleranceViewRow> rows;
    rows.reserve(m_rows.size());
    std::vector<MatchedRun> matchedRuns;
    matchedRuns.reserve(runs.size());
    // Where each run was, for runs that moved; each old place is taken once.
    std::unordered_map<const KvRun*, std::size_t> before;
    // emplace keeps the first place of a run listed twice. The second listing then finds that
    // place taken and is matched afresh, so no row is moved out twice.
    for (std::size_t at = 0; at < m_runs.size(); ++at)
        before.emplace(m_runs[at].run.get(), at);
    std::vector<bool> taken(m_runs.size(), false);
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const KvRunPtr& run = runs[index];
        MatchedRun* old = nullptr;
        if (const auto place = before.find(run.get()); place != before.end() && !taken[place->second]) {
            old = &m_runs[place->second];
            taken[place->second] = true;
        }
        const std::vector<KvCoefficientPtr>& coefficients = std::as_const(*run).coefficients();
        const bool unchanged =
            old && old->coefficients.size() == coefficients.size() &&
            std::equal(coefficients.begin(), coefficients.end(), old->coefficients.begin(),
                       [](const KvCoefficientPtr& a, const KvCoefficientPtr& b) { return a.get() == b.get(); });
        const auto runIndex = static_cast<std::int32_t>(index);
        if (unchanged) {
            // Moving the whole record keeps its check stamp, so a run that merely changed place is
            // not checked as changed. If it had rows 6 to 8 and now comes first, its rows become 0
            // to 2 with run index 0.
            MatchedRun kept = std::move(*old);
            // Saved before firstRow is overwritten, as the old rows are still to be read from
            // there.
            const std::size_t from = kept.firstRow;
            kept.firstRow = rows.size();
            for (std::size_t row = from; row < from + kept.rowCount; ++row) {
                rows.push_back(std::move(m_rows[row]));
                rows.back().runIndex = runIndex;
            }
            matchedRuns.push_back(std::move(kept));
            continue;
        }
        // The first row is the size of the new vector before matching, and the row count is the
        // growth afterwards.
        MatchedRun made{run, coefficients, run->findCoefficientById(L"CoefMaterialBatch"), rows.size(), 0};
        matchRun(run, runIndex, rows);
        made.rowCount = rows.size() - made.firstRow;
        matchedRuns.push_back(std::move(made));
    }
    m_rows = std::move(rows);
    m_runs = std::move(matchedRuns);
    // 0 is never a current rebuild number, so all rows, kept ones too, are checked at their next
    // read.
    m_checkedIn.assign(m_rows.size(), 0);
}

void ToleranceViewManager::matchRun(const KvRunPtr& run, std::int32_t index,
                                    std::vector<ToleranceViewRow>& rows) {
    // The run's coefficients are read once from the last to the first, so every definition gets the last
    // coefficient whose name matches, as KvRun::findCoefficientByName answers.
    std::vector<const KvCoefficientPtr*> found(m_definitions.size(), nullptr);
    // Counts definitions still without a coefficient, so reading can stop early. With definitions
    // A and B and run coefficients A, B, A, the last A and then B are taken, missing falls from 2
    // to 0, and the first A is not read.
    std::size_t missing = m_shownCount;
    const std::vector<KvCoefficientPtr>& coefficients = std::as_const(*run).coefficients();
    for (auto it = coefficients.rbegin(); it != coefficients.rend() && missing > 0; ++it) {
        std::wstring label = (*it)->label();
        // The definitions' names went through matchedName, so a built-in label must be translated
        // as well before it can be found. The pair is kept for sameDefinitions to test later.
        if (KvRun::isBuiltInColumnId(label)) {
            std::wstring translated = KvRun::matchedName(label);
            m_translatedLabels.emplace(std::move(label), translated);
            label = std::move(translated);
        }
        const auto named = m_byName.find(label);
        if (named == m_byName.end())
            continue;
        for (const std::size_t at : named->second)
            if (!found[at]) {
                found[at] = &*it;
                --missing;
            }
    }
    // Rows come out in the order of the definitions, not of the run's coefficients. A definition
    // found neither by name nor by id makes no row, so runs can differ in their number of rows.
    for (std::size_t at = 0; at < m_definitions.size(); ++at) {
        const MatchedDefinition& definition = m_definitions[at];
        if (!definition.shown)
            continue;
        KvCoefficientPtr runCoefficient = found[at] ? *found[at] : KvCoefficientPtr();
        // A definition without an id would match every run coefficient without one.
        if (!runCoefficient && !definition.id.empty())
            runCoefficient = run->findCoefficientById(definition.id);
        if (runCoefficient)
            rows.push_back({definition.definition, std::move(runCoefficient), index, run});
    }
}

// Reads the batch value afresh from the coefficient kept at matching. A run without rows does not
// count, since its batch name would appear nowhere.
bool ToleranceViewManager::someBatchShown() const {
    return std::any_of(m_runs.begin(), m_runs.end(), [](const MatchedRun& matched) {
        return matched.rowCount > 0 && matched.batch && !matched.batch->valueHolder()->toWideString().empty();
    });
}

int ToleranceViewManager::rowRunIndex(int row) {
    const ToleranceViewRow* const entry = rowAt(row);
    return entry ? entry->runIndex : -1;
}

int ToleranceViewManager::rowCount() {
    if (!gKvTestPtr)
        return 0;
    ensureRows();
    return static_cast<int>(m_rows.size());
}

int ToleranceViewManager::columnCount() {
    if (!gKvTestPtr)
        return 0;
    // Nine columns are always there. With nominals and batch the count is 11, one for each logical
    // column.
    return 9 + (ShowNominalsOption() ? 1 : 0) + (hasBatchColumn() ? 1 : 0);
}

int ToleranceViewManager::columnWidth(int) { return ScaledColumnWidth(ToleranceReportColumnWidth()); }

std::wstring ToleranceViewManager::cellText(int column, int row, int) {
    const ToleranceViewRow* const entry = rowAt(row);
    if (!entry)
        return {};
    const KvRun& run = *entry->run;
    const KvCoefficient& definition = *entry->definition;
    const KvCoefficient& value = *entry->runCoefficient;
    switch (logicalColumn(column)) {
    case kBatch:
        return run.getMaterialBatchName();
    case kRunNo:
        return RunManager::RunNumberText(run);
    case kLabel:
        return value.label();
    case kUnits:
        return UnitLabelForKind(KindOf(value));
    case kActual:
        // An undefined value shows its own text when it counts as a failure, to go with the fail
        // verdict, and is blank otherwise.
        if (!HasValue(value))
            return KvCoefficient::isFailOnUndefined() ? kUndefinedText : L"";
        // The format comes from the definition, as for nominal and limits, so the figures in a row
        // can be compared; the kind is the run coefficient's own.
        return FormatInCoefficientFormat(ValueText(value), KindOf(value), definition);
    case kNominal:
        return FieldText(definition.getNominal(), definition);
    case kLimit1:
        return FieldText(definition.getTolerance(0), definition);
    case kLimit2:
        return FieldText(definition.getTolerance(1), definition);
    case kPassFail:
        if (!isJudged(*entry))
            return {};
        return PhraseTextOf(value.getPassTolerances() ? L"TolerancePass" : L"ToleranceFail");
    case kComment: {
        const KvCoefficientPtr comment = run.findCoefficientById(L"CoefComment");
        return comment ? ValueText(*comment) : std::wstring();
    }
    // The deviation column ends here with empty text; its bar is painted by drawCell.
    default:
        return {};
    }
}

int ToleranceViewManager::isRowSelected(int row) {
    const ToleranceViewRow* const entry = rowAt(row);
    return entry && entry->run->isAnySelected() ? 1 : 0;
}

int ToleranceViewManager::cellCheckState(int, int row) {
    const ToleranceViewRow* const entry = rowAt(row);
    return entry && entry->run->isSelected() ? 1 : 0;
}

void ToleranceViewManager::cellClicked(int column, int row, int newState) {
    const ToleranceViewRow* const entry = rowAt(row);
    if (!entry || !gKvTestPtr)
        return;
    // The run list counts its shown runs, while the row's run index counts all runs of the test,
    // so the place must be looked up by the run itself.
    const std::vector<KvRunPtr>& shown = gKvTestPtr->shownRuns();
    const auto place = std::find(shown.begin(), shown.end(), entry->run);
    if (place != shown.end())
        RunManager::instance().cellClicked(column, static_cast<int>(place - shown.begin()), newState);
}

bool ToleranceViewManager::matchesDefinition(int row) {
    const ToleranceViewRow* const entry = row < 0 ? nullptr : rowAt(row);
    return entry && EditedCoefficientNames(entry->runCoefficient->label());
}

// ---- List view: drawing

bool ToleranceViewManager::cellCentred(int column) {
    const int logical = logicalColumn(column);
    return logical == kRunNo || logical == kPassFail;
}

// Relies on the numeric order of the logical columns: actual, nominal, both limits and deviation
// lie side by side from 4 to 8.
bool ToleranceViewManager::cellRightAligned(int column) {
    const int logical = logicalColumn(column);
    return logical >= kActual && logical <= kDeviation;
}

// 0 means plain text, which drawCell writes itself; other kinds go to the base class. Nominal and
// limit cells use the kind of the run's coefficient.
int ToleranceViewManager::cellFieldKind(int column, int row) {
    const int logical = logicalColumn(column);
    if (logical == kRunNo)
        return kRunNoKind;
    if (logical < kActual || logical > kDeviation)
        return 0;
    const ToleranceViewRow* const entry = rowAt(row);
    return entry ? KindOf(*entry->runCoefficient) : 0;
}

int ToleranceViewManager::drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row,
                                   int left, int top, int right, int bottom, Style style, double scale) {
    const ToleranceViewRow* const entry = rowAt(row);
    if (!entry)
        return 0;
    const int x1 = left + pixelOffset;
    const int x2 = right + pixelOffset;
    // From here on the function must reach restoreClip; the exit for a missing row comes before
    // the clip is saved.
    dc->saveClip();
    dc->clipToRect(x1, top, x2, bottom);
    const int kind = cellFieldKind(column, row);
    const int logical = logicalColumn(column);
    if (kind == 0) {
        const ListViewColour text = cellTextColour(column, row);
        const NimbralOSColor colour{text.m_red, text.m_green, text.m_blue, 0, false};
        drawAlignedCellText(dc, column, x1, top, x2, bottom, colour, cellText(column, row, 0), style);
    }
    KvRun& run = *entry->run;
    // The swatches go in the leftmost column, which is the run number when there is no batch
    // column, and only for marked runs while a graph is on screen.
    if (logical == (hasBatchColumn() ? kBatch : kRunNo) && IsGraphMode() && run.isAnySelected() && gKvTestPtr)
        DrawRunSwatches(dc, *gKvTestPtr, run, x2 - 8, top + 8, 1.0);
    bool barDrawn = false;
    if (logical == kDeviation && isJudged(*entry)) {
        const double lower = entry->runCoefficient->lowerGaugeFraction();
        const double upper = entry->runCoefficient->upperGaugeFraction();
        // Two zero fractions leave nothing to draw, and barDrawn then stays false so that the base
        // class gets the full cell height. With a bar, a cell from 0 to 36 is passed on as 0 to
        // 30.
        if (lower != 0.0 || upper != 0.0) {
            DrawToleranceBar(dc, x1, (top + bottom) / 2, x2 - x1 - 2, 10, 0, lower, upper, false, 1.0);
            barDrawn = true;
        }
    }
    if (kind != 0)
        ZendalListView::drawCell(dc, columnCount, column, pixelOffset, row, left, top, right,
                                 barDrawn ? bottom - 6 : bottom, style, scale);
    dc->restoreClip();
    return 0;
}

// Rows other than -1 always report a highlight; highlightColour decides what is seen and answers
// white for an ordinary row.
bool ToleranceViewManager::isHighlighted(int, int row) { return row == -1 ? matchesDefinition(-1) : true; }

std::wstring ToleranceViewManager::columnHeader(int column) {
    // Indexed by logical column, so the order must follow the constants from kBatch to kComment.
    static constexpr std::array<const wchar_t*, 11> kHeaders{
        L"HeaderBatchNo", L"HeaderRunNo",    L"HeaderCoefLabel", L"HeaderUnits",
        L"HeaderActual",  L"Nominal",        L"HeaderLimit1",    L"HeaderLimit2",
        L"HeaderDeviation", L"HeaderPassFail", L"HeaderComment"};
    const int logical = logicalColumn(column);
    if (logical < 0 || logical >= static_cast<int>(kHeaders.size()))
        return {};
    return PhraseTextOf(kHeaders[static_cast<std::size_t>(logical)]);
}

ListViewColour ToleranceViewManager::highlightColour(int, int row) {
    const ListViewColour white = ListViewRgb(255, 255, 255);
    if (!gKvTestPtr || row == -1)
        return white;
    // The first match wins: the edited definition's rows keep their colour even when their run is
    // selected, and multiple selection goes before single selection.
    if (matchesDefinition(row))
        return ListViewRgb(176, 196, 222);
    const ToleranceViewRow* const entry = rowAt(row);
    if (!entry)
        return white;
    if (entry->run->isMultiSelected())
        return ListViewRgb(192, 192, 255);
    if (entry->run->isSelected())
        return ListViewRgb(166, 166, 255);
    return white;
}

ListViewColour ToleranceViewManager::cellTextColour(int, int row) {
    const ListViewColour red = ListViewRgb(255, 64, 64);
    const ToleranceViewRow* const entry = rowAt(row);
    if (!entry)
        return ListViewRgb(255, 0, 0);
    const KvRun& run = *entry->run;
    const KvCoefficient& value = *entry->runCoefficient;
    // Comes before the verdict colours: while the run needs results and the revisions differ, the
    // row is grey whatever its pass flag says.
    if (run.needsResults() && entry->definition->getRevisionNo() != value.getRevisionNo())
        return ListViewRgb(224, 224, 224);
    if (run.error())
        return run.isSelected() ? ListViewRgb(255, 128, 128) : red;
    // The flags are current because rowAt has checked the row. A warning shows only on a passing
    // value, in orange; a failing one is red with or without it.
    if (value.getPassTolerances())
        return value.getWarnTolerances() ? ListViewRgb(255, 126, 0) : ListViewRgb(0, 0, 0);
    return red;
}

#include "ToleranceViewManager.h"

#include "CoefficientText.h"
#include "DesktopManager.h"
#include "DrawToleranceBar.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "PrintWidthScale.h"
#include "RunManager.h"
#include "RunTemplateManager.h"
#include "RunSwatches.h"
#include "ShowNominalsOption.h"
#include "TarvishProductBasicDro.h"
#include "UnitLabels.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace {

constexpr const wchar_t* kUndefinedText = L"XX.XXX";
constexpr int kRunNoKind = 8;

std::wstring Phrase(const wchar_t* key) { return ZendiTextManager::instance().phraseText(ZendalDataGuid(key)); }

std::int32_t KindOf(const KvCoefficient& coefficient) { return coefficient.valueHolder()->textType(); }

std::wstring ValueText(const KvCoefficient& coefficient) { return coefficient.valueHolder()->toWideString(); }

// A numeric value holding the unset number has no value; a text always has one.
bool HasValue(const KvCoefficient& coefficient) {
    return KindOf(coefficient) == 0 || !IsUnsetValueText(ValueText(coefficient));
}

// A limit or nominal: absent, empty or unset shows nothing.
std::wstring FieldText(const CoefficientFieldPtr& field, std::int32_t kind) {
    if (!field)
        return {};
    const std::wstring text = field->toWideString();
    if (IsUnsetValueText(text))
        return {};
    return ZendalDisplayFormatManager::instance().formatTextByKind(text, kind);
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
    static const std::vector<ToleranceViewRow> none;
    if (!gKvTestPtr)
        return none;
    ensureRows();
    return m_rows;
}

bool ToleranceViewManager::hasBatchColumn() {
    ensureRows();
    return m_hasBatchColumn;
}

int ToleranceViewManager::logicalColumn(int column) {
    int logical = hasBatchColumn() ? column : column + 1;
    if (!ShowNominalsOption() && logical >= kNominal)
        logical = std::min(logical + 1, static_cast<int>(kComment));
    return logical;
}

std::vector<KvCoefficientPtr> ToleranceViewManager::rowCoefficients() {
    std::vector<KvCoefficientPtr> coefficients;
    for (const ToleranceViewRow& row : rows())
        coefficients.push_back(row.runCoefficient);
    return coefficients;
}

const ToleranceViewRow* ToleranceViewManager::rowAt(int row) {
    const std::vector<ToleranceViewRow>& all = rows();
    if (row < 0 || row >= static_cast<int>(all.size()))
        return nullptr;
    return &all[static_cast<std::size_t>(row)];
}

bool ToleranceViewManager::isJudged(const ToleranceViewRow& row) {
    return !row.run->error() && row.runCoefficient->hasBothTolerancesDefined() &&
           (!row.runCoefficient->isUndefined() || KvCoefficient::isFailOnUndefined());
}

// ---- List view: rows and columns

void ToleranceViewManager::buildRows() {
    m_rows.clear();
    m_hasBatchColumn = false;
    if (!gKvTestPtr)
        return;
    KvTest& test = *gKvTestPtr;
    KvTestStep* const dataStep = test.findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return;
    // The shown definitions with the names their run coefficients are matched by, worked out once; each
    // run's coefficients are then read once from the last to the first, so every definition gets the
    // last coefficient whose name matches, as KvRun::findCoefficientByName answers.
    struct Shown {
        KvCoefficientPtr definition;
        std::wstring id;
    };
    std::vector<Shown> shown;
    std::unordered_map<std::wstring, std::vector<std::size_t>> byName;
    for (const KvCoefficientPtr& definition : *dataStep->dataCoefficients()) {
        if (!definition->isModeDataView())
            continue;
        byName[KvRun::matchedName(definition->label())].push_back(shown.size());
        shown.push_back({definition, definition->getCoefficientId().text()});
    }
    if (shown.empty())
        return;
    // Each definition's match in the run's own list, so no count changes hands until a row is made.
    std::vector<const KvCoefficientPtr*> found(shown.size());
    const std::vector<KvRunPtr>& runs = test.runs();
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const KvRunPtr& run = runs[index];
        std::fill(found.begin(), found.end(), nullptr);
        std::size_t missing = shown.size();
        const std::vector<KvCoefficientPtr>& coefficients = run->coefficients();
        for (auto it = coefficients.rbegin(); it != coefficients.rend() && missing > 0; ++it) {
            std::wstring label = (*it)->label();
            if (KvRun::isBuiltInColumnId(label))
                label = KvRun::matchedName(label);
            const auto named = byName.find(label);
            if (named == byName.end())
                continue;
            for (const std::size_t at : named->second)
                if (!found[at]) {
                    found[at] = &*it;
                    --missing;
                }
        }
        bool madeRow = false;
        for (std::size_t at = 0; at < shown.size(); ++at) {
            KvCoefficientPtr runCoefficient = found[at] ? *found[at] : KvCoefficientPtr();
            // A definition without an id would match every run coefficient without one.
            if (!runCoefficient && !shown[at].id.empty())
                runCoefficient = run->findCoefficientById(shown[at].id);
            if (!runCoefficient)
                continue;
            runCoefficient->checkTolerances();
            m_rows.push_back(
                {shown[at].definition, std::move(runCoefficient), static_cast<std::int32_t>(index), run});
            madeRow = true;
        }
        if (madeRow && !run->getMaterialBatchName().empty())
            m_hasBatchColumn = true;
    }
}

int ToleranceViewManager::rowRunIndex(int row) {
    const ToleranceViewRow* const entry = rowAt(row);
    return entry ? entry->runIndex : -1;
}

int ToleranceViewManager::rowCount() { return static_cast<int>(rows().size()); }

int ToleranceViewManager::columnCount() {
    if (!gKvTestPtr)
        return 0;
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
        if (!HasValue(value))
            return KvCoefficient::isFailOnUndefined() ? kUndefinedText : L"";
        return ZendalDisplayFormatManager::instance().formatTextByKind(ValueText(value), KindOf(value));
    case kNominal:
        return FieldText(definition.getNominal(), KindOf(definition));
    case kLimit1:
        return FieldText(definition.getTolerance(0), KindOf(definition));
    case kLimit2:
        return FieldText(definition.getTolerance(1), KindOf(definition));
    case kPassFail:
        if (!isJudged(*entry))
            return {};
        return Phrase(value.getPassTolerances() ? L"TolerancePass" : L"ToleranceFail");
    case kComment: {
        const KvCoefficientPtr comment = run.findCoefficientById(L"CoefComment");
        return comment ? ValueText(*comment) : std::wstring();
    }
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

bool ToleranceViewManager::cellRightAligned(int column) {
    const int logical = logicalColumn(column);
    return logical >= kActual && logical <= kDeviation;
}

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
    if (logical == (hasBatchColumn() ? kBatch : kRunNo) && IsGraphMode() && run.isAnySelected() && gKvTestPtr)
        DrawRunSwatches(dc, *gKvTestPtr, run, x2 - 8, top + 8, 1.0);
    bool barDrawn = false;
    if (logical == kDeviation && isJudged(*entry)) {
        const double lower = entry->runCoefficient->lowerGaugeFraction();
        const double upper = entry->runCoefficient->upperGaugeFraction();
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

bool ToleranceViewManager::isHighlighted(int, int row) { return row == -1 ? matchesDefinition(-1) : true; }

std::wstring ToleranceViewManager::columnHeader(int column) {
    static constexpr std::array<const wchar_t*, 11> kHeaders{
        L"HeaderBatchNo", L"HeaderRunNo",    L"HeaderCoefLabel", L"HeaderUnits",
        L"HeaderActual",  L"Nominal",        L"HeaderLimit1",    L"HeaderLimit2",
        L"HeaderDeviation", L"HeaderPassFail", L"HeaderComment"};
    const int logical = logicalColumn(column);
    if (logical < 0 || logical >= static_cast<int>(kHeaders.size()))
        return {};
    return Phrase(kHeaders[static_cast<std::size_t>(logical)]);
}

ListViewColour ToleranceViewManager::highlightColour(int, int row) {
    const ListViewColour white = ListViewRgb(255, 255, 255);
    if (!gKvTestPtr || row == -1)
        return white;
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
    if (run.needsResults() && entry->definition->getRevisionNo() != value.getRevisionNo())
        return ListViewRgb(224, 224, 224);
    if (run.error())
        return run.isSelected() ? ListViewRgb(255, 128, 128) : red;
    if (value.getPassTolerances())
        return value.getWarnTolerances() ? ListViewRgb(255, 126, 0) : ListViewRgb(0, 0, 0);
    return red;
}

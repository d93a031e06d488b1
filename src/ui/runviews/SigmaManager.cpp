/*
 * Fills a six-row statistics grid whose columns follow the data view: widths, alignment and column
 * labels are asked of the run template manager, and the figures come from statistics records
 * looked up by label. A cell request has the current test build its statistics, finds the column's
 * record, picks the figure for the row and formats it by the record's kind. A printout can put its
 * own records in front of the test's through a scoped object that swaps one file-wide pointer,
 * which the lookup reads first.
 */
#include "SigmaManager.h"

#include "KvStats.h"
#include "KvTest.h"
#include "RunTemplateManager.h"
#include "TarvishProduct.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextManager.h"

#include <array>
#include <utility>

namespace {

constexpr int kNoRecordKind = 20;

// Indexed by row, so the order must stay that of the cases in RowValue: row 4 is named SigmaStdDev
// and shows standardDeviation.
constexpr std::array<const wchar_t*, SigmaManager::kRowCount> kRowNames{
    L"SigmaMax", L"SigmaMin", L"SigmaRange", L"SigmaAverage", L"SigmaStdDev", L"SixSigma"};

double RowValue(const KvStats& stats, int row) {
    switch (row) {
    case 0:
        return stats.maximum;
    case 1:
        return stats.minimum;
    case 2:
        return stats.range;
    case 3:
        return stats.mean;
    case 4:
        return stats.standardDeviation;
    default:
        return stats.sixSigma;
    }
}

RunTemplateManager& DataView() { return RunTemplateManager::instance(); }

const std::vector<SmartCountedPtr<KvStats>>* gPrintedStatistics = nullptr;

} // namespace

SigmaManager::~SigmaManager() = default;

// m_outer takes the old pointer before the body replaces it, so nested scopes form a chain and
// must end in reverse order of their creation.
SigmaManager::PrintedStatistics::PrintedStatistics(std::vector<SmartCountedPtr<KvStats>> statistics)
    : m_statistics(std::move(statistics)), m_outer(gPrintedStatistics) {
    gPrintedStatistics = &m_statistics;
}

SigmaManager::PrintedStatistics::~PrintedStatistics() {
    gPrintedStatistics = m_outer;
}

const KvStats* SigmaManager::columnStatistics(int column) {
    if (!gKvTestPtr)
        return nullptr;
    const std::wstring label = DataView().columnStatisticsLabel(column);
    for (const SmartCountedPtr<KvStats>& stats : gPrintedStatistics ? *gPrintedStatistics : gKvTestPtr->statistics())
        if (stats && stats->coefficientName == label)
            return stats.get();
    return nullptr;
}

int SigmaManager::columnCount() { return gKvTestPtr ? DataView().columnCount() : 0; }

int SigmaManager::columnWidth(int column) { return DataView().columnWidth(column); }

std::wstring SigmaManager::cellText(int column, int row, int) {
    // The row check guards the index into kRowNames and leaves RowValue's default case to row 5
    // alone.
    if (!gKvTestPtr || row < 0 || row >= kRowCount)
        return {};
    if (column == 0)
        return ZendiTextManager::instance().phraseText(ZendalDataGuid(kRowNames[static_cast<std::size_t>(row)]));
    // Runs before the lookup, because columnStatistics reads the records as they stand and builds
    // nothing.
    gKvTestPtr->buildStatistics();
    const KvStats* const stats = columnStatistics(column);
    if (!stats)
        return {};
    return ZendalDisplayFormatManager::instance().formatByKind(RowValue(*stats, row), stats->kind);
}

bool SigmaManager::columnHighlighting() { return DataView().columnHighlighting(); }

void SigmaManager::headerDragged(int dy) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"ChangeDesktopLayoutStartSigmaY"), 300,
                                           L"DesktopSigmaViewHeight", L"1", std::to_wstring(dy), {}, {});
}

bool SigmaManager::cellCentred(int column) { return DataView().cellCentred(column); }

bool SigmaManager::cellRightAligned(int column) { return DataView().cellRightAligned(column); }

bool SigmaManager::isHighlighted(int column, int row) { return DataView().isHighlighted(column, row); }

int SigmaManager::cellFieldKind(int column, int) {
    if (!gKvTestPtr)
        return kNoRecordKind;
    if (column == 0)
        return 0;
    const KvStats* const stats = columnStatistics(column);
    return stats ? stats->kind : kNoRecordKind;
}

ListViewColour SigmaManager::highlightColour(int column, int) {
    RunTemplateManager& data = DataView();
    if (gKvTestPtr && data.columnHighlighting() && column == data.moveTarget())
        return ListViewRgb(128, 255, 128);
    return ListViewRgb(255, 255, 255);
}

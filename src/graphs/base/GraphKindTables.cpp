/*
 * Answers what a graph kind shows by looking up one table row, and passes changes on to the runs
 * of the current test as flags. Nothing is recomputed here: the flags just mark results or plots
 * as outdated.
 */
#include "GraphKindTables.h"

#include "KvTest.h"

#include <array>

namespace {

struct GraphKindRow {
    std::int32_t horizontal;
    std::int32_t vertical;
    std::int32_t slope;
    std::int32_t work;
};

// The row index is the graph kind, so the order must not change. Kind 2 reads row {2, 1, 24, 24}:
// horizontal 2, vertical 1, slope 24, work 24.
constexpr std::array<GraphKindRow, 8> kGraphKinds{{
    {3, 2, 30, 2},
    {3, 1, 29, 1},
    {2, 1, 24, 24},
    {5, 4, 28, 28},
    {3, 4, 31, 4},
    {3, 5, 32, 5},
    {3, 35, 36, 35},
    {2, 35, 37, 35},
}};

constexpr GraphKindRow kUnknownGraphKind{3, 3, 24, 3};

// Negative and too large kinds share the fallback row, so the index below stays in range.
const GraphKindRow& RowOf(std::int32_t graphKind) {
    if (graphKind < 0 || graphKind >= static_cast<std::int32_t>(kGraphKinds.size()))
        return kUnknownGraphKind;
    return kGraphKinds[static_cast<std::size_t>(graphKind)];
}

} // namespace

std::int32_t GraphHorizontalDataKind(std::int32_t graphKind) {
    return RowOf(graphKind).horizontal;
}

std::int32_t GraphVerticalDataKind(std::int32_t graphKind) {
    return RowOf(graphKind).vertical;
}

std::int32_t GraphSlopeDataKind(std::int32_t graphKind) {
    return RowOf(graphKind).slope;
}

std::int32_t WorkInputAxisForGraphKind(std::int32_t graphKind) {
    return RowOf(graphKind).work;
}

namespace {

// The revision is raised first, so it stays raised even if the walk over the runs throws.
void DefinitionChangedOverRuns(const KvCoefficientPtr& coefficient) {
    coefficient->setRevisionNo(coefficient->getRevisionNo() + 1);
    // Walked by index: an empty entry of the run list throws like a missing test.
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(gKvTestPtr->runs().size()); ++index)
        gKvTestPtr->runs()[static_cast<std::size_t>(index)]->setNeedsResults(true);
}

} // namespace

void InstallCoefficientDefinitionReaction() {
    InstallCoefficientDefinitionChanged(DefinitionChangedOverRuns);
}

void FlagAllRunsChanged() {
    gKvTestPtr->flagAllRunsChanged();
}

void FlagSelectedRunChanged() {
    if (!gKvTestPtr)
        return;
    // Stops at the first selected run; empty entries are skipped here instead of throwing.
    for (const KvRunPtr& run : gKvTestPtr->runs()) {
        if (run && run->isSelected()) {
            run->setNeedsGraphs(true);
            return;
        }
    }
}

bool GraphIsLoadKind(std::int32_t quantityKind) {
    return quantityKind == 1 || quantityKind == 21 || quantityKind == 22 || quantityKind == 23;
}

// Just a direction of exactly -1 changes anything; graph kind 2 then gets -1 on both axes.
double GraphHorizontalSign(std::int32_t graphKind, std::int32_t loadDirection) {
    if (loadDirection != -1)
        return 1.0;
    if (graphKind == 2 || graphKind == 3)
        return -1.0;
    return graphKind >= 0 && graphKind <= 7 ? 1.0 : 0.0;
}

double GraphVerticalSign(std::int32_t graphKind, std::int32_t loadDirection) {
    if (loadDirection != -1)
        return 1.0;
    if (graphKind >= 0 && graphKind <= 5)
        return -1.0;
    return graphKind == 6 || graphKind == 7 ? 1.0 : 0.0;
}

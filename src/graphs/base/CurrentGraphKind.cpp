/*
 * Answers which graph kind is current, either from an installed question or from the active view
 * of the current test. The load/distance and stress/strain checks go through the same function, so
 * an installed question steers them too.
 */
#include "CurrentGraphKind.h"

#include "KvTest.h"
#include "ZendalSeamRegistry.h"

std::int32_t activeViewIndex = 0;

namespace {

constexpr std::int32_t kLoadDistanceGraph = 2;
constexpr std::int32_t kStressStrainGraph = 3;

CurrentGraphKindQuestion gQuestion = nullptr;

std::int32_t ActiveViewFirstKind() {
    if (!gKvTestPtr)
        return kLoadDistanceGraph;
    const std::vector<KvGraphView>& views = gKvTestPtr->graphViews();
    // The index may stem from another test: 3 with only two views gives the load/distance kind.
    // The negative check must precede the cast to an unsigned index.
    if (activeViewIndex < 0 || activeViewIndex >= static_cast<std::int32_t>(views.size()))
        return kLoadDistanceGraph;
    const std::vector<std::int32_t>& kinds = views[static_cast<std::size_t>(activeViewIndex)].graphKinds;
    return kinds.empty() ? kLoadDistanceGraph : kinds.front();
}

const ZendalSeamRegistry::Declaration kInstallCurrentGraphKindSeam(
    "InstallCurrentGraphKind", [] { return gQuestion != nullptr; }, ZendalSeamRegistry::Default::Real);

} // namespace

void InstallCurrentGraphKind(CurrentGraphKindQuestion question, std::source_location where) {
    gQuestion = question;
    kInstallCurrentGraphKindSeam.recordInstall(where);
}

std::int32_t CurrentGraphKind() { return gQuestion ? gQuestion() : ActiveViewFirstKind(); }

bool IsLoadDistanceGraph() { return CurrentGraphKind() == kLoadDistanceGraph; }

bool IsStressStrainGraph() { return CurrentGraphKind() == kStressStrainGraph; }

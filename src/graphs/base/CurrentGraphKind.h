#pragma once

#include <cstdint>
#include <source_location>

// Index of the graph view of the current test whose graphs the graph pane shows; process-wide, starts 0.
// It is not reset when another test becomes current: a value that is not the index of one of the
// current test's views counts as no active view. GUI thread only.
extern std::int32_t activeViewIndex;

// The graph kind (0-7) of the current test's active graph view: its first kind; the load/distance
// graph (2) without a current test, without views, without an active view or when that view has no
// kinds. A question installed in its place (tests) answers instead; null goes back to the views.
using CurrentGraphKindQuestion = std::int32_t (*)();
void InstallCurrentGraphKind(CurrentGraphKindQuestion question,
                             std::source_location where = std::source_location::current());
std::int32_t CurrentGraphKind();
// CurrentGraphKind is 2 (load against distance) or 3 (stress against strain).
bool IsLoadDistanceGraph();
bool IsStressStrainGraph();

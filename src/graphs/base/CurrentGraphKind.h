#pragma once

#include <cstdint>

// The graph kind (0-7) of the current test's active graph view. The graph pane installs the real
// question when it is built; until then the answer is the load/distance graph (2). Null goes back to
// that. GUI thread only.
using CurrentGraphKindQuestion = std::int32_t (*)();
void InstallCurrentGraphKind(CurrentGraphKindQuestion question);
std::int32_t CurrentGraphKind();

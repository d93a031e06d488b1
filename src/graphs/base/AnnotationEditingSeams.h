#pragma once

#include "KvTest.h"

#include <cstdint>
#include <source_location>

// Where a press on an annotation stands, one value for every annotation: 1 a press has started, 2 a
// move has changed a position, 3 the edit has ended. The graph and its tools read it. GUI thread only.
extern std::int32_t AnnotationDragPhase;

// Whether the coefficient definition or the test steps view is showing, so that a press on a box picks
// a coefficient. The test builder installs the real question at start-up; until then the answer is
// false. Null goes back to that.
using TestEditingActiveQuestion = bool (*)();
void InstallIsTestEditingActive(TestEditingActiveQuestion question,
                                std::source_location where = std::source_location::current());
bool IsTestEditingActive();

// Whether the logged-in user may edit the test (with `report` the refusal is shown). The application
// installs its check at start-up; until then nothing refuses. Null goes back to that.
using TestEditAllowedCheck = bool (*)(const KvTestPtr& test, bool report);
void InstallCheckTestEditAllowed(TestEditAllowedCheck check,
                                 std::source_location where = std::source_location::current());
// The current test, silently.
bool CurrentTestEditAllowed();

#pragma once

#include "KvCoefficient.h"

#include <functional>
#include <source_location>

// The coefficient being edited in the coefficient definition view, as the toolbars below the test
// builder ask for it. The definition view installs its answer at start-up; until then no coefficient
// is edited. GUI thread only.
using EditedCoefficientQuery = std::function<KvCoefficientPtr()>;
// An empty function goes back to none.
void InstallEditedCoefficient(EditedCoefficientQuery query,
                              std::source_location where = std::source_location::current());
// Empty when none is edited.
KvCoefficientPtr EditedCoefficient();
// The edited coefficient exists and is locked from editing.
bool EditedCoefficientIsLocked();

#pragma once

#include "Coordinator.h"

// Whether the results are shown against their tolerances (result format 1) rather than as values.
inline bool ResultsShowTolerances() {
    return Coordinator::instance().resultFormat() == 1;
}

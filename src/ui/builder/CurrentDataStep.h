#pragma once

#include "KvDataStep.h"
#include "KvTest.h"

// The data step of the current test; null without a test or a data step.
inline KvDataStep* CurrentDataStep() {
    return gKvTestPtr ? dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep()) : nullptr;
}

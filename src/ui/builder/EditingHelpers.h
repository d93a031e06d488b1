#pragma once

#include "KvCoefficient.h"

#include <string>

// The coefficient being defined in the coefficient definition view; empty at start. Every editor
// section reads it through the counted pointer it was built with. GUI thread only.
extern KvCoefficientPtr gEditedCoefficient;

class KvDataStep;

// The data step's coefficient at count n (from 0) among those of that tool name, in list order; empty
// when there are n or fewer.
KvCoefficientPtr FindToolCoefficient(KvDataStep& dataStep, const std::wstring& toolName, int n);

// x written with "%f" (six decimals).
std::wstring FormatDouble(double x);

// Adds the coefficient to the current test's data step (its label made unique among the results) and,
// when a run is selected, computes it on that run twice in succession: a result that reads another
// result of the step sees that one's new value the second time. Skips what has no test, step or run.
void AddCoefficientToDataStepOnSelectedRun(const KvCoefficientPtr& coefficient);

// The operator is editing a test: the definition view shows a formula super coefficient, or the
// Coordinator is in the tests' steps mode.
bool TestEditingIsActive();

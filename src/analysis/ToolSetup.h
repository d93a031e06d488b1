#pragma once

#include "KvCoefficient.h"

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

// What a new tool coefficient starts with: the step numbers its scopes begin and end at, the data kinds
// it reports on the load, distance and time sides, and whether the user may change the current test
// (which decides its display modes). No state; GUI thread.

// "1".
std::wstring FirstStepNumberText();
// The steps of the current test; 0 without one.
std::int32_t CurrentTestStepCount();
// The step count as decimal text; "0" without a test.
std::wstring LastStepNumberText();
// True without a test; else the edit check, which posts nothing.
bool CanEditCurrentTest();
// Stress (4) and strain (5) when the test's sample has a cross-section and gauge length, else load (1)
// and distance (2); time is always 3.
std::int32_t LoadInputAxisKind();
std::int32_t DistanceInputAxisKind();
std::int32_t TimeInputAxisKind();

// Puts the coefficient into the current test's data step and computes it on the selected run. The test
// builder installs its own at start-up; null goes back to this least one, which does nothing without a
// test or a data step. Results are found by their labels, so a coefficient whose label another result of
// the step has gets the first free of that label followed by 2, 3, ...
using AddCoefficientToDataStepHandler = void (*)(const KvCoefficientPtr& coefficient);
void InstallAddCoefficientToDataStep(AddCoefficientToDataStepHandler handler,
                                     std::source_location where = std::source_location::current());
void AddCoefficientToDataStep(const KvCoefficientPtr& coefficient);

// The first of the proposed label and the label followed by 2, 3, ... that no result of the list other
// than `self` uses; the proposal itself when it equals `previous`.
std::wstring UniqueResultLabel(const std::vector<KvCoefficientPtr>& results, const KvCoefficient* self,
                               const std::wstring& proposed, const std::wstring& previous);

// Brings the current test's annotation list up to date with the data step. The graph installs it; until
// then nothing happens. Null goes back to that.
using PrepareAnnotationsHandler = void (*)();
void InstallPrepareAnnotationsForDrawing(PrepareAnnotationsHandler handler,
                                         std::source_location where = std::source_location::current());
void PrepareAnnotationsForDrawing();

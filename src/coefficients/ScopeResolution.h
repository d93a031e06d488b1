#pragma once

#include "KvCoefficient.h"

#include <string>

// The lookups the scope resolution makes among a run's results and the data step's coefficients, through
// CoefficientTestContext. GUI thread.

// The run's result coefficient with that label, unless its start or end scope is anchored on a
// coefficient whose own start or end scope names the label again (an anchor loop of two); empty without
// the run or the coefficient.
KvCoefficientPtr findAnchorCoefficient(const ZendalDataGuid& runId, const std::wstring& label);

// The label of the data step's last slope result; empty when there is none or no test.
std::wstring LastSlopeResultLabel();

// The data step's coefficient whose label equals the text ignoring case; empty when none.
KvCoefficientPtr findCoefficientByLabel(const std::wstring& label);

// Whether the coefficient with the label may take `dependency` as what it depends on: a number or not
// set, or another coefficient of the data step (the text then takes that coefficient's exact label)
// through which no dependency loop runs.
bool EvaluateDependentCoefficient(const std::wstring& label, std::wstring& dependency);

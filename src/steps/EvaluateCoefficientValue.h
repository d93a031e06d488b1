#pragma once

#include <string>

// A coefficient's value text as a number: the number itself, or a name of a result of the current run,
// a test variable or an ask-step answer, with an optional leading minus sign. A name that resolves to
// nothing throws. GUI thread only.
double EvaluateCoefficientValue(const std::wstring& valueText);
// A test variable or an answer by its whole name (no sign, no run results).
double lookupFormulaValueAsDouble(const std::wstring& text);
// Whether one of the two above, or a result of the current run, can resolve the text.
bool canLookupFormulaValue(const std::wstring& text);
// Gives the coefficients the three above for the current test's value texts; once at start-up, after
// the test engine answers the coefficients.
void InstallCoefficientValueLookup();

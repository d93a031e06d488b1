#pragma once

#include <string>

// The key text (label) of the last slope coefficient of the current test's data step, searched from the
// last coefficient to the first; empty without a current test, a data step or a slope coefficient.
std::wstring LastSlopeCoefficientKey();

#pragma once

#include "CoefficientText.h"

#include <span>

// Several base values of one coefficient in place as its display values, each as
// KvCoefficient::displayValue gives it, the kind taken from the coefficient's value field and the display
// unit and resolution read from the settings once (a tolerance check converts its value and both limits).
// A unit the units table does not know gives NaN and one main-log line.
void ToDisplayValues(const CoefficientFieldPtr& valueField, std::span<double> values);

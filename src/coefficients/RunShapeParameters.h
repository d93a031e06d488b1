#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A run's specimen shape as the stress and strain conversions take it: "CoefShapeGaugeLength" and
// "CoefCrossSectionalArea", each present only when the run holds it set.
using RunShapeParameters = std::vector<std::pair<std::wstring, double>>;

// The value under `name`; nothing when the list lacks it.
std::optional<double> FindShapeParameter(const RunShapeParameters& shape, const std::wstring& name);

// The conversions between measured and specimen-relative values, as the run curve does them.
enum class ShapeConversion { DistanceToStrain, StrainToDistance, LoadToStress, StressToLoad };

// One UTF-16 unit in upper case, the same in every locale: ASCII and the Latin-1 letters.
wchar_t UpperCaseUnit(wchar_t unit);
// Equal unit by unit after UpperCaseUnit.
bool EqualsNoCase(const std::wstring& first, const std::wstring& second);

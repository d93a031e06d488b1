#pragma once

#include <cstdint>
#include <string>

// How a data kind (the textType of a value field) maps to the current display-format settings: its
// resolution and its unit. Every call reads the settings afresh (DisplayFormatSource); a missing record
// or item throws BaseException "operator->() NULL PTR". GUI thread only.

// The display resolution of the kind; 0.001 for the scalar kind 13, and for a kind without a resolution
// (which also writes "unrecognized type in get resolution\n" to the debug log).
double KindResolution(std::int32_t kind);

// The unit of a kind and, for a ratio kind, the unit of its denominator (a unit id or a rate setting).
struct UnitKindTexts {
    std::wstring unit;
    std::wstring denominator;
    bool operator==(const UnitKindTexts&) const = default;
};
// Both empty for the scalar kind 13; for a kind without a unit both empty and the debug-log line.
UnitKindTexts ResolutionTextForUnitKind(std::int32_t kind);

// The current test's sample step defines a cross-section, a gauge length, or both; false without a
// current test or sample step.
bool CurrentTestHasCrossSection();
bool CurrentTestHasGaugeLength();
bool CurrentTestHasSampleGeometry();

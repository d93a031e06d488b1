#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// One unit of measure: its key (as the display settings store it), descriptive texts, the quantity group
// it belongs to and the two factors to and from the group's base unit.
struct UnitsTableRow {
    std::wstring_view key;
    std::wstring_view systemOfUnits;
    std::wstring_view longName;
    std::wstring_view abbreviation;
    std::wstring_view abbreviation2;
    std::wstring_view group;
    double fromBase; // value in this unit = value in the base unit x fromBase
    double toBase;   // value in the base unit = value in this unit x toBase
};

// The fixed table of units, in lookup order (the first row with a key wins). Read-only; safe from any
// thread.
std::span<const UnitsTableRow> UnitsTableRows();

// The first row whose key equals the given one exactly (case-sensitive, no trimming); null when none.
const UnitsTableRow* FindUnitsTableRow(std::wstring_view unitKey);

// The value, held in the base unit of its quantity, in the unit of the key. The empty key and the rate
// settings "RateSeconds" and "RateMinutes" leave it unchanged. A key the table does not know has no
// answer: the caller decides how to show that, never a made-up number.
std::optional<double> ConvertFromBaseUnit(double value, std::wstring_view unitKey);

// The value, given in the unit of the key, in the base unit of its quantity; same keys as above.
std::optional<double> ConvertToBaseUnit(double value, std::wstring_view unitKey);

// The quantity group of the unit, or the empty text when the key is not in the table.
std::wstring UnitGroupOf(std::wstring_view unitKey);

#pragma once

#include <cstdint>
#include <span>

// One button of the formula keypad that the if step's editor builds: its phrase key (label and
// identity) and its key code.
struct FormulaKeypadKey {
    const wchar_t* key;
    std::int32_t code;
};

// The 29 keys in the order the keypad lays them out, then the end marker (empty key, code 0) that the
// editor walks up to.
std::span<const FormulaKeypadKey> FormulaKeypadKeys();

// The button width in layout units: "KeyboardEnterField" is twice as wide as the others.
std::int32_t FormulaKeypadKeyWidth(const FormulaKeypadKey& key);

#pragma once

#include "CoefficientText.h"
#include "KvCoefficient.h"

#include <cstdint>
#include <string>

// What the run views read off a run's coefficient.
namespace RunCoefficientValue {

// The control type of a field that offers a choice of entries.
inline constexpr std::int32_t kChoiceField = 5;

// Shown where a result has no value yet.
inline constexpr const wchar_t* kUndefinedText = L"XX.XXX";

inline std::int32_t KindOf(const KvCoefficient& coefficient) {
    return coefficient.valueHolder()->textType();
}

inline std::wstring ValueText(const KvCoefficient& coefficient) {
    return coefficient.valueHolder()->toWideString();
}

// A text always has a value; a number has one unless it is unset.
inline bool HasValue(const KvCoefficient& coefficient) {
    return KindOf(coefficient) == 0 || !IsUnsetValueText(ValueText(coefficient));
}

} // namespace RunCoefficientValue

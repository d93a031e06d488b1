#pragma once

#include "KvTestStep.h"
#include "SmartCountedPtr.h"

#include <span>
#include <type_traits>

// One coefficient that a step makes when it is built: how it is made, and the full-name phrase the step
// passes (null: the class's own), with a second phrase for a step built for heights instead of lengths.
struct StepCoefficientRow {
    KvCoefficientPtr (*make)(const wchar_t* fullName);
    const wchar_t* fullName = nullptr;
    const wchar_t* heightFullName = nullptr;
};

// A class that takes no full-name phrase throws BaseException when one is passed.
void RefuseFullName(const wchar_t* fullName);

template <class Coefficient> KvCoefficientPtr MakeRowCoefficient(const wchar_t* fullName) {
    if constexpr (std::is_constructible_v<Coefficient, ZendalDataGuid>) {
        if (fullName)
            return MakeCounted<Coefficient>(ZendalDataGuid(fullName));
    } else {
        RefuseFullName(fullName);
    }
    return MakeCounted<Coefficient>();
}

template <class Coefficient>
constexpr StepCoefficientRow Row(const wchar_t* fullName = nullptr, const wchar_t* heightFullName = nullptr) {
    return {MakeRowCoefficient<Coefficient>, fullName, heightFullName};
}

// The rows' coefficients added to the step in order, each with load type 0.
void AddCoefficientRows(KvTestStep& step, std::span<const StepCoefficientRow> rows, bool height);

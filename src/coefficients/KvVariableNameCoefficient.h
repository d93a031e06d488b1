#pragma once

#include "KvParameterCoefficient.h"

#include <string>

// The name of the test variable a calculation step fills, at most 8 characters.
class KvVariableNameCoefficient : public KvParameterCoefficient<KvVariableNameCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvVariableNameCoefficient",
                                                   .keyPhrase = L"CoefVariableName",
                                                   .fullNamePhrase = L"CoefVariableFullName",
                                                   .defaultText = L"",
                                                   .maxLen = 8};

    // An empty name (clone, the factory and the calculation step's repair).
    KvVariableNameCoefficient() = default;
    // The name as value and as label, so the variable is listed under its own name.
    explicit KvVariableNameCoefficient(const std::wstring& name);

    bool isPlainValue() const override { return false; }
};

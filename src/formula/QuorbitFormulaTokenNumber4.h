#pragma once

#include "QuorbitFormulaToken.h"

#include <atomic>
#include <cstdint>
#include <string>

// A literal number, and the base of every operand. The display text is what the operator typed (or what
// the stored form held); a number read by the tokenizer, and a value computed while solving, have none.
class QuorbitFormulaTokenNumber4 : public QuorbitFormulaToken {
public:
    static constexpr const wchar_t* kId = L"FormulaNumber";

    explicit QuorbitFormulaTokenNumber4(double value);
    // Display text `text`, value read from it as a number: the first comma counts as a decimal point, and
    // a text that does not read as a number gives 0.
    explicit QuorbitFormulaTokenNumber4(const std::wstring& text);
    ~QuorbitFormulaTokenNumber4() override;

    bool isNumber() const override;
    std::int32_t precedence() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
    double value() const override;
    void setValue(double value) override;
    std::wstring text() const override;

    // Where the value is held, for a compiled program that reads it on every solve.
    const double* storedValue() const { return &m_value; }
    // Counts the setValue calls of every number, so that a compiled program that folded literals sees
    // at once that none has changed.
    static std::uint64_t valuesSetCount() { return s_valuesSet.load(std::memory_order_relaxed); }

    // A number as text that reads back as exactly the same double, whatever the user's locale.
    static std::wstring numberText(double value);
    // A number text read as the display-text constructor reads it.
    static double valueOfText(const std::wstring& text);

protected:
    QuorbitFormulaTokenNumber4(const ZendalDataGuid& idPhrase, double value);

private:
    static std::atomic<std::uint64_t> s_valuesSet;

    double m_value = 0.0;
    std::wstring m_displayText;
};

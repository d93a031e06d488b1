#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>

class QuorbitFormulaToken;

// The outcome of tokenizing or solving a formula. The default object means "no error"; an error names
// the phrase key of what went wrong, what failed, where in the formula text and the value concerned.
class QuorbitFormulaSolveError {
public:
    // Phrase keys of the errors.
    static constexpr const wchar_t* kUnknownToken = L"FormulaErrorUnknownToken";
    static constexpr const wchar_t* kMissingChannel = L"FormulaErrorMissingChannel";
    static constexpr const wchar_t* kMissingDimension = L"FormulaErrorMissingDimension";
    static constexpr const wchar_t* kDivideBy0 = L"FormulaErrorDivideBy0";
    // Structural faults found while solving, so a malformed formula is never a bare "false".
    static constexpr const wchar_t* kEmptyFormula = L"FormulaErrorEmpty";
    static constexpr const wchar_t* kUnmatchedParenthesis = L"FormulaErrorUnmatchedParenthesis";
    static constexpr const wchar_t* kMisplacedSeparator = L"FormulaErrorMisplacedSeparator";
    static constexpr const wchar_t* kMissingOperand = L"FormulaErrorMissingOperand";
    static constexpr const wchar_t* kMissingOperator = L"FormulaErrorMissingOperator";
    static constexpr const wchar_t* kMisplacedToken = L"FormulaErrorMisplacedToken";

    QuorbitFormulaSolveError() = default;
    QuorbitFormulaSolveError(const ZendalDataGuid& errorId, const ZendalDataGuid& textId,
                             std::int32_t position, double value);
    virtual ~QuorbitFormulaSolveError();

    // A structural fault at `token`: its id phrase and text position; with no token, the error key
    // itself and position 0.
    static SmartCountedPtr<QuorbitFormulaSolveError> at(const wchar_t* errorId, const QuorbitFormulaToken* token);

    const ZendalDataGuid& errorId() const { return m_errorId; }
    const ZendalDataGuid& textId() const { return m_textId; }
    std::int32_t position() const { return m_position; }
    double value() const { return m_value; }
    bool hasError() const { return !m_textId.isEmpty(); }

private:
    ZendalDataGuid m_errorId;
    ZendalDataGuid m_textId;
    std::int32_t m_position = -1;
    double m_value = 0.0;
};

#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

class QuorbitFormulaSolveError;
class QuorbitFormulaToken;
class QuorbitFormulaVariableList;

// Text upper-cased as the tokenizer reads it: only the letters a to z change.
std::wstring FormulaUpperCased(std::wstring text);

// The value stack of a solve: its back is the top.
using FormulaValueStack = std::deque<SmartCountedPtr<QuorbitFormulaToken>>;

// One element of a formula. The id phrase names the kind: key in the token registry, tokenId of the
// stored form and phrase key of the default display text. The virtual operations tell the tokenizer how
// the kind reads from text, the conversion to postfix its role, and the evaluator how it computes.
class QuorbitFormulaToken {
public:
    explicit QuorbitFormulaToken(const ZendalDataGuid& idPhrase);
    QuorbitFormulaToken(const QuorbitFormulaToken&) = delete;
    QuorbitFormulaToken& operator=(const QuorbitFormulaToken&) = delete;
    virtual ~QuorbitFormulaToken();

    // Role.
    virtual bool isNumber() const;
    virtual bool isOperator() const;
    virtual bool isFunction() const;
    virtual bool isConditional() const;
    virtual bool isArgumentSeparator() const;
    virtual bool isSourced() const;
    virtual bool isCoefficient() const;
    virtual std::int32_t arity() const;
    virtual bool isLeftAssociative() const;
    virtual bool isRightAssociative() const;
    virtual std::int32_t precedence() const;
    virtual bool isLeftParenthesis() const;
    virtual bool isRightParenthesis() const;

    // Reading and computing.
    virtual bool parse(const std::wstring& text, std::int32_t& position,
                       SmartCountedPtr<QuorbitFormulaToken>& token,
                       QuorbitFormulaVariableList* variables) const;
    virtual bool evaluate(FormulaValueStack& valueStack, double& result,
                          SmartCountedPtr<QuorbitFormulaSolveError>& error,
                          QuorbitFormulaVariableList* variables, bool checkOnly, const ZendalDataGuid& runId);

    // State and display.
    virtual std::int32_t textPosition() const;
    virtual void setTextPosition(std::int32_t position);
    virtual double value() const;
    virtual void setValue(double value);
    virtual std::wstring text() const;
    virtual std::wstring data2Text() const;
    // What the stored form keeps as "tokenData" so the kind reads back: the display text, unless the
    // kind is found again by something else (a readout operand by its record's name).
    virtual std::wstring storedText() const;
    virtual void renameReference(const std::wstring& oldName, const std::wstring& newName);
    virtual bool keepsSource() const;

    const ZendalDataGuid& idPhrase() const { return m_idPhrase; }

protected:
    // True when `literal` stands in `text` at `position`, entirely within the text.
    static bool matchesAt(const std::wstring& text, std::int32_t position, std::wstring_view literal);
    // The length of the first of `literals` that stands at `position`, or 0 when none does.
    static std::int32_t matchedLength(const std::wstring& text, std::int32_t position,
                                      std::initializer_list<std::wstring_view> literals);

private:
    std::int32_t m_textPosition = -1;
    const ZendalDataGuid m_idPhrase;
};

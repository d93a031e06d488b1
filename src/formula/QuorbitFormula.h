#pragma once

#include "FormulaProgram.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaToken.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>
#include <vector>

class QuorbitFormulaVariableList;

// A parsed formula: its tokens in infix order. Built from text by the tokenizer, token by token by the
// formula box or from the stored form, and solved to one double by conversion to postfix order (an
// operator stack) and evaluation on a value stack.
//
// The postfix order depends only on the tokens' roles, so it is worked out once per token list and kept
// until the list changes, made into a program of plain doubles and operation codes (FormulaProgram). A
// formula with a token the program does not know (a function that inspects its operand's source) is
// evaluated through the value stack of tokens instead. Both give the same results and the same errors.
class QuorbitFormula {
public:
    QuorbitFormula();
    QuorbitFormula(const QuorbitFormula&) = delete;
    QuorbitFormula& operator=(const QuorbitFormula&) = delete;
    virtual ~QuorbitFormula();

    // Stores the text upper-cased and reads it into tokens; false (and no tokens) when some text is not a
    // token, with "FormulaErrorUnknownToken" and its position in `error`.
    virtual bool setText(const std::wstring& text, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                         QuorbitFormulaVariableList* variables);
    // The token at a 0-based index; an empty pointer when the index is outside the list.
    virtual SmartCountedPtr<QuorbitFormulaToken> getToken(std::int32_t index) const;
    // Skips blanks (the space only) and reads one token; false at the end of the text or when nothing
    // matches (then `error` holds the unknown-token error).
    virtual bool nextToken(const std::wstring& text, std::int32_t& position,
                           SmartCountedPtr<QuorbitFormulaToken>& token,
                           SmartCountedPtr<QuorbitFormulaSolveError>& error,
                           QuorbitFormulaVariableList* variables);
    virtual void clearTokens();
    // Empty pointers are not stored.
    virtual void appendToken(const SmartCountedPtr<QuorbitFormulaToken>& token);
    // Before the token at `index`, clamped to the list.
    virtual void insertToken(const SmartCountedPtr<QuorbitFormulaToken>& token, std::int32_t index);
    // Formula-box entry of "0" to "9", "." or "-" at the cursor (the count of tokens before the caret).
    // False means one more token now stands before the caret, so the box moves its caret on.
    virtual bool enterNumberText(const std::wstring& text, std::int32_t& cursor);
    // Formula-box entry of typed coefficient-name text at the cursor.
    virtual void enterCoefficient(const std::wstring& text, std::int32_t& cursor);
    virtual std::int32_t tokenCount() const;
    // The names its coefficient operands read, as they stand now: all it can read of a run.
    std::vector<std::wstring> coefficientNames() const;
    // 1-based; nothing below 1, the last token above the count.
    virtual void removeToken(std::int32_t position);
    // Converts to postfix and evaluates. `result` is 0 unless solving succeeds. A malformed formula and an
    // operand that cannot be read give false with the error in `error`. A division by zero does not fail:
    // it yields 0, solving goes on, and true comes back with the divide-by-zero error left in `error`.
    virtual bool solve(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                       QuorbitFormulaVariableList* variables, bool checkOnly, const ZendalDataGuid& runId) {
        // The formula as it was last solved, the caller holding no error: its program's answer when it
        // has it at hand (one number, a chain over a kept read) without a call, else its program run.
        if (error.get() == s_noError && m_programReady && !m_program.literalSetSinceBuild()) [[likely]] {
            if (m_program.runAtOnce(result, runId))
                return true;
            result = 0.0;
            return m_program.runBuilt(result, error, variables, checkOnly, runId);
        }
        result = 0.0;
        return solveInFull(result, error, variables, checkOnly, runId);
    }
    // Replaces the operand `token` at `index` by a number of its text followed by `text` ("-" toggles a
    // leading minus instead); with no token, inserts a number of `text`. `index` then moves on by one.
    virtual void appendTextToNumber(const SmartCountedPtr<QuorbitFormulaToken>& token,
                                    const std::wstring& text, std::int32_t& index);
    // The same with a coefficient token that holds only the combined text as its name.
    virtual void appendTextToCoefficient(const SmartCountedPtr<QuorbitFormulaToken>& token,
                                         const std::wstring& text, std::int32_t& index);
    virtual void renameReference(const std::wstring& oldName, const std::wstring& newName);

    // The text as last given to setText, upper-cased.
    const std::wstring& text() const { return m_text; }

    // Whether the parts made only of literals are computed once rather than on every solve (the
    // default); the result is the same either way.
    void setFoldsConstants(bool folds) {
        m_foldsConstants = folds;
        tokensChanged();
    }

private:
    void tokensChanged() {
        m_compiled = false;
        m_programReady = false;
    }
    void compile();
    bool convertToPostfix();
    static const QuorbitFormulaSolveError* const s_noError;

    // Solving with an error to clear, the first time after a change, through the program's steps or
    // through the tokens.
    [[gnu::noinline]] bool solveInFull(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                       QuorbitFormulaVariableList* variables, bool checkOnly,
                                       const ZendalDataGuid& runId);
    bool solveThroughTokens(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                            QuorbitFormulaVariableList* variables, bool checkOnly,
                            const ZendalDataGuid& runId);
    SmartCountedPtr<QuorbitFormulaToken> makeCoefficientToken(const std::wstring& name) const;

    std::wstring m_text;
    std::vector<SmartCountedPtr<QuorbitFormulaToken>> m_tokens;

    // Worked out from the token list when it is first solved after a change.
    bool m_compiled = false;
    std::vector<SmartCountedPtr<QuorbitFormulaToken>> m_postfix;
    SmartCountedPtr<QuorbitFormulaSolveError> m_conversionError;
    bool m_foldsConstants = true;
    bool m_runsProgram = false;
    // Compiled, and run as a program.
    bool m_programReady = false;
    FormulaProgram m_program;
};

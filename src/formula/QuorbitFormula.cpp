/*
 * Turns formula text or single key entries into a token list and works out its value. Text goes
 * through setText and nextToken, while the entry methods edit the list at a cursor that counts the
 * tokens before the caret. Code that adds, removes or replaces tokens calls tokensChanged, which
 * makes the next solve convert the list again. That solve passes through solveInFull to compile,
 * which fills m_postfix and tries to build a program from it. Without a program,
 * solveThroughTokens walks m_postfix with a value stack. A conversion error is kept with the
 * compiled state and handed out again until the list changes.
 */
#include "QuorbitFormula.h"

#include "FormulaTokenFactory.h"
#include "FormulaTokenRegistry.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenNumber4WithSource.h"
#include "QuorbitFormulaTokenOperatorSubtraction.h"

#include <algorithm>

namespace {

// The no-error object never changes, so every caller can share one.
const SmartCountedPtr<QuorbitFormulaSolveError>& NoError() {
    // A function-local static is built on first use, so it already exists when the initializer of
    // s_noError calls this during static initialization.
    static const SmartCountedPtr<QuorbitFormulaSolveError> noError(new QuorbitFormulaSolveError());
    return noError;
}

// A caller that solves again with the same pointer already holds it; two atomic counts saved per solve.
void ClearError(SmartCountedPtr<QuorbitFormulaSolveError>& error) {
    if (error.get() != NoError().get())
        error = NoError();
}

// The cast also accepts classes derived from QuorbitFormulaTokenNumber4, so callers that treat
// coefficients differently test isCoefficient as well.
bool IsOperand(const QuorbitFormulaToken* token) {
    return dynamic_cast<const QuorbitFormulaTokenNumber4*>(token) != nullptr;
}

bool StartsWithMinus(const std::wstring& text) {
    return !text.empty() && text.front() == L'-';
}

// The text of an edited operand: the typed text appended, or for "-" a leading minus toggled.
std::wstring CombinedText(const SmartCountedPtr<QuorbitFormulaToken>& token, const std::wstring& typed) {
    // An operand "12" with "." typed gives "12."; with "-" it gives "-12", and a second "-" gives
    // "12" again. With no token, "-" alone gives "-".
    std::wstring combined = token ? token->text() : std::wstring();
    if (typed != L"-")
        return combined + typed;
    if (StartsWithMinus(combined))
        return combined.substr(1);
    return L"-" + combined;
}

SmartCountedPtr<QuorbitFormulaToken> NumberOf(const std::wstring& text) {
    return SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(text));
}

// Wraps a computed value for the value stack. When the token it came from keeps its source, the
// new token is given that token too, so that a later function can still look at where its operand
// came from.
SmartCountedPtr<QuorbitFormulaToken> NewValueToken(double value,
                                                   const SmartCountedPtr<QuorbitFormulaToken>& from) {
    if (from->keepsSource())
        return SmartCountedPtr<QuorbitFormulaToken>(
            new QuorbitFormulaTokenNumber4WithSource(value, from.get()));
    return SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(value));
}

} // namespace

// Looked up once, so that the check in every solve is one comparison.
const QuorbitFormulaSolveError* const QuorbitFormula::s_noError = NoError().get();

QuorbitFormula::QuorbitFormula() = default;

QuorbitFormula::~QuorbitFormula() = default;

bool QuorbitFormula::setText(const std::wstring& text, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                             QuorbitFormulaVariableList* variables) {
    // Must come first: nextToken returns false both at the end of the text and on a failure, and
    // only the error tells the two apart after the loop.
    ClearError(error);
    m_text = FormulaUpperCased(text);
    m_tokens.clear();
    // This one call also covers the pushes below, which go straight into m_tokens, because compile
    // runs only from a solve.
    tokensChanged();

    std::int32_t position = 0;
    std::int32_t previousEnd = 0;
    SmartCountedPtr<QuorbitFormulaToken> token;
    // A token's position is where the previous one ended, before the blanks that follow it.
    while (nextToken(m_text, position, token, error, variables)) {
        token->setTextPosition(previousEnd);
        m_tokens.push_back(token);
        previousEnd = position;
    }
    // Tokens read before the failure are dropped, so half a formula can't be solved, but m_text
    // keeps the whole text. Empty or blank text is no failure here: it gives true with no tokens,
    // and solving then reports kEmptyFormula.
    if (error->hasError()) {
        m_tokens.clear();
        return false;
    }
    return true;
}

SmartCountedPtr<QuorbitFormulaToken> QuorbitFormula::getToken(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_tokens.size())
        return {};
    return m_tokens[static_cast<std::size_t>(index)];
}

bool QuorbitFormula::nextToken(const std::wstring& text, std::int32_t& position,
                               SmartCountedPtr<QuorbitFormulaToken>& token,
                               SmartCountedPtr<QuorbitFormulaSolveError>& error,
                               QuorbitFormulaVariableList* variables) {
    if (position < 0)
        position = 0;
    const std::size_t length = text.size();
    while (static_cast<std::size_t>(position) < length && text[static_cast<std::size_t>(position)] == L' ')
        ++position;
    // At the end of the text the error is left as it was, and position has moved past the trailing
    // blanks.
    if (static_cast<std::size_t>(position) >= length)
        return false;
    return FormulaTokenRegistry::instance().parseAt(text, position, token, error, variables);
}

void QuorbitFormula::clearTokens() {
    m_tokens.clear();
    tokensChanged();
}

void QuorbitFormula::appendToken(const SmartCountedPtr<QuorbitFormulaToken>& token) {
    if (!token)
        return;
    m_tokens.push_back(token);
    tokensChanged();
}

void QuorbitFormula::insertToken(const SmartCountedPtr<QuorbitFormulaToken>& token, std::int32_t index) {
    if (!token)
        return;
    // With three tokens, an index of -1 inserts at the front and 9 appends.
    const std::int32_t clamped = std::clamp(index, 0, tokenCount());
    m_tokens.insert(m_tokens.begin() + clamped, token);
    tokensChanged();
}

std::int32_t QuorbitFormula::tokenCount() const {
    return static_cast<std::int32_t>(m_tokens.size());
}

// Names come in token order, and one used twice is listed twice.
std::vector<std::wstring> QuorbitFormula::coefficientNames() const {
    std::vector<std::wstring> names;
    for (const SmartCountedPtr<QuorbitFormulaToken>& token : m_tokens)
        if (token->isCoefficient())
            names.push_back(token->text());
    return names;
}

void QuorbitFormula::removeToken(std::int32_t position) {
    if (m_tokens.empty() || position < 1)
        return;
    // Counted like the cursor, so passing the cursor removes the token just before the caret. With
    // three tokens, position 2 erases index 1 and position 7 erases index 2.
    const std::int32_t index = std::min(position, tokenCount()) - 1;
    m_tokens.erase(m_tokens.begin() + index);
    tokensChanged();
}

// Either extends the number or coefficient before the caret, or puts in a new token. The cursor
// moves here only when a number token is added. When a token is replaced it stays, since the count
// before the caret is the same, and after a subtraction it stays because the caller reacts to the
// false.
bool QuorbitFormula::enterNumberText(const std::wstring& text, std::int32_t& cursor) {
    const std::int32_t count = tokenCount();
    // An empty list is handled before the cursor is looked at, so even a negative cursor ends up
    // as 1. A first "-" becomes the text of a number, not a subtraction.
    if (count == 0) {
        appendToken(NumberOf(text));
        cursor = 1;
        return true;
    }
    if (cursor < 0)
        return true;
    const bool minus = StartsWithMinus(text);

    if (cursor >= count) {
        // Held by value, because the calls below may overwrite the slot in m_tokens that it came
        // from.
        const SmartCountedPtr<QuorbitFormulaToken> last = m_tokens.back();
        std::int32_t index = count - 1;
        // Tested before the minus rule, so "-" after a coefficient toggles the minus in its name
        // and doesn't subtract.
        if (last->isCoefficient()) {
            appendTextToCoefficient(last, text, index);
            return true;
        }
        // After an operand (or a closing parenthesis) the minus key means subtraction.
        if (IsOperand(last.get()) || last->isRightParenthesis()) {
            if (minus) {
                appendToken(
                    SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorSubtraction()));
                return false;
            }
            if (IsOperand(last.get())) {
                appendTextToNumber(last, text, index);
                return true;
            }
        }
        // After an operator, a conditional, "(", ")", a function or a separator a new number starts.
        appendToken(NumberOf(text));
        cursor = tokenCount();
        return true;
    }

    const SmartCountedPtr<QuorbitFormulaToken> before = cursor > 0 ? m_tokens[cursor - 1] : nullptr;
    const SmartCountedPtr<QuorbitFormulaToken> at = m_tokens[cursor];
    // The slot of the token before the caret. It is a local copy because the append methods
    // advance the index they are given, and the cursor must not follow.
    std::int32_t index = cursor - 1;
    // With the caret between "12" and "+", typing "4" turns the number into "124". The minus key
    // is kept out, as it would toggle the sign here.
    if (before && IsOperand(before.get()) && !before->isCoefficient() && !minus) {
        appendTextToNumber(before, text, index);
        return true;
    }
    if (before && before->isCoefficient()) {
        appendTextToCoefficient(before, text, index);
        return true;
    }
    if (!IsOperand(at.get())) {
        insertToken(NumberOf(text), cursor);
        ++cursor;
        return true;
    }
    // Before an operand: the minus key after an operand subtracts, anything else starts a new number.
    if (minus && before && (IsOperand(before.get()) || before->isRightParenthesis())) {
        insertToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorSubtraction()),
                    cursor);
        return false;
    }
    insertToken(NumberOf(text), cursor);
    ++cursor;
    return true;
}

// Coefficient text extends a coefficient before the caret, or else becomes a token of its own. A
// number before the caret is not extended.
void QuorbitFormula::enterCoefficient(const std::wstring& text, std::int32_t& cursor) {
    const std::int32_t count = tokenCount();
    if (count == 0) {
        appendToken(makeCoefficientToken(text));
        // appendToken ignores an empty pointer, so the cursor is taken from the real count and not
        // assumed to have grown.
        cursor = tokenCount();
        return;
    }
    if (cursor < 0)
        return;
    if (cursor >= count) {
        std::int32_t index = count - 1;
        if (m_tokens.back()->isCoefficient()) {
            appendTextToCoefficient(m_tokens.back(), text, index);
            return;
        }
        appendToken(makeCoefficientToken(text));
        cursor = tokenCount();
        return;
    }
    if (cursor > 0 && m_tokens[cursor - 1]->isCoefficient()) {
        std::int32_t index = cursor - 1;
        appendTextToCoefficient(m_tokens[cursor - 1], text, index);
        return;
    }
    const SmartCountedPtr<QuorbitFormulaToken> coefficient = makeCoefficientToken(text);
    // Without this test the cursor would move on although nothing was inserted.
    if (!coefficient)
        return;
    insertToken(coefficient, cursor);
    ++cursor;
}

void QuorbitFormula::appendTextToNumber(const SmartCountedPtr<QuorbitFormulaToken>& token,
                                        const std::wstring& text, std::int32_t& index) {
    if (!token) {
        insertToken(NumberOf(text), index);
        ++index;
        return;
    }
    // A new token takes the slot and the old one is not edited, so whoever still holds the old
    // pointer keeps the old number. For "12" at index 0 with "3" typed, the slot then holds "123"
    // and index becomes 1.
    const SmartCountedPtr<QuorbitFormulaToken> number = NumberOf(CombinedText(token, text));
    if (index >= 0 && index < tokenCount()) {
        m_tokens[static_cast<std::size_t>(index)] = number;
        tokensChanged();
    } else {
        insertToken(number, index);
    }
    ++index;
}

void QuorbitFormula::appendTextToCoefficient(const SmartCountedPtr<QuorbitFormulaToken>& token,
                                             const std::wstring& text, std::int32_t& index) {
    // Built before the slot is overwritten, because enterCoefficient passes a reference to that
    // very slot. When no token can be made, the list and index stay as they are.
    const SmartCountedPtr<QuorbitFormulaToken> coefficient =
        makeCoefficientToken(token ? CombinedText(token, text) : text);
    if (!coefficient)
        return;
    if (token && index >= 0 && index < tokenCount()) {
        m_tokens[static_cast<std::size_t>(index)] = coefficient;
        tokensChanged();
    } else {
        insertToken(coefficient, index);
    }
    ++index;
}

void QuorbitFormula::renameReference(const std::wstring& oldName, const std::wstring& newName) {
    for (const SmartCountedPtr<QuorbitFormulaToken>& token : m_tokens)
        token->renameReference(oldName, newName);
}

SmartCountedPtr<QuorbitFormulaToken> QuorbitFormula::makeCoefficientToken(const std::wstring& name) const {
    return FormulaTokenFactory::instance().makeToken(FormulaTokenFactory::kCoefficientId, name,
                                                     std::wstring());
}

// Solving.

bool QuorbitFormula::solveInFull(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                 QuorbitFormulaVariableList* variables, bool checkOnly,
                                 const ZendalDataGuid& runId) {
    ClearError(error);
    // Also guards the calls of m_tokens.front() in compile and solveThroughTokens, which need at
    // least one token.
    if (m_tokens.empty()) {
        error = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kEmptyFormula, nullptr);
        return false;
    }
    // A program can go out of date while the token list stays the same, so it is asked as well. A
    // formula solved through its tokens is compiled again only after tokensChanged.
    if (!m_compiled || (m_runsProgram && !m_program.current()))
        compile();
    if (m_conversionError) {
        error = m_conversionError;
        return false;
    }
    if (m_runsProgram)
        return m_program.run(result, error, variables, checkOnly, runId);
    return solveThroughTokens(result, error, variables, checkOnly, runId);
}

void QuorbitFormula::compile() {
    m_postfix.clear();
    m_conversionError.reset();
    m_program.clear();
    // The program is built only from a complete conversion. A failed one may leave part of the
    // postfix order behind, which is not evaluated because solveInFull tests m_conversionError
    // first.
    m_runsProgram = convertToPostfix() && m_program.build(m_postfix, m_tokens.front().get(), m_foldsConstants);
    // Set after a failure too, so a malformed formula is not converted again on each solve.
    m_compiled = true;
    m_programReady = m_runsProgram;
}

// The shunting-yard method. Every operator, function and conditional is left-associative, so "^" groups
// from the left too; a function on the stack goes out before any operator of its precedence or lower, so
// without parentheses it applies to the operand that directly follows it.
bool QuorbitFormula::convertToPostfix() {
    std::vector<SmartCountedPtr<QuorbitFormulaToken>> operators;
    const auto moveTop = [this, &operators]() {
        m_postfix.push_back(std::move(operators.back()));
        operators.pop_back();
    };
    // Stops with the left parenthesis still on the stack. False means the stack ran out without
    // one.
    const auto moveDownToLeftParenthesis = [&operators, &moveTop]() {
        while (!operators.empty() && !operators.back()->isLeftParenthesis())
            moveTop();
        return !operators.empty();
    };

    for (const SmartCountedPtr<QuorbitFormulaToken>& token : m_tokens) {
        if (token->isNumber()) {
            m_postfix.push_back(token);
        } else if (token->isFunction()) {
            operators.push_back(token);
        } else if (token->isArgumentSeparator()) {
            // Finishes the argument before the separator and keeps the parenthesis for the next
            // one. The separator itself is not output: "f(1 + 2, 3)" becomes 1 2 + 3 f.
            if (!moveDownToLeftParenthesis()) {
                m_conversionError = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kMisplacedSeparator, token.get());
                return false;
            }
        } else if (token->isLeftParenthesis()) {
            operators.push_back(token);
        } else if (token->isRightParenthesis()) {
            if (!moveDownToLeftParenthesis()) {
                m_conversionError = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kUnmatchedParenthesis, token.get());
                return false;
            }
            operators.pop_back();
            // A function directly below the parenthesis owns the arguments just closed, so it must
            // follow them now, before later operators.
            if (!operators.empty() && operators.back()->isFunction())
                moveTop();
        } else {
            if (!token->isOperator() && !token->isConditional()) {
                m_conversionError = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kMisplacedToken, token.get());
                return false;
            }
            const std::int32_t precedence = token->precedence();
            const bool left = token->isLeftAssociative();
            const bool right = token->isRightAssociative();
            // A left parenthesis has no test of its own here. It stops the loop only if its
            // precedence is below that of the operator, so the precedences must keep that order.
            while (!operators.empty()) {
                const std::int32_t topPrecedence = operators.back()->precedence();
                if (!((left && precedence <= topPrecedence) || (right && precedence < topPrecedence)))
                    break;
                moveTop();
            }
            operators.push_back(token);
        }
    }
    // A left parenthesis that was never closed goes out as well, and solveThroughTokens reports it
    // when it meets it.
    while (!operators.empty())
        moveTop();
    return true;
}

bool QuorbitFormula::solveThroughTokens(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                        QuorbitFormulaVariableList* variables, bool checkOnly,
                                        const ZendalDataGuid& runId) {
    FormulaValueStack valueStack;
    // Which token each stack entry came from, to say where a missing operator belongs.
    std::vector<const QuorbitFormulaToken*> origins;
    const auto push = [&valueStack, &origins](SmartCountedPtr<QuorbitFormulaToken> entry,
                                              const QuorbitFormulaToken* origin) {
        // evaluate takes operands off valueStack but knows nothing of origins, so origins is first
        // cut to the same height. If "+" takes both values of "2 3 +", origins drops from two
        // entries to none and then gets the one for the sum.
        origins.resize(valueStack.size());
        valueStack.push_back(std::move(entry));
        origins.push_back(origin);
    };

    for (const SmartCountedPtr<QuorbitFormulaToken>& token : m_postfix) {
        // Must come before the isNumber test: a token that is both would otherwise be pushed
        // without its value being read. The value goes into a new token, so the one in m_postfix
        // is not changed.
        if (token->isSourced()) {
            double value = 0.0;
            if (!token->evaluate(valueStack, value, error, variables, checkOnly, runId))
                return false;
            push(NewValueToken(value, token), token.get());
            continue;
        }
        if (token->isNumber()) {
            push(token, token.get());
            continue;
        }
        if (!token->isOperator() && !token->isFunction() && !token->isConditional()) {
            error = QuorbitFormulaSolveError::at(token->isLeftParenthesis() ? QuorbitFormulaSolveError::kUnmatchedParenthesis
                                                       : QuorbitFormulaSolveError::kMisplacedToken,
                            token.get());
            return false;
        }
        // Checked before evaluate, so that the operands it needs are on the stack. "2 +" leaves
        // one value for an arity of 2 and is reported here.
        if (token->arity() > 0 && static_cast<std::size_t>(token->arity()) > valueStack.size()) {
            error = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kMissingOperand, token.get());
            return false;
        }
        double value = 0.0;
        if (!token->evaluate(valueStack, value, error, variables, checkOnly, runId))
            return false;
        push(NewValueToken(value, token), token.get());
    }

    if (valueStack.size() == 1) {
        result = valueStack.back()->value();
        return true;
    }
    // The formula "()" gets here: it has tokens, but its parentheses leave nothing in the postfix
    // order.
    if (valueStack.empty())
        error = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kEmptyFormula, m_tokens.front().get());
    else
        error =
            QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kMissingOperator, origins.size() > 1 ? origins[1] : nullptr);
    return false;
}

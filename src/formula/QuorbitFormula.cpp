#include "QuorbitFormula.h"

#include "FormulaTokenFactory.h"
#include "FormulaTokenRegistry.h"
#include "FormulaValueOperation.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenNumber4PI.h"
#include "QuorbitFormulaTokenNumber4WithSource.h"
#include "QuorbitFormulaTokenOperatorSubtraction.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// The no-error object never changes, so every caller can share one.
const SmartCountedPtr<QuorbitFormulaSolveError>& NoError() {
    static const SmartCountedPtr<QuorbitFormulaSolveError> noError(new QuorbitFormulaSolveError());
    return noError;
}

// A caller that solves again with the same pointer already holds it; two atomic counts saved per solve.
void ClearError(SmartCountedPtr<QuorbitFormulaSolveError>& error) {
    const SmartCountedPtr<QuorbitFormulaSolveError>& noError = NoError();
    if (error.get() != noError.get())
        error = noError;
}

SmartCountedPtr<QuorbitFormulaSolveError> ErrorAt(const wchar_t* errorId, const QuorbitFormulaToken* token) {
    const ZendalDataGuid id(errorId);
    if (!token)
        return SmartCountedPtr<QuorbitFormulaSolveError>(new QuorbitFormulaSolveError(id, id, 0, 0.0));
    return SmartCountedPtr<QuorbitFormulaSolveError>(
        new QuorbitFormulaSolveError(id, token->idPhrase(), token->textPosition(), 0.0));
}

bool IsOperand(const QuorbitFormulaToken* token) {
    return dynamic_cast<const QuorbitFormulaTokenNumber4*>(token) != nullptr;
}

// The value of a number or PI is read straight from the token; any other operand through value().
const double* DirectValue(const QuorbitFormulaToken& token) {
    const std::type_info& type = typeid(token);
    if (type != typeid(QuorbitFormulaTokenNumber4) && type != typeid(QuorbitFormulaTokenNumber4PI) &&
        type != typeid(QuorbitFormulaTokenNumber4WithSource))
        return nullptr;
    return static_cast<const QuorbitFormulaTokenNumber4&>(token).storedValue();
}

bool StartsWithMinus(const std::wstring& text) {
    return !text.empty() && text.front() == L'-';
}

// The text of an edited operand: the typed text appended, or for "-" a leading minus toggled.
std::wstring CombinedText(const SmartCountedPtr<QuorbitFormulaToken>& token, const std::wstring& typed) {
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

SmartCountedPtr<QuorbitFormulaToken> NewValueToken(double value,
                                                   const SmartCountedPtr<QuorbitFormulaToken>& from) {
    if (from->keepsSource())
        return SmartCountedPtr<QuorbitFormulaToken>(
            new QuorbitFormulaTokenNumber4WithSource(value, from.get()));
    return SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(value));
}

} // namespace

QuorbitFormula::QuorbitFormula() = default;

QuorbitFormula::~QuorbitFormula() = default;

bool QuorbitFormula::setText(const std::wstring& text, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                             QuorbitFormulaVariableList* variables) {
    ClearError(error);
    m_text = FormulaUpperCased(text);
    m_tokens.clear();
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
    const std::int32_t clamped = std::clamp(index, 0, tokenCount());
    m_tokens.insert(m_tokens.begin() + clamped, token);
    tokensChanged();
}

std::int32_t QuorbitFormula::tokenCount() const {
    return static_cast<std::int32_t>(m_tokens.size());
}

void QuorbitFormula::removeToken(std::int32_t position) {
    if (m_tokens.empty() || position < 1)
        return;
    const std::int32_t index = std::min(position, tokenCount()) - 1;
    m_tokens.erase(m_tokens.begin() + index);
    tokensChanged();
}

bool QuorbitFormula::enterNumberText(const std::wstring& text, std::int32_t& cursor) {
    const std::int32_t count = tokenCount();
    if (count == 0) {
        appendToken(NumberOf(text));
        cursor = 1;
        return true;
    }
    if (cursor < 0)
        return true;
    const bool minus = StartsWithMinus(text);

    if (cursor >= count) {
        const SmartCountedPtr<QuorbitFormulaToken> last = m_tokens.back();
        std::int32_t index = count - 1;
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
    std::int32_t index = cursor - 1;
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

void QuorbitFormula::enterCoefficient(const std::wstring& text, std::int32_t& cursor) {
    const std::int32_t count = tokenCount();
    if (count == 0) {
        appendToken(makeCoefficientToken(text));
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

bool QuorbitFormula::solve(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                           QuorbitFormulaVariableList* variables, bool checkOnly,
                           const ZendalDataGuid& runId) {
    result = 0.0;
    ClearError(error);
    if (m_tokens.empty()) {
        error = ErrorAt(QuorbitFormulaSolveError::kEmptyFormula, nullptr);
        return false;
    }
    if (!m_compiled)
        compile();
    if (m_conversionError) {
        error = m_conversionError;
        return false;
    }
    if (m_fastPath)
        return solveFast(result, error);
    return solveThroughTokens(result, error, variables, checkOnly, runId);
}

void QuorbitFormula::compile() {
    m_postfix.clear();
    m_conversionError.reset();
    m_fastPath = false;
    m_fastSteps.clear();
    m_fastError.reset();
    m_fastFailStep = 0;
    if (convertToPostfix())
        prepareFastPath();
    m_compiled = true;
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
            if (!moveDownToLeftParenthesis()) {
                m_conversionError = ErrorAt(QuorbitFormulaSolveError::kMisplacedSeparator, token.get());
                return false;
            }
        } else if (token->isLeftParenthesis()) {
            operators.push_back(token);
        } else if (token->isRightParenthesis()) {
            if (!moveDownToLeftParenthesis()) {
                m_conversionError = ErrorAt(QuorbitFormulaSolveError::kUnmatchedParenthesis, token.get());
                return false;
            }
            operators.pop_back();
            if (!operators.empty() && operators.back()->isFunction())
                moveTop();
        } else {
            if (!token->isOperator() && !token->isConditional()) {
                m_conversionError = ErrorAt(QuorbitFormulaSolveError::kMisplacedToken, token.get());
                return false;
            }
            const std::int32_t precedence = token->precedence();
            const bool left = token->isLeftAssociative();
            const bool right = token->isRightAssociative();
            while (!operators.empty()) {
                const std::int32_t topPrecedence = operators.back()->precedence();
                if (!((left && precedence <= topPrecedence) || (right && precedence < topPrecedence)))
                    break;
                moveTop();
            }
            operators.push_back(token);
        }
    }
    while (!operators.empty())
        moveTop();
    return true;
}

// Operand counts do not depend on values, so the fast path checks them once here: the first step that
// lacks operands, or the end when not exactly one value is left, is where solving will fail.
void QuorbitFormula::prepareFastPath() {
    std::vector<const QuorbitFormulaToken*> origins;
    m_fastSteps.reserve(m_postfix.size());
    for (const SmartCountedPtr<QuorbitFormulaToken>& token : m_postfix) {
        if (token->isSourced())
            return;
        if (token->isNumber()) {
            m_fastSteps.push_back({token.get(), nullptr, DirectValue(*token), 0, 0});
            continue;
        }
        const auto* operation = dynamic_cast<const FormulaValueOperation*>(token.get());
        const std::int32_t arity = token->arity();
        if (!operation || !(token->isOperator() || token->isFunction() || token->isConditional()) ||
            arity < 0 || arity > FormulaValueOperation::kMaxArity)
            return;
        m_fastSteps.push_back(
            {token.get(), operation, nullptr, arity, static_cast<std::uint8_t>(operation->arithmetic())});
    }

    std::size_t depth = 0;
    std::size_t deepest = 0;
    m_fastFailStep = m_fastSteps.size();
    for (std::size_t step = 0; step < m_fastSteps.size(); ++step) {
        const FastStep& fast = m_fastSteps[step];
        if (fast.operation) {
            const auto arity = static_cast<std::size_t>(fast.arity);
            if (arity > depth) {
                m_fastFailStep = step;
                m_fastError = ErrorAt(QuorbitFormulaSolveError::kMissingOperand, fast.token);
                break;
            }
            depth -= arity;
            origins.resize(depth);
        }
        origins.push_back(fast.token);
        ++depth;
        deepest = std::max(deepest, depth);
    }
    if (!m_fastError && depth == 0)
        m_fastError = ErrorAt(QuorbitFormulaSolveError::kEmptyFormula, m_tokens.front().get());
    else if (!m_fastError && depth > 1)
        m_fastError = ErrorAt(QuorbitFormulaSolveError::kMissingOperator, origins[1]);
    m_fastStack.assign(std::max<std::size_t>(deepest, 1), 0.0);
    m_fastPath = true;
}

bool QuorbitFormula::solveFast(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error) {
    using Arithmetic = FormulaValueOperation::Arithmetic;
    double* const stack = m_fastStack.data();
    std::size_t top = 0;
    const FastStep* const steps = m_fastSteps.data();
    for (std::size_t step = 0; step < m_fastFailStep; ++step) {
        const FastStep& fast = steps[step];
        if (!fast.operation) {
            stack[top++] = fast.storedValue ? *fast.storedValue : fast.token->value();
            continue;
        }
        top -= static_cast<std::size_t>(fast.arity);
        double* const operands = stack + top;
        const auto arithmetic = static_cast<Arithmetic>(fast.arithmetic);
        if (arithmetic != Arithmetic::None &&
            (arithmetic != Arithmetic::Divide ||
             std::fabs(operands[1]) > FormulaValueOperation::kZeroDivisor)) {
            operands[0] = FormulaValueOperation::combine(arithmetic, operands[0], operands[1]);
            ++top;
            continue;
        }
        double value = 0.0;
        if (!fast.operation->apply(operands, value, error))
            return false;
        stack[top++] = value;
    }
    if (m_fastError) {
        error = m_fastError;
        return false;
    }
    result = stack[0];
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
        origins.resize(valueStack.size());
        valueStack.push_back(std::move(entry));
        origins.push_back(origin);
    };

    for (const SmartCountedPtr<QuorbitFormulaToken>& token : m_postfix) {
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
            error = ErrorAt(token->isLeftParenthesis() ? QuorbitFormulaSolveError::kUnmatchedParenthesis
                                                       : QuorbitFormulaSolveError::kMisplacedToken,
                            token.get());
            return false;
        }
        if (token->arity() > 0 && static_cast<std::size_t>(token->arity()) > valueStack.size()) {
            error = ErrorAt(QuorbitFormulaSolveError::kMissingOperand, token.get());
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
    if (valueStack.empty())
        error = ErrorAt(QuorbitFormulaSolveError::kEmptyFormula, m_tokens.front().get());
    else
        error =
            ErrorAt(QuorbitFormulaSolveError::kMissingOperator, origins.size() > 1 ? origins[1] : nullptr);
    return false;
}

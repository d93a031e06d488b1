#include "FormulaProgram.h"

#include "QuorbitFormulaTokenNumber4PI.h"
#include "QuorbitFormulaTokenNumber4WithSource.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <typeinfo>

namespace {

using Arithmetic = FormulaValueOperation::Arithmetic;

// Where a number or PI holds its value; null for any other operand.
const double* LiteralValue(const QuorbitFormulaToken& token) {
    const std::type_info& type = typeid(token);
    if (type != typeid(QuorbitFormulaTokenNumber4) && type != typeid(QuorbitFormulaTokenNumber4PI) &&
        type != typeid(QuorbitFormulaTokenNumber4WithSource))
        return nullptr;
    return static_cast<const QuorbitFormulaTokenNumber4&>(token).storedValue();
}

constexpr std::uint8_t CodeOf(Arithmetic operation) {
    return static_cast<std::uint8_t>(operation);
}

} // namespace

void FormulaProgram::clear() {
    m_steps.clear();
    m_failStep = 0;
    m_failure.reset();
    m_foldedLiterals.clear();
}

bool FormulaProgram::build(const Postfix& postfix, const QuorbitFormulaToken* first, bool foldConstants) {
    clear();
    m_valuesSetAtBuild = QuorbitFormulaTokenNumber4::valuesSetCount();
    m_steps.reserve(postfix.size());
    for (const SmartCountedPtr<QuorbitFormulaToken>& token : postfix) {
        QuorbitFormulaToken* const raw = token.get();
        if (raw->isSourced()) {
            m_steps.push_back({kPushSourced, 0.0, nullptr, raw});
            continue;
        }
        if (raw->isNumber()) {
            const double* const literal = LiteralValue(*raw);
            if (!literal) {
                clear();
                return false;
            }
            m_steps.push_back({kPushLiteral, 0.0, literal, raw});
            continue;
        }
        const auto* const operation = dynamic_cast<const FormulaValueOperation*>(raw);
        const Arithmetic code = operation ? operation->arithmetic() : Arithmetic::None;
        if (code == Arithmetic::None || !(raw->isOperator() || raw->isFunction() || raw->isConditional()) ||
            FormulaValueOperation::arityOf(code) != raw->arity()) {
            clear();
            return false;
        }
        m_steps.push_back({CodeOf(code), 0.0, nullptr, raw});
    }

    // Which token each stack entry came from, to say where a missing operator belongs.
    std::vector<const QuorbitFormulaToken*> origins;
    std::size_t depth = 0;
    std::size_t deepest = 0;
    m_failStep = m_steps.size();
    for (std::size_t index = 0; index < m_steps.size(); ++index) {
        const Step& step = m_steps[index];
        if (step.code < kPushLiteral) {
            const auto arity =
                static_cast<std::size_t>(FormulaValueOperation::arityOf(static_cast<Arithmetic>(step.code)));
            if (arity > depth) {
                m_failStep = index;
                m_failure = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kMissingOperand, step.token);
                break;
            }
            depth -= arity;
            origins.resize(depth);
        }
        origins.push_back(step.token);
        ++depth;
        deepest = std::max(deepest, depth);
    }
    if (!m_failure && depth == 0)
        m_failure = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kEmptyFormula, first);
    else if (!m_failure && depth > 1)
        m_failure = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kMissingOperator, origins[1]);

    // A formula that fails runs as written, so that it fails the same way.
    if (foldConstants && !m_failure)
        fold();
    m_stack.assign(std::max<std::size_t>(deepest, 1), 0.0);
    return true;
}

// Operands of a constant entry are the last steps of the program so far, one step each.
void FormulaProgram::fold() {
    std::vector<Step> folded;
    folded.reserve(m_steps.size());
    std::vector<bool> constant;
    for (const Step& step : m_steps) {
        if (step.code == kPushLiteral || step.code == kPushSourced) {
            folded.push_back(step);
            constant.push_back(step.code == kPushLiteral);
            continue;
        }
        const auto operation = static_cast<Arithmetic>(step.code);
        const auto arity = static_cast<std::size_t>(FormulaValueOperation::arityOf(operation));
        const bool allConstant = std::all_of(constant.end() - static_cast<std::ptrdiff_t>(arity), constant.end(),
                                             [](bool entry) { return entry; });
        constant.resize(constant.size() - arity);
        constant.push_back(allConstant);
        if (!allConstant) {
            folded.push_back(step);
            continue;
        }
        double operands[FormulaValueOperation::kMaxArity] = {};
        const std::size_t from = folded.size() - arity;
        for (std::size_t index = 0; index < arity; ++index) {
            const Step& operand = folded[from + index];
            operands[index] = operand.code == kPushLiteral ? *operand.literal : operand.constant;
        }
        // A division that would fail stays, to report its error on every solve.
        if (!FormulaValueOperation::divides(operation, operands[1])) {
            folded.push_back(step);
            constant.back() = false;
            continue;
        }
        for (std::size_t index = from; index < folded.size(); ++index)
            if (folded[index].code == kPushLiteral)
                m_foldedLiterals.emplace_back(folded[index].literal, *folded[index].literal);
        folded.resize(from);
        folded.push_back(
            {kPushConstant, FormulaValueOperation::combine(operation, operands[0], operands[1]), nullptr, step.token});
    }
    m_steps = std::move(folded);
    m_failStep = m_steps.size();
}

bool FormulaProgram::foldedLiteralsUnchanged() const {
    for (const auto& [literal, value] : m_foldedLiterals)
        if (std::bit_cast<std::uint64_t>(*literal) != std::bit_cast<std::uint64_t>(value))
            return false;
    return true;
}

bool FormulaProgram::run(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                         QuorbitFormulaVariableList* variables, bool checkOnly, const ZendalDataGuid& runId) {
    double* top = m_stack.data(); // the next free entry
    const Step* step = m_steps.data();
    const Step* const stop = step + m_failStep;
    // The quotient of a division that does not divide is 0, with its error; solving goes on.
    const auto divide = [&error](Arithmetic operation, const Step& at, double* operands) {
        if (FormulaValueOperation::divides(operation, operands[1]))
            operands[0] = FormulaValueOperation::combine(operation, operands[0], operands[1]);
        else
            FormulaValueOperation::yieldZeroQuotient(*at.token, operands[1], operands[0], error);
    };
#define VANTREL_FORMULA_BINARY(name)                                                                               \
    case CodeOf(Arithmetic::name):                                                                                 \
        top[-2] = FormulaValueOperation::combine(Arithmetic::name, top[-2], top[-1]);                              \
        --top;                                                                                                     \
        break;
#define VANTREL_FORMULA_UNARY(name)                                                                                \
    case CodeOf(Arithmetic::name):                                                                                 \
        top[-1] = FormulaValueOperation::combine(Arithmetic::name, top[-1], 0.0);                                  \
        break;
#define VANTREL_FORMULA_DIVISION(name)                                                                             \
    case CodeOf(Arithmetic::name):                                                                                 \
        divide(Arithmetic::name, *step, top - 2);                                                                  \
        --top;                                                                                                     \
        break;
    for (; step != stop; ++step) {
        switch (step->code) {
        case kPushLiteral:
            *top++ = *step->literal;
            break;
        case kPushConstant:
            *top++ = step->constant;
            break;
        case kPushSourced: {
            double value = 0.0;
            if (!step->token->evaluate(m_noValues, value, error, variables, checkOnly, runId))
                return false;
            *top++ = value;
            break;
        }
            VANTREL_FORMULA_BINARY(Add)
            VANTREL_FORMULA_BINARY(Subtract)
            VANTREL_FORMULA_BINARY(Multiply)
            VANTREL_FORMULA_BINARY(Power)
            VANTREL_FORMULA_BINARY(Power2)
            VANTREL_FORMULA_BINARY(Equal)
            VANTREL_FORMULA_BINARY(NotEqual)
            VANTREL_FORMULA_BINARY(Less)
            VANTREL_FORMULA_BINARY(LessOrEqual)
            VANTREL_FORMULA_BINARY(Greater)
            VANTREL_FORMULA_BINARY(GreaterOrEqual)
            VANTREL_FORMULA_BINARY(And)
            VANTREL_FORMULA_BINARY(Or)
            VANTREL_FORMULA_BINARY(Xor)
            VANTREL_FORMULA_DIVISION(Divide)
            VANTREL_FORMULA_DIVISION(Quotient)
            VANTREL_FORMULA_DIVISION(Remainder)
            VANTREL_FORMULA_UNARY(Absolute)
            VANTREL_FORMULA_UNARY(Cosine)
            VANTREL_FORMULA_UNARY(Sine)
            VANTREL_FORMULA_UNARY(Tangent)
            VANTREL_FORMULA_UNARY(NaturalLog)
            VANTREL_FORMULA_UNARY(Log10)
            VANTREL_FORMULA_UNARY(Round)
            VANTREL_FORMULA_UNARY(Square)
            VANTREL_FORMULA_UNARY(SquareRoot)
            VANTREL_FORMULA_UNARY(Not)
        default:
            break;
        }
    }
#undef VANTREL_FORMULA_BINARY
#undef VANTREL_FORMULA_UNARY
#undef VANTREL_FORMULA_DIVISION
    if (m_failure) {
        error = m_failure;
        return false;
    }
    result = m_stack[0];
    return true;
}

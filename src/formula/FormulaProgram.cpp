/*
 * Turns a formula's postfix tokens into a flat list of steps and runs it on a stack of doubles.
 * build translates the tokens, walks the stack depth once to find missing operands or operators,
 * folds constants, and then settles on one of three forms: a single number, a short chain over one
 * operand, or general steps. The run methods rely on what that walk proved and check no stack
 * bounds themselves. A solve that must read an operand takes its kept read while it holds and
 * otherwise calls its token.
 */
#include "FormulaProgram.h"

#include "QuorbitFormulaTokenNumber4PI.h"
#include "QuorbitFormulaTokenNumber4WithSource.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <typeinfo>

namespace {

using Arithmetic = FormulaValueOperation::Arithmetic;

// Where a number or PI holds its value; null for any other operand.
const double* LiteralValue(const QuorbitFormulaToken& token) {
    // The exact type is compared, so a class derived from one of these three is not taken for a
    // literal; build then refuses it and the formula is solved through its tokens.
    const std::type_info& type = typeid(token);
    if (type != typeid(QuorbitFormulaTokenNumber4) && type != typeid(QuorbitFormulaTokenNumber4PI) &&
        type != typeid(QuorbitFormulaTokenNumber4WithSource))
        return nullptr;
    return static_cast<const QuorbitFormulaTokenNumber4&>(token).storedValue();
}

// Operations keep their own numbers as step codes, so a code below kPushConstant can be cast
// straight back to Arithmetic.
constexpr std::uint8_t CodeOf(Arithmetic operation) {
    return static_cast<std::uint8_t>(operation);
}

} // namespace

// m_keptChain has to go too, since runAtOnce looks at it before the form. The entries of m_chain
// may stay: with a length of 0 none is read.
void FormulaProgram::clear() {
    m_steps.clear();
    m_failStep = 0;
    m_failure.reset();
    m_literals.clear();
    m_form = Form::Steps;
    m_chainLength = 0;
    m_chainFused = false;
    m_keptChain = nullptr;
    m_constant = 0.0;
}

bool FormulaProgram::build(const Postfix& postfix, const QuorbitFormulaToken* first, bool foldConstants) {
    clear();
    // Taken before any literal is read, so a value set after this point makes the counts differ
    // and current() looks at the literals again.
    m_valuesSetAtBuild = QuorbitFormulaTokenNumber4::valuesSetCount();
    m_steps.reserve(postfix.size());
    for (const SmartCountedPtr<QuorbitFormulaToken>& token : postfix) {
        QuorbitFormulaToken* const raw = token.get();
        // Asked before isNumber, so that an operand with a source is read at each solve and never
        // frozen as a literal.
        if (raw->isSourced()) {
            const auto* const source = dynamic_cast<const FormulaKeptReadSource*>(raw);
            if (source)
                m_steps.push_back({kPushKept, 0.0, raw, &source->keptRead()});
            else
                m_steps.push_back({kPushSourced, 0.0, raw});
            continue;
        }
        if (raw->isNumber()) {
            const double* const literal = LiteralValue(*raw);
            if (!literal) {
                clear();
                return false;
            }
            // The pair stays even when folding removes the step: with "2*3" folded to 6, a new
            // value for the 2 must still be noticed.
            m_literals.emplace_back(literal, *literal);
            m_steps.push_back({kPushConstant, *literal, raw});
            continue;
        }
        const auto* const operation = dynamic_cast<const FormulaValueOperation*>(raw);
        const Arithmetic code = operation ? operation->arithmetic() : Arithmetic::None;
        // The depth walk, folding and the run all take operand counts from arityOf, so a token
        // that disagrees with it cannot be run here.
        if (code == Arithmetic::None || !(raw->isOperator() || raw->isFunction() || raw->isConditional()) ||
            FormulaValueOperation::arityOf(code) != raw->arity()) {
            clear();
            return false;
        }
        m_steps.push_back({CodeOf(code), 0.0, raw});
    }

    // Which token each stack entry came from, to say where a missing operator belongs.
    std::vector<const QuorbitFormulaToken*> origins;
    // Replays only the stack's depth. For the postfix 1 2 3 + it goes 1, 2, 3, 2: the deepest is
    // 3, two values are left, and origins[1] is the + token, where the missing operator is
    // reported.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    m_failStep = m_steps.size();
    for (std::size_t index = 0; index < m_steps.size(); ++index) {
        const Step& step = m_steps[index];
        if (step.code < kPushConstant) {
            const auto arity =
                static_cast<std::size_t>(FormulaValueOperation::arityOf(static_cast<Arithmetic>(step.code)));
            // The steps before this one still run at a solve, so an operand among them that cannot
            // be read reports its own error first.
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
    // Each step leaves at least one entry, so a depth of 0 without a failure means there were no
    // steps at all.
    if (!m_failure && depth == 0)
        m_failure = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kEmptyFormula, first);
    else if (!m_failure && depth > 1)
        m_failure = QuorbitFormulaSolveError::at(QuorbitFormulaSolveError::kMissingOperator, origins[1]);

    // A formula that fails runs as written, so that it fails the same way.
    if (foldConstants && !m_failure) {
        // Folding goes first because it makes the constants that fusing takes in: "X+2*3" becomes
        // X, 6, + and then X, add 6.
        fold();
        fuseConstantOperands();
    }
    const bool isConstant = !m_failure && m_steps.size() == 1 && m_steps.front().code == kPushConstant;
    // Codes with a constant come only from fusing, so without folding a chain can be no more than
    // the lone operand, with a length of 0.
    const bool isChain = !m_failure && !m_steps.empty() && m_steps.size() <= kChainMost + 1 &&
                         (m_steps.front().code == kPushSourced || m_steps.front().code == kPushKept) &&
                         std::all_of(m_steps.begin() + 1, m_steps.end(), [](const Step& step) {
                             return step.code >= kAddConstant && step.code <= kDivideConstant;
                         });
    m_form = isConstant ? Form::Constant : isChain ? Form::Chain : Form::Steps;
    if (isChain) {
        m_chainOperand = m_steps.front();
        m_chainLength = static_cast<std::uint8_t>(m_steps.size() - 1);
        for (std::size_t index = 1; index < m_steps.size(); ++index)
            m_chain[index - 1] = {m_steps[index].code, m_steps[index].constant, 0.0, 0.0};
        fuseChain();
        // runAtOnce goes straight to fusedChain, which reads factors and addends; in an unfused
        // chain these are still 0.
        if (m_chainFused)
            m_keptChain = m_chainOperand.kept;
    }
    m_constant = m_steps.empty() ? 0.0 : m_steps.front().constant;
    // The depth was measured before folding, which can only lower it: "X*Y+2*3" measured 3 and
    // then needs 2.
    m_stack.assign(std::max<std::size_t>(deepest, 1), 0.0);
    return true;
}

// Operands of a constant entry are the last steps of the program so far, one step each.
void FormulaProgram::fold() {
    // constant mirrors the run's stack with one flag per entry. For X 2 3 * + the flags are no,
    // yes, yes; the * turns the last two into one yes and its steps into 6; the + then finds a no
    // and stays a step. build calls this only when no operand is missing, so the flags never run
    // short.
    std::vector<Step> folded;
    folded.reserve(m_steps.size());
    std::vector<bool> constant;
    for (const Step& step : m_steps) {
        if (step.code == kPushConstant || step.code == kPushSourced || step.code == kPushKept) {
            folded.push_back(step);
            constant.push_back(step.code == kPushConstant);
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
        // Starts at zero so that an operation of one operand passes 0 as its second, as runSteps
        // does.
        double operands[FormulaValueOperation::kMaxArity] = {};
        const std::size_t from = folded.size() - arity;
        for (std::size_t index = 0; index < arity; ++index)
            operands[index] = folded[from + index].constant;
        // A division that would fail stays, to report its error on every solve.
        if (!FormulaValueOperation::divides(operation, operands[1])) {
            folded.push_back(step);
            // The entry counts as not constant from here on, so nothing above it is folded either:
            // in "1/0+2" the addition also stays for the solve.
            constant.back() = false;
            continue;
        }
        folded.resize(from);
        folded.push_back(
            {kPushConstant, FormulaValueOperation::combine(operation, operands[0], operands[1]), step.token});
    }
    m_steps = std::move(folded);
    // runSteps stops at m_failStep, so it must follow the new, shorter length.
    m_failStep = m_steps.size();
}

// "X*2+1" runs as three steps rather than five. Only a program that does not fail is changed, so every
// operation has its left operand below the constant.
void FormulaProgram::fuseConstantOperands() {
    std::vector<Step> fused;
    fused.reserve(m_steps.size());
    for (const Step& step : m_steps) {
        const auto operation = static_cast<Arithmetic>(step.code);
        std::uint8_t code = 0;
        // The offset works only while Add, Subtract, Multiply and Divide stand next to each other
        // in the same order in both enumerations.
        if (step.code < kPushConstant && operation >= Arithmetic::Add && operation <= Arithmetic::Divide)
            code = static_cast<std::uint8_t>(kAddConstant + (CodeOf(operation) - CodeOf(Arithmetic::Add)));
        // A constant pushed just before an operation is its right operand. In "2-X" the step
        // before is X, so the subtraction stays as it is; "X/0" also stays, to report its error
        // when run.
        if (code == 0 || fused.empty() || fused.back().code != kPushConstant ||
            !FormulaValueOperation::divides(operation, fused.back().constant)) {
            fused.push_back(step);
            continue;
        }
        // The operation takes the place of the constant's push, leaving the left operand on the
        // stack for it to change.
        fused.back() = {code, fused.back().constant, step.token};
    }
    m_steps = std::move(fused);
    m_failStep = m_steps.size();
}

// Compares bits, not numbers: a 0 that became -0 counts as changed, while a not-a-number that was
// left alone does not. The count is read before the values, so that a value set after that is not
// taken as already seen.
bool FormulaProgram::literalsUnchanged() const {
    const std::uint64_t valuesSet = QuorbitFormulaTokenNumber4::valuesSetCount();
    for (const auto& [literal, value] : m_literals)
        if (std::bit_cast<std::uint64_t>(*literal) != std::bit_cast<std::uint64_t>(value))
            return false;
    // Values set elsewhere since: the next solve need not look again.
    m_valuesSetAtBuild = valuesSet;
    return true;
}

// x * 1 is x, y + -0 is y and x - c is x + -c for every value (infinities, zeros of either sign,
// not-a-number), so each fused step gives what its operations give one by one; a division cannot be fused.
void FormulaProgram::fuseChain() {
    // "X*2+1" becomes one step, factor 2 and addend 1. "(X+1)*2-3" becomes two: factor 1 with
    // addend 1, then factor 2 with addend -3.
    std::array<ChainOperation, kChainMost> fused{};
    std::uint8_t length = 0;
    bool lastMultiplies = false;
    for (std::uint8_t index = 0; index < m_chainLength; ++index) {
        const ChainOperation& operation = m_chain[index];
        // Nothing has been written to the program yet, so the chain keeps its codes and constants
        // for runOperations.
        if (operation.code == kDivideConstant)
            return;
        const double addend = operation.code == kSubtractConstant ? -operation.constant : operation.constant;
        if (operation.code != kMultiplyConstant && lastMultiplies) {
            fused[length - 1].addend = addend;
            // A second addition gets a step of its own: joining the addends of "X*2+1+5" into 6
            // could round differently.
            lastMultiplies = false;
            continue;
        }
        lastMultiplies = operation.code == kMultiplyConstant;
        fused[length++] = lastMultiplies
                              ? ChainOperation{operation.code, operation.constant, operation.constant, -0.0}
                              : ChainOperation{operation.code, operation.constant, 1.0, addend};
    }
    m_chain = fused;
    m_chainLength = length;
    m_chainFused = true;
}

// Serves chains that contain a division, such as "X/4+1", where 6 gives 1.5 and then 2.5. build
// admits only the four codes with a constant, so the default case is the division, and its divisor
// was checked when it was fused.
double FormulaProgram::runOperations(double value) const {
    for (std::uint8_t index = 0; index < m_chainLength; ++index) {
        const ChainOperation& step = m_chain[index];
        switch (step.code) {
        case kAddConstant:
            value = FormulaValueOperation::combine(Arithmetic::Add, value, step.constant);
            break;
        case kSubtractConstant:
            value = FormulaValueOperation::combine(Arithmetic::Subtract, value, step.constant);
            break;
        case kMultiplyConstant:
            value = FormulaValueOperation::combine(Arithmetic::Multiply, value, step.constant);
            break;
        default:
            value = FormulaValueOperation::combine(Arithmetic::Divide, value, step.constant);
            break;
        }
    }
    return value;
}

// Holds one compiled copy of the inlined run, so that callers of runBuilt do not each carry the
// chain's code.
bool FormulaProgram::runOutOfLine(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                  QuorbitFormulaVariableList* variables, bool checkOnly,
                                  const ZendalDataGuid& runId) {
    return run(result, error, variables, checkOnly, runId);
}

bool FormulaProgram::readThroughToken(const Step& step, double& value,
                                      SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                      QuorbitFormulaVariableList* variables, bool checkOnly,
                                      const ZendalDataGuid& runId) {
    // An evaluate that succeeds without writing a value thus leaves 0 and not an older number.
    value = 0.0;
    return step.token->evaluate(m_noValues, value, error, variables, checkOnly, runId);
}

bool FormulaProgram::runSteps(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                              QuorbitFormulaVariableList* variables, bool checkOnly,
                              const ZendalDataGuid& runId) {
    double* top = m_stack.data(); // the next free entry
    const Step* step = m_steps.data();
    // For a formula that fails this is the step that lacks operands, or the end when the count of
    // values left is wrong.
    const Step* const stop = step + m_failStep;
    // The quotient of a division that does not divide is 0, with its error; solving goes on.
    const auto divide = [&error](Arithmetic operation, const Step& at, double* operands) {
        if (FormulaValueOperation::divides(operation, operands[1]))
            operands[0] = FormulaValueOperation::combine(operation, operands[0], operands[1]);
        else
            FormulaValueOperation::yieldZeroQuotient(*at.token, operands[1], operands[0], error);
    };
    // Each step jumps straight to the next one's code (threaded dispatch): every jump is predicted on its
    // own, where the one jump of a shared switch misses on almost every step of a mixed formula.
    static const void* const kCodes[] = {
        &&none,        &&op_Add,      &&op_Subtract,   &&op_Multiply,    &&op_Divide,     &&op_Power,
        &&op_Equal,    &&op_NotEqual, &&op_Less,       &&op_LessOrEqual, &&op_Greater,    &&op_GreaterOrEqual,
        &&op_And,      &&op_Or,       &&op_Xor,        &&op_Power2,      &&op_Quotient,   &&op_Remainder,
        &&op_Absolute, &&op_Cosine,   &&op_Sine,       &&op_Tangent,     &&op_NaturalLog, &&op_Log10,
        &&op_Round,    &&op_Square,   &&op_SquareRoot, &&op_Not,         &&pushConstant,  &&pushSourced,
        &&pushKept,    &&addConstant, &&subtractConstant, &&multiplyConstant, &&divideConstant,
    };
    // Only the table's size is checked here. Its order must follow the operation codes and then
    // Code, so a new code needs its label at the same position.
    static_assert(std::size(kCodes) == kDivideConstant + 1u);
// Compares before it jumps, so the code of the step at stop is never read.
#define VANTREL_FORMULA_NEXT                                                                                 \
    if (++step == stop)                                                                                      \
        goto done;                                                                                           \
    goto* kCodes[step->code];
// The left operand lies deeper: for "7-2" top[-2] is 7 and top[-1] is 2, and 5 replaces the 7.
#define VANTREL_FORMULA_BINARY(name)                                                                         \
    op_##name : top[-2] = FormulaValueOperation::combine(Arithmetic::name, top[-2], top[-1]);                \
    --top;                                                                                                   \
    VANTREL_FORMULA_NEXT
#define VANTREL_FORMULA_UNARY(name)                                                                          \
    op_##name : top[-1] = FormulaValueOperation::combine(Arithmetic::name, top[-1], 0.0);                    \
    VANTREL_FORMULA_NEXT
// Hands over both operands by address, left one first, since the divisor must be tested before the
// quotient is written.
#define VANTREL_FORMULA_DIVISION(name)                                                                       \
    op_##name : divide(Arithmetic::name, *step, top - 2);                                                    \
    --top;                                                                                                   \
    VANTREL_FORMULA_NEXT

    // Happens when the very first step lacks an operand or the formula has no steps.
    if (step == stop)
        goto done;
    goto* kCodes[step->code];
pushConstant:
    *top++ = step->constant;
    VANTREL_FORMULA_NEXT
pushSourced:
// Both codes share this body: a step without a kept read goes to its token. The braces end the
// scope of value, as no jump may enter it past the initialisation.
pushKept : {
    double value = 0.0;
    // An operand that cannot be read ends the solve at once, with result untouched.
    if (!read(*step, value, error, variables, checkOnly, runId))
        return false;
    *top++ = value;
    VANTREL_FORMULA_NEXT
}
// The right operand comes from the step, so top does not move, and the divisor needs no test
// because fusing took only those that divide.
#define VANTREL_FORMULA_WITH_CONSTANT(label, name)                                                           \
    label : top[-1] = FormulaValueOperation::combine(Arithmetic::name, top[-1], step->constant);             \
    VANTREL_FORMULA_NEXT
    VANTREL_FORMULA_WITH_CONSTANT(addConstant, Add)
    VANTREL_FORMULA_WITH_CONSTANT(subtractConstant, Subtract)
    VANTREL_FORMULA_WITH_CONSTANT(multiplyConstant, Multiply)
    VANTREL_FORMULA_WITH_CONSTANT(divideConstant, Divide)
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
none: // never built
    VANTREL_FORMULA_NEXT
#undef VANTREL_FORMULA_NEXT
#undef VANTREL_FORMULA_BINARY
#undef VANTREL_FORMULA_UNARY
#undef VANTREL_FORMULA_DIVISION
#undef VANTREL_FORMULA_WITH_CONSTANT
done:
    // Looked at only after the steps have run, which keeps their errors ahead of this one. Without
    // a failure the depth walk proved that exactly one value is left, at the bottom.
    if (m_failure) {
        error = m_failure;
        return false;
    }
    result = m_stack[0];
    return true;
}

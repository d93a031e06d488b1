#pragma once

#include "QuorbitFormulaToken.h"

#include <cmath>
#include <cstdint>

// The computation of an operator, function or conditional over plain numbers. A token that offers it
// computes the same way from the value stack (evaluate) and from a formula's compiled program, which
// solves formulas made only of such tokens and plain numbers without a token per intermediate value.
class FormulaValueOperation {
public:
    static constexpr std::int32_t kMaxArity = 2;
    // A divisor of at most this magnitude counts as zero for "/".
    static constexpr double kZeroDivisor = 5e-8;
    // The trigonometric functions take degrees: x * kPi / 180 radians, in that order.
    static constexpr double kPi = 3.141592653589793;

    // ROUND: an exact half rounds down. The sum is truncated toward zero as a 32-bit integer; a sum outside
    // that range, or not-a-number, gives the integer's lowest value instead of undefined behaviour.
    static double rounded(double x) {
        const double sum = x + 0.499999999;
        if (!(sum > -2147483649.0 && sum < 2147483648.0))
            return -2147483648.0;
        return static_cast<double>(static_cast<std::int32_t>(sum));
    }

    // The operations that a compiled program computes in line, named by the token that offers them. A
    // token with None is reached through apply.
    enum class Arithmetic : std::uint8_t {
        None,
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        And,
        Or,
        Xor,
        Power2,    // POW(a,b): the same computation as "^"
        Quotient,  // DIV(a,b): a / b, no division by exactly 0
        Remainder, // MOD(a,b): fmod, no division by exactly 0
        // One operand.
        Absolute,
        Cosine, // of degrees
        Sine,
        Tangent,
        NaturalLog,
        Log10,
        Round,
        Square,
        SquareRoot,
        Not,
    };

    static constexpr std::int32_t arityOf(Arithmetic operation) {
        return operation == Arithmetic::None ? -1 : operation >= Arithmetic::Absolute ? 1 : 2;
    }
    // False when the operation does not divide by b: "/" takes a divisor of at most kZeroDivisor in size
    // for zero, DIV and MOD only exactly 0. The operation then yields 0 with the divide-by-zero error.
    static bool divides(Arithmetic operation, double b) {
        if (operation == Arithmetic::Divide)
            return !(std::fabs(b) <= kZeroDivisor); // not-a-number divides

        if (operation == Arithmetic::Quotient || operation == Arithmetic::Remainder)
            return b != 0.0;
        return true;
    }

    virtual ~FormulaValueOperation();

    virtual Arithmetic arithmetic() const;

    // The one computation of each in-line operation, for apply and the compiled program alike; a
    // one-operand operation reads a only. The divisions divide whatever the divisor: see divides. Truth
    // values are 1 or 0; an operand counts as true when it is not 0.
    static double combine(Arithmetic operation, double a, double b) {
        switch (operation) {
        case Arithmetic::Add:
            return a + b;
        case Arithmetic::Subtract:
            return a - b;
        case Arithmetic::Multiply:
            return a * b;
        case Arithmetic::Divide:
            return a / b;
        case Arithmetic::Power:
        case Arithmetic::Power2:
            return std::pow(a, b);
        case Arithmetic::Quotient:
            return a / b;
        case Arithmetic::Remainder:
            return std::fmod(a, b);
        case Arithmetic::Equal:
            return a == b ? 1.0 : 0.0;
        case Arithmetic::NotEqual:
            return a != b ? 1.0 : 0.0;
        case Arithmetic::Less:
            return a < b ? 1.0 : 0.0;
        case Arithmetic::LessOrEqual:
            return a <= b ? 1.0 : 0.0;
        case Arithmetic::Greater:
            return a > b ? 1.0 : 0.0;
        case Arithmetic::GreaterOrEqual:
            return a >= b ? 1.0 : 0.0;
        case Arithmetic::And:
            return a != 0.0 && b != 0.0 ? 1.0 : 0.0;
        case Arithmetic::Or:
            return a != 0.0 || b != 0.0 ? 1.0 : 0.0;
        case Arithmetic::Xor:
            return (a != 0.0) != (b != 0.0) ? 1.0 : 0.0;
        case Arithmetic::Absolute:
            return std::fabs(a);
        case Arithmetic::Cosine:
            return std::cos(a * kPi / 180.0);
        case Arithmetic::Sine:
            return std::sin(a * kPi / 180.0);
        case Arithmetic::Tangent:
            return std::tan(a * kPi / 180.0);
        case Arithmetic::NaturalLog:
            return std::log(a);
        case Arithmetic::Log10:
            return std::log10(a);
        case Arithmetic::Round:
            return rounded(a);
        case Arithmetic::Square:
            return a * a;
        case Arithmetic::SquareRoot:
            return std::sqrt(a);
        case Arithmetic::Not:
            return a == 0.0 ? 1.0 : 0.0;
        case Arithmetic::None:
            break;
        }
        return 0.0;
    }

    // Apply of an operation that combine computes: the operands, the divide-by-zero error of `token`.
    static bool applyInLine(Arithmetic operation, const QuorbitFormulaToken& token, const double* operands,
                            double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error) {
        const double b = arityOf(operation) == 2 ? operands[1] : 0.0;
        if (!divides(operation, b))
            return yieldZeroQuotient(token, b, result, error);
        result = combine(operation, operands[0], b);
        return true;
    }

    // operands[0] is the first (left) argument. False when the computation fails; `error` then holds why.
    virtual bool apply(const double* operands, double& result,
                       SmartCountedPtr<QuorbitFormulaSolveError>& error) const = 0;

    // A division that does not divide: the quotient is 0 and the divide-by-zero error of `token` with the
    // divisor is stored, while solving goes on; callers that need to know ask the error. Answers true.
    static bool yieldZeroQuotient(const QuorbitFormulaToken& token, double divisor, double& result,
                                  SmartCountedPtr<QuorbitFormulaSolveError>& error);

protected:

    // Pops `arity` entries (the top is the last argument), reads their values and applies the operation.
    bool applyToStack(FormulaValueStack& valueStack, std::int32_t arity, double& result,
                      SmartCountedPtr<QuorbitFormulaSolveError>& error) const;
};

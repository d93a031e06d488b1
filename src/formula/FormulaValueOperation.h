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

    // The two-operand operations that a compiled program computes in line; every other operation (and a
    // division by a divisor in the zero band) is reached through apply.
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
    };

    virtual ~FormulaValueOperation();

    virtual Arithmetic arithmetic() const;

    // The one computation of each in-line operation, for apply and the compiled program alike. Divide
    // divides whatever the divisor; its zero band is tested by the caller. Truth values are 1 or 0; an
    // operand counts as true when it is not 0.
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
            return std::pow(a, b);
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
        case Arithmetic::None:
            break;
        }
        return 0.0;
    }

    // operands[0] is the first (left) argument. False when the computation fails; `error` then holds why.
    virtual bool apply(const double* operands, double& result,
                       SmartCountedPtr<QuorbitFormulaSolveError>& error) const = 0;

protected:
    // A division that does not divide: the quotient is 0 and the divide-by-zero error of `token` with the
    // divisor is stored, while solving goes on; callers that need to know ask the error. Answers true.
    static bool yieldZeroQuotient(const QuorbitFormulaToken& token, double divisor, double& result,
                                  SmartCountedPtr<QuorbitFormulaSolveError>& error);

    // Pops `arity` entries (the top is the last argument), reads their values and applies the operation.
    bool applyToStack(FormulaValueStack& valueStack, std::int32_t arity, double& result,
                      SmartCountedPtr<QuorbitFormulaSolveError>& error) const;
};

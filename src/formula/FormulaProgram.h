#pragma once

#include "FormulaValueOperation.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaToken.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <utility>
#include <vector>

class QuorbitFormulaVariableList;

// A formula's postfix order made once into a flat array of steps: a value to push (a literal read where
// the token holds it, a constant, or an operand read through its token) or an operation code that works
// on a stack of plain doubles. A solve then runs without a token, a call through a token or an
// allocation per step; only operands that read the readout or a run are asked for their value.
//
// Folding computes, once, every operation whose operands are all literals and which cannot fail. Before
// every run (current) the program makes sure that no literal it folded has been set since.
class FormulaProgram {
public:
    using Postfix = std::vector<SmartCountedPtr<QuorbitFormulaToken>>;

    // False when some token is not one the program computes (an operation offered only on the value
    // stack of tokens, an operand of no known kind); the formula is then solved through the tokens.
    // `first` is the formula's first token, for the error of a formula that leaves no value.
    bool build(const Postfix& postfix, const QuorbitFormulaToken* first, bool foldConstants);
    void clear();
    // False when a folded literal has changed since the build.
    bool current() const {
        return m_foldedLiterals.empty() || QuorbitFormulaTokenNumber4::valuesSetCount() == m_valuesSetAtBuild ||
               foldedLiteralsUnchanged();
    }

    // The outcome of solving: the same results and errors as the value stack of tokens gives.
    bool run(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
             bool checkOnly, const ZendalDataGuid& runId);

    std::size_t stepCount() const { return m_steps.size(); }

private:
    using Arithmetic = FormulaValueOperation::Arithmetic;

    // Codes after the operations' own.
    enum Code : std::uint8_t {
        kPushLiteral = 64, // *literal
        kPushConstant,     // constant
        kPushSourced,      // token->evaluate
    };

    struct Step {
        std::uint8_t code;
        double constant;
        const double* literal;
        QuorbitFormulaToken* token; // the operation's, for its divide-by-zero error; the operand's
    };

    void fold();
    bool foldedLiteralsUnchanged() const;

    std::vector<Step> m_steps;
    // Steps before this one run; then m_failure is the outcome (missing operands, none or several values
    // left). Operand counts do not depend on values, so they are checked once here.
    std::size_t m_failStep = 0;
    SmartCountedPtr<QuorbitFormulaSolveError> m_failure;
    std::vector<std::pair<const double*, double>> m_foldedLiterals;
    std::uint64_t m_valuesSetAtBuild = 0;
    std::vector<double> m_stack;
    // Handed to operands that are read through their token: they take nothing from it.
    FormulaValueStack m_noValues;
};

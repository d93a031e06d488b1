#pragma once

#include "FormulaKeptRead.h"
#include "FormulaValueOperation.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaToken.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "SmartCountedPtr.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QuorbitFormulaVariableList;

// A formula's postfix order made once into a flat array of steps: a value to push (a literal's value as
// the build found it, a folded constant, or an operand read through its token) or an operation code that
// works on a stack of plain doubles. A solve then runs without a token, a call through a token or an
// allocation per step; only operands that read the readout or a run are asked for their value.
//
// Folding computes, once, every operation whose operands are all literals and which cannot fail, and
// gives an addition, subtraction, multiplication or division whose right operand is a constant that
// constant in its own step. Before every run (current) the program makes sure that no literal it holds
// has been set since.
//
// An operand that offers its last read (FormulaKeptRead) is pushed from it while it holds, without a
// call. A program that is one operand followed by up to four operations with constants ("X*2+1") runs in
// line.
class FormulaProgram {
public:
    using Postfix = std::vector<SmartCountedPtr<QuorbitFormulaToken>>;

    // False when some token is not one the program computes (an operation offered only on the value
    // stack of tokens, an operand of no known kind); the formula is then solved through the tokens.
    // `first` is the formula's first token, for the error of a formula that leaves no value.
    bool build(const Postfix& postfix, const QuorbitFormulaToken* first, bool foldConstants);
    void clear();
    // False when a literal the program holds has changed since the build.
    bool current() const {
        return !literalSetSinceBuild() || literalsUnchanged();
    }

    // The outcome of solving: the same results and errors as the value stack of tokens gives. In line:
    // a chain is a few compares and operations.
    [[gnu::always_inline]] bool run(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                    QuorbitFormulaVariableList* variables, bool checkOnly,
                                    const ZendalDataGuid& runId) {
        if (m_form == Form::Chain) [[likely]]
            return runChain(result, error, variables, checkOnly, runId);
        // A formula folded to one number has nothing left to run.
        if (m_form == Form::Constant) {
            result = m_constant;
            return true;
        }
        return runSteps(result, error, variables, checkOnly, runId);
    }
    // The same with a call for anything but a program of steps, which goes straight to its steps.
    bool runBuilt(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                  QuorbitFormulaVariableList* variables, bool checkOnly, const ZendalDataGuid& runId) {
        if (m_form == Form::Steps)
            return runSteps(result, error, variables, checkOnly, runId);
        return runOutOfLine(result, error, variables, checkOnly, runId);
    }

    // No literal has been set anywhere since the build (or since current() last found the program's
    // unchanged): the program is current without looking at its literals.
    bool literalSetSinceBuild() const {
        return !m_literals.empty() && QuorbitFormulaTokenNumber4::valuesSetCount() != m_valuesSetAtBuild;
    }
    // The answer of a current program without a call, where it has it at hand: a formula of one number,
    // or a chain of multiply-adds over an operand's kept read that holds at once. False, with `result`
    // untouched, for anything else.
    [[gnu::always_inline]] bool runAtOnce(double& result, const ZendalDataGuid& runId) const {
        if (m_keptChain && m_keptChain->holdsAtOnce(runId)) [[likely]] {
            result = fusedChain(m_keptChain->number());
            return true;
        }
        if (m_form != Form::Constant)
            return false;
        result = m_constant;
        return true;
    }

    std::size_t stepCount() const { return m_steps.size(); }

private:
    using Arithmetic = FormulaValueOperation::Arithmetic;

    // Codes right after the operations' own, so that the dispatch is one dense table.
    enum Code : std::uint8_t {
        kPushConstant =
            static_cast<std::uint8_t>(Arithmetic::Not) + 1, // constant: a literal's value or a fold
        kPushSourced,                                       // token->evaluate
        kPushKept,                                          // the kept read while it holds, else evaluate
        // The operation with the constant as its right operand (a divisor that divides).
        kAddConstant,
        kSubtractConstant,
        kMultiplyConstant,
        kDivideConstant,
    };

    struct Step {
        std::uint8_t code;
        double constant;
        QuorbitFormulaToken* token; // the operation's, for its divide-by-zero error; the operand's
        const FormulaKeptRead* kept = nullptr;
    };

    // An operand's value: its kept read while that holds (in line), else through its token.
    bool read(const Step& step, double& value, SmartCountedPtr<QuorbitFormulaSolveError>& error,
              QuorbitFormulaVariableList* variables, bool checkOnly, const ZendalDataGuid& runId) {
        if (step.kept && step.kept->holds(runId)) [[likely]] {
            value = step.kept->number();
            return true;
        }
        return readThroughToken(step, value, error, variables, checkOnly, runId);
    }
    [[gnu::noinline]] bool readThroughToken(const Step& step, double& value,
                                            SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                            QuorbitFormulaVariableList* variables, bool checkOnly,
                                            const ZendalDataGuid& runId);
    // The operand, then each operation with its constant (none divides by zero), all held in the program
    // itself.
    [[gnu::always_inline]] bool runChain(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                         QuorbitFormulaVariableList* variables, bool checkOnly,
                                         const ZendalDataGuid& runId) {
        double value = 0.0;
        if (!read(m_chainOperand, value, error, variables, checkOnly, runId))
            return false;
        result = m_chainFused ? fusedChain(value) : runOperations(value);
        return true;
    }
    double fusedChain(double value) const {
        for (std::uint8_t index = 0; index < m_chainLength; ++index)
            value = value * m_chain[index].factor + m_chain[index].addend;
        return value;
    }
    double runOperations(double value) const;
    [[gnu::noinline]] bool runOutOfLine(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                        QuorbitFormulaVariableList* variables, bool checkOnly,
                                        const ZendalDataGuid& runId);
    // A chain's operations as multiply-adds, where they give the same values.
    void fuseChain();

    void fold();
    void fuseConstantOperands();
    bool literalsUnchanged() const;
    bool runSteps(double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                  QuorbitFormulaVariableList* variables, bool checkOnly, const ZendalDataGuid& runId);

    std::vector<Step> m_steps;
    // Steps before this one run; then m_failure is the outcome (missing operands, none or several values
    // left). Operand counts do not depend on values, so they are checked once here.
    std::size_t m_failStep = 0;
    SmartCountedPtr<QuorbitFormulaSolveError> m_failure;
    // Every literal's value as the steps hold it, to see that none has been set since.
    std::vector<std::pair<const double*, double>> m_literals;
    mutable std::uint64_t m_valuesSetAtBuild = 0;
    enum class Form : std::uint8_t { Steps, Constant, Chain };
    Form m_form = Form::Steps;
    // A chain's operand step and its operations: each its code and constant, or, fused, x * factor +
    // addend (a multiplication and the addition or subtraction after it in one, an addition alone with
    // factor 1, a multiplication alone with addend -0, which adds nothing to any value, zeros kept).
    struct ChainOperation {
        std::uint8_t code;
        double constant;
        double factor;
        double addend;
    };
    static constexpr std::size_t kChainMost = 4;
    Step m_chainOperand{};
    std::array<ChainOperation, kChainMost> m_chain{};
    std::uint8_t m_chainLength = 0;
    bool m_chainFused = false;
    // A fused chain's operand's kept read; null for any other program.
    const FormulaKeptRead* m_keptChain = nullptr;
    double m_constant = 0.0;
    std::vector<double> m_stack;
    // Handed to operands that are read through their token: they take nothing from it.
    FormulaValueStack m_noValues;
};

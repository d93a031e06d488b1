#pragma once

#include "QuorbitFormula.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaTokenNumber4.h"

#include <string>

// An operand that reads its value while solving, as the readout and run operands do: the compiled
// program asks it for its value on every solve.
class SourcedTestNumber : public QuorbitFormulaTokenNumber4 {
public:
    explicit SourcedTestNumber(double value) : QuorbitFormulaTokenNumber4(value) {}
    bool isSourced() const override { return true; }
    bool evaluate(FormulaValueStack&, double& result, SmartCountedPtr<QuorbitFormulaSolveError>&,
                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) override {
        result = value();
        return true;
    }
};

// A plain operand of a kind the compiled program does not know: a formula that holds one is solved
// through the value stack of tokens.
class UnknownKindTestNumber : public QuorbitFormulaTokenNumber4 {
public:
    explicit UnknownKindTestNumber(double value) : QuorbitFormulaTokenNumber4(value) {}
};

// The whole outcome of reading and solving one formula text.
struct FormulaOutcome {
    bool read = false;
    bool solved = false;
    double value = 0.0;
    std::wstring errorId;
    std::wstring textId;
    int position = -1;
    double errorValue = 0.0;
};

inline FormulaOutcome OutcomeOf(const SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                FormulaOutcome outcome) {
    outcome.errorId = error->errorId().text();
    outcome.textId = error->textId().text();
    outcome.position = error->position();
    outcome.errorValue = error->value();
    return outcome;
}

inline FormulaOutcome SolveFormula(QuorbitFormula& formula) {
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    FormulaOutcome outcome;
    outcome.read = true;
    outcome.solved = formula.solve(outcome.value, error, nullptr, false, ZendalDataGuid());
    return OutcomeOf(error, outcome);
}

// The text read, the formula changed by `prepare`, then solved `solves` times: the last outcome.
template <class Prepare> FormulaOutcome ReadAndSolve(const std::wstring& text, Prepare prepare, int solves = 1) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    FormulaOutcome outcome;
    outcome.read = formula.setText(text, error, nullptr);
    if (!outcome.read)
        return OutcomeOf(error, outcome);
    prepare(formula);
    for (int solve = 1; solve < solves; ++solve)
        SolveFormula(formula);
    return SolveFormula(formula);
}

inline FormulaOutcome SolveText(const std::wstring& text) {
    return ReadAndSolve(text, [](QuorbitFormula&) {});
}

// Every plain number replaced by a sourced operand (or `Operand`) of the same value and position.
template <class Operand = SourcedTestNumber> void MakeSourced(QuorbitFormula& formula) {
    for (int index = 0; index < formula.tokenCount(); ++index) {
        const SmartCountedPtr<QuorbitFormulaToken> token = formula.getToken(index);
        if (!(token->idPhrase() == ZendalDataGuid(QuorbitFormulaTokenNumber4::kId)))
            continue;
        SmartCountedPtr<QuorbitFormulaToken> sourced(new Operand(token->value()));
        sourced->setTextPosition(token->textPosition());
        formula.removeToken(index + 1);
        formula.insertToken(sourced, index);
    }
}

inline FormulaOutcome SolveTextThroughTokens(const std::wstring& text) {
    return ReadAndSolve(text, [](QuorbitFormula& formula) { MakeSourced(formula); });
}

// The ways a formula is solved; each gives the same results and errors.
enum class SolvePath {
    Program,         // literals folded where they can be
    ProgramUnfolded, // every step on every solve
    SourcedOperands, // every number read through its token
    TokenStack,      // on the value stack of tokens
};

inline const char* NameOf(SolvePath path) {
    switch (path) {
    case SolvePath::Program:
        return "program";
    case SolvePath::ProgramUnfolded:
        return "unfolded program";
    case SolvePath::SourcedOperands:
        return "sourced operands";
    case SolvePath::TokenStack:
        return "token stack";
    }
    return "";
}

constexpr SolvePath kEverySolvePath[] = {SolvePath::Program, SolvePath::ProgramUnfolded,
                                         SolvePath::SourcedOperands, SolvePath::TokenStack};

// Solved twice, so that a program kept from the first solve is run again.
inline FormulaOutcome SolveTextBy(const std::wstring& text, SolvePath path) {
    const auto prepare = [path](QuorbitFormula& formula) {
        if (path == SolvePath::ProgramUnfolded)
            formula.setFoldsConstants(false);
        if (path == SolvePath::SourcedOperands)
            MakeSourced(formula);
        if (path == SolvePath::TokenStack)
            MakeSourced<UnknownKindTestNumber>(formula);
    };
    return ReadAndSolve(text, prepare, 2);
}

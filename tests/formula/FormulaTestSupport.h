#pragma once

#include "QuorbitFormula.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaTokenNumber4.h"

#include <string>

// An operand that reads its value while solving, as the readout and run operands do. Formulas that hold
// one are solved through the value stack of tokens instead of on plain doubles.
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

inline FormulaOutcome SolveText(const std::wstring& text) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    FormulaOutcome outcome;
    outcome.read = formula.setText(text, error, nullptr);
    if (!outcome.read)
        return OutcomeOf(error, outcome);
    return SolveFormula(formula);
}

// Every plain number replaced by a sourced operand of the same value and position.
inline void MakeSourced(QuorbitFormula& formula) {
    for (int index = 0; index < formula.tokenCount(); ++index) {
        const SmartCountedPtr<QuorbitFormulaToken> token = formula.getToken(index);
        if (!(token->idPhrase() == ZendalDataGuid(QuorbitFormulaTokenNumber4::kId)))
            continue;
        SmartCountedPtr<QuorbitFormulaToken> sourced(new SourcedTestNumber(token->value()));
        sourced->setTextPosition(token->textPosition());
        formula.removeToken(index + 1);
        formula.insertToken(sourced, index);
    }
}

inline FormulaOutcome SolveTextThroughTokens(const std::wstring& text) {
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    FormulaOutcome outcome;
    outcome.read = formula.setText(text, error, nullptr);
    if (!outcome.read)
        return OutcomeOf(error, outcome);
    MakeSourced(formula);
    return SolveFormula(formula);
}

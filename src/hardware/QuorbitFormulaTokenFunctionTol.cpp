/*
 * Recognises TOL in formula text and solves it on the operand stack. Solving takes one operand off
 * the stack and looks at where its number came from: a number that carries a coefficient as its
 * source is answered from that coefficient's tolerance result in the run, and other numbers by
 * their size.
 */
#include "QuorbitFormulaTokenFunctionTol.h"

#include "FormulaRunOperand.h"
#include "QuorbitFormulaTokenCoefficient.h"
#include "QuorbitFormulaTokenNumber4WithSource.h"

#include <cmath>

QuorbitFormulaTokenFunctionTol::QuorbitFormulaTokenFunctionTol() : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionTol::~QuorbitFormulaTokenFunctionTol() = default;

std::int32_t QuorbitFormulaTokenFunctionTol::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionTol::parse(const std::wstring& text, std::int32_t& position,
                                           SmartCountedPtr<QuorbitFormulaToken>& token,
                                           QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"TOL"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionTol());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionTol::evaluate(FormulaValueStack& valueStack, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>&,
                                              QuorbitFormulaVariableList*, bool, const ZendalDataGuid& runId) {
    result = 0.0;
    // The stack must hold the argument already. This copy of the pointer keeps the operand alive
    // after the pop, as the raw pointers taken from it below need.
    const SmartCountedPtr<QuorbitFormulaToken> top = valueStack.back();
    valueStack.pop_back();
    const auto* carried = dynamic_cast<const QuorbitFormulaTokenNumber4WithSource*>(top.get());
    const auto* coefficient =
        carried ? dynamic_cast<const QuorbitFormulaTokenCoefficient*>(carried->source()) : nullptr;
    if (!coefficient) {
        // The sign does not count: -0.2 gives 1, while 3e-8 lies within the tolerance and gives 0.
        result = std::fabs(top->value()) > 5e-8 ? 1.0 : 0.0;
        return true;
    }
    const TestEngineAccess& test = FormulaRunOperand::CurrentTest();
    // A run that does not exist is no solving error: the result stays at the 0 set on entry, as it
    // does for a coefficient the run lacks.
    if (!test.hasRun(runId))
        return true;
    const auto found = test.findRunCoefficient(runId, coefficient->text());
    if (found && found->passTolerances)
        result = 1.0;
    return true;
}

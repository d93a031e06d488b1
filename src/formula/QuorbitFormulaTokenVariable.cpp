/*
 * Reads a variable's name out of formula text and later supplies its value. Parsing and solving
 * are tied together by the name alone: the token holds no pointer to the variable, so the list
 * given to evaluate must contain that name too. Both steps leave a flag on the variable they
 * found.
 */
#include "QuorbitFormulaTokenVariable.h"

#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaVariableList.h"

// The 0.0 given to the base is not what solving returns; evaluate takes the number from the list.
QuorbitFormulaTokenVariable::QuorbitFormulaTokenVariable(std::wstring name)
    : QuorbitFormulaTokenNumber4(ZendalDataGuid(kId), 0.0), m_name(std::move(name)) {}

QuorbitFormulaTokenVariable::~QuorbitFormulaTokenVariable() = default;

bool QuorbitFormulaTokenVariable::isSourced() const {
    return true;
}

bool QuorbitFormulaTokenVariable::parse(const std::wstring& text, std::int32_t& position,
                                        SmartCountedPtr<QuorbitFormulaToken>& token,
                                        QuorbitFormulaVariableList* variables) const {
    if (!variables)
        return false;
    // findAt has already moved position past the name on success, so nothing is added to it here.
    const auto variable = variables->findAt(text, position);
    if (!variable)
        return false;
    variable->markReferenced();
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenVariable(variable->name()));
    return true;
}

bool QuorbitFormulaTokenVariable::evaluate(FormulaValueStack&, double& result,
                                           SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                           QuorbitFormulaVariableList* variables, bool, const ZendalDataGuid&) {
    // The whole name: a variable "A" must not answer for a token of "AB".
    const auto variable = variables ? variables->findNamed(m_name) : SmartCountedPtr<QuorbitFormulaVariable>();
    if (!variable) {
        error = SmartCountedPtr<QuorbitFormulaSolveError>(new QuorbitFormulaSolveError(
            ZendalDataGuid(QuorbitFormulaSolveError::kMissingDimension), idPhrase(), textPosition(), 0.0));
        return false;
    }
    variable->markUsed();
    // Read at each solve, so a setValue between two solves takes effect without parsing the text
    // again.
    result = variable->value();
    return true;
}

std::wstring QuorbitFormulaTokenVariable::text() const {
    return m_name;
}

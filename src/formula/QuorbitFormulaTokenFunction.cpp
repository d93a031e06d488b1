/*
 * Supplies the role and binding shared by the named functions, leaving reading and computing to
 * the derived kinds.
 */
#include "QuorbitFormulaTokenFunction.h"

QuorbitFormulaTokenFunction::QuorbitFormulaTokenFunction(const ZendalDataGuid& idPhrase)
    : QuorbitFormulaToken(idPhrase) {}

QuorbitFormulaTokenFunction::~QuorbitFormulaTokenFunction() = default;

bool QuorbitFormulaTokenFunction::isFunction() const {
    return true;
}

// A default for functions without operands; a kind that takes values must override it, as
// evaluate() there passes arity() on.
std::int32_t QuorbitFormulaTokenFunction::arity() const {
    return 0;
}

bool QuorbitFormulaTokenFunction::isLeftAssociative() const {
    return true;
}

bool QuorbitFormulaTokenFunction::isRightAssociative() const {
    return false;
}

std::int32_t QuorbitFormulaTokenFunction::precedence() const {
    return 12;
}

/*
 * Holds the out-of-line virtual destructor, which lets derived variables be deleted through this
 * class.
 */
#include "QuorbitFormulaVariable.h"

QuorbitFormulaVariable::~QuorbitFormulaVariable() = default;

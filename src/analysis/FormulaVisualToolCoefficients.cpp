#include "FormulaVisualToolCoefficients.h"

namespace {

// Fixed-offset scopes with a count of 0: none.
constexpr ToolCoefficientKind kFormula{L"FormulaVisualToolCoefficients", L"CoefFormulaVisualTool", 1, 2, 0};

} // namespace

FormulaVisualToolCoefficients::FormulaVisualToolCoefficients() : ToolCoefficientsOfKind(kFormula) {}

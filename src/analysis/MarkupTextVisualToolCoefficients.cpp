#include "MarkupTextVisualToolCoefficients.h"

#include "MarkupTextSuperCoefficient.h"

namespace {

// A value of the note's length and no quantity; the base's empty scope list.
constexpr ToolCoefficientKind kMarkupText{
    L"MarkupTextVisualToolCoefficients",   L"CoefMarkupTextVisualTool", 0, 0, -1,
    MarkupTextSuperCoefficient::kMaxLength};

} // namespace

MarkupTextVisualToolCoefficients::MarkupTextVisualToolCoefficients() : ToolCoefficientsOfKind(kMarkupText) {}

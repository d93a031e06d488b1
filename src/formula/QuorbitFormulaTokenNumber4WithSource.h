#pragma once

#include "QuorbitFormulaTokenNumber4.h"

// A value computed while solving that remembers the operand it came from, so a function further on (the
// tolerance test) can ask that operand. The source is not owned: it is a token of the formula being
// solved, which outlives the solve. Never registered, so never read from text.
class QuorbitFormulaTokenNumber4WithSource : public QuorbitFormulaTokenNumber4 {
public:
    static constexpr const wchar_t* kId = L"FormulaWithSource";

    QuorbitFormulaTokenNumber4WithSource(double value, const QuorbitFormulaToken* source);
    ~QuorbitFormulaTokenNumber4WithSource() override;

    const QuorbitFormulaToken* source() const { return m_source; }

private:
    const QuorbitFormulaToken* m_source;
};

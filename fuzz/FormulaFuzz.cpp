// Formula tokenizer and solver. The input is formula text (UTF-8). Every text that reads is solved on
// the compiled program with literals folded and unfolded, with its numbers read through their tokens,
// and through the value stack of tokens, and all must agree.
#include "QuorbitFormula.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "ZendiTextConversion.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// An operand read while solving; the compiled program asks it for its value.
class SourcedNumber : public QuorbitFormulaTokenNumber4 {
public:
    explicit SourcedNumber(double value) : QuorbitFormulaTokenNumber4(value) {}
    bool isSourced() const override { return true; }
    bool evaluate(FormulaValueStack&, double& result, SmartCountedPtr<QuorbitFormulaSolveError>&,
                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) override {
        result = value();
        return true;
    }
};

// A plain operand of a kind the compiled program does not know: a formula holding one is solved through
// the value stack of tokens.
class UnknownKindNumber : public QuorbitFormulaTokenNumber4 {
public:
    explicit UnknownKindNumber(double value) : QuorbitFormulaTokenNumber4(value) {}
};

// The formula's tokens, each number replaced by an `Operand` of the same value and position.
template <class Operand> void CopyWithNumbersAs(const QuorbitFormula& formula, QuorbitFormula& copy) {
    for (std::int32_t index = 0; index < formula.tokenCount(); ++index) {
        SmartCountedPtr<QuorbitFormulaToken> token = formula.getToken(index);
        if (token->idPhrase() == ZendalDataGuid(QuorbitFormulaTokenNumber4::kId)) {
            SmartCountedPtr<QuorbitFormulaToken> replacement(new Operand(token->value()));
            replacement->setTextPosition(token->textPosition());
            token = replacement;
        }
        copy.appendToken(token);
    }
}

struct Outcome {
    bool solved = false;
    double value = 0.0;
    std::wstring errorId;
    int position = -1;
};

Outcome Solve(QuorbitFormula& formula) {
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    Outcome outcome;
    outcome.solved = formula.solve(outcome.value, error, nullptr, false, ZendalDataGuid());
    outcome.errorId = error->errorId().text();
    outcome.position = error->position();
    return outcome;
}

bool Same(const Outcome& a, const Outcome& b) {
    const bool sameValue = a.value == b.value || (std::isnan(a.value) && std::isnan(b.value));
    return a.solved == b.solved && sameValue && a.errorId == b.errorId && a.position == b.position;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text =
        Vantrel::Text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    if (!formula.setText(text, error, nullptr)) {
        if (formula.tokenCount() != 0 || !error->hasError() || error->position() < 0 ||
            static_cast<std::size_t>(error->position()) >= formula.text().size())
            std::abort();
        return 0;
    }
    const Outcome fast = Solve(formula);
    if (!fast.solved && fast.errorId.empty())
        std::abort(); // a failure always says why
    if (!Same(fast, Solve(formula)))
        std::abort(); // solving again changes nothing

    QuorbitFormula sourced;
    CopyWithNumbersAs<SourcedNumber>(formula, sourced);
    if (!Same(fast, Solve(sourced)))
        std::abort();
    QuorbitFormula onTokens;
    CopyWithNumbersAs<UnknownKindNumber>(formula, onTokens);
    if (!Same(fast, Solve(onTokens)))
        std::abort();
    formula.setFoldsConstants(false);
    if (!Same(fast, Solve(formula)))
        std::abort();
    return 0;
}

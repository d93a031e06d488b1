/*
 * Reads formula text into tokens by offering a position to one prototype after another until one
 * matches. The map owns the prototypes by id phrase; the trial order is a list of plain pointers
 * to them, rebuilt after each successful registration so that the two agree. The first match wins,
 * so this order decides how text is split, and the table of longer forms adjusts it where one
 * kind's text begins with another's. Parsing changes neither container, but registering replaces
 * the list that a parse walks, so the two must not run at the same time.
 */
#include "FormulaTokenRegistry.h"

#include "FormulaFunctionCos.h"
#include "FormulaFunctionSin.h"
#include "FormulaFunctionTan.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaTokenArgumentSeparator.h"
#include "QuorbitFormulaTokenConditionalAnd.h"
#include "QuorbitFormulaTokenConditionalEqual.h"
#include "QuorbitFormulaTokenConditionalGreater.h"
#include "QuorbitFormulaTokenConditionalGreaterThanOrEqual.h"
#include "QuorbitFormulaTokenConditionalLess.h"
#include "QuorbitFormulaTokenConditionalLessThanOrEqual.h"
#include "QuorbitFormulaTokenConditionalNotEqual.h"
#include "QuorbitFormulaTokenConditionalOr.h"
#include "QuorbitFormulaTokenConditionalXor.h"
#include "QuorbitFormulaTokenFunctionAbs.h"
#include "QuorbitFormulaTokenFunctionDiv.h"
#include "QuorbitFormulaTokenFunctionLn.h"
#include "QuorbitFormulaTokenFunctionLog10.h"
#include "QuorbitFormulaTokenFunctionMod.h"
#include "QuorbitFormulaTokenFunctionPow.h"
#include "QuorbitFormulaTokenFunctionRound.h"
#include "QuorbitFormulaTokenFunctionSqr.h"
#include "QuorbitFormulaTokenFunctionSqrt.h"
#include "QuorbitFormulaTokenLeftParenthesis.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenNumber4PI.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "QuorbitFormulaTokenOperatorDivision.h"
#include "QuorbitFormulaTokenOperatorExp.h"
#include "QuorbitFormulaTokenOperatorMultiplication.h"
#include "QuorbitFormulaTokenOperatorSubtraction.h"
#include "QuorbitFormulaTokenRightParenthesis.h"
#include "QuorbitFormulaTokenVariable.h"

#include <algorithm>

namespace {

// A kind whose text is a longer form of another kind's text is tried just before that kind.
struct LongerForm {
    // Both fields are id phrases, not formula text. A row takes effect only when both of its kinds
    // are registered.
    const wchar_t* longer;
    const wchar_t* shorter;
};
// The rows are applied from top to bottom, and each puts its longer kind directly before the
// shorter one. Two rows name FormulaLess, which gives FormulaLessThanOrEqual, FormulaNotEqual,
// FormulaLess. Add a row for any new kind whose text begins with the whole text of another, unless
// its id already sorts first.
constexpr LongerForm kLongerForms[] = {
    {L"FormulaGreaterThanOrEqual", L"FormulaGreater"},
    {L"FormulaLessThanOrEqual", L"FormulaLess"},
    {L"FormulaNotEqual", L"FormulaLess"},
    {L"FormulaSqrt", L"FormulaSqr"},
};

template <class Token> SmartCountedPtr<QuorbitFormulaToken> Prototype() {
    return SmartCountedPtr<QuorbitFormulaToken>(new Token());
}

} // namespace

FormulaTokenRegistry::FormulaTokenRegistry(bool withBuiltInKinds) {
    if (withBuiltInKinds)
        registerBuiltInKinds();
}

// The order of these calls does not set the trial order: the map sorts by id and each call
// rebuilds the list. A longer form may therefore be registered before or after its shorter one.
void FormulaTokenRegistry::registerBuiltInKinds() {
    registerToken(SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(0.0)));
    registerToken(Prototype<QuorbitFormulaTokenOperatorExp>());
    registerToken(Prototype<QuorbitFormulaTokenOperatorAddition>());
    registerToken(Prototype<QuorbitFormulaTokenOperatorSubtraction>());
    registerToken(Prototype<QuorbitFormulaTokenOperatorMultiplication>());
    registerToken(Prototype<QuorbitFormulaTokenOperatorDivision>());
    registerToken(Prototype<QuorbitFormulaTokenLeftParenthesis>());
    registerToken(Prototype<QuorbitFormulaTokenRightParenthesis>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionSqrt>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionSqr>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionMod>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionAbs>());
    registerToken(Prototype<FormulaFunctionSin>());
    registerToken(Prototype<FormulaFunctionCos>());
    registerToken(Prototype<FormulaFunctionTan>());
    registerToken(Prototype<QuorbitFormulaTokenArgumentSeparator>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionDiv>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionRound>());
    registerToken(Prototype<QuorbitFormulaTokenNumber4PI>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionPow>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionLog10>());
    registerToken(Prototype<QuorbitFormulaTokenFunctionLn>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalLess>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalLessThanOrEqual>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalGreater>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalGreaterThanOrEqual>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalEqual>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalNotEqual>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalAnd>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalOr>());
    registerToken(Prototype<QuorbitFormulaTokenConditionalXor>());
    registerToken(Prototype<QuorbitFormulaTokenVariable>());
}

bool FormulaTokenRegistry::registerToken(const SmartCountedPtr<QuorbitFormulaToken>& prototype) {
    // Tested first because the id phrase used as the key is read from the prototype itself.
    if (!prototype)
        return false;
    if (!m_prototypes.emplace(prototype->idPhrase(), prototype).second)
        return false;
    // Has to follow the emplace, because the list is built from the map; a refused prototype
    // returns earlier and leaves the list as it was.
    rebuildTrialOrder();
    return true;
}

// Builds the new order in a local list and replaces the member at the end, so the old list stays
// whole if an allocation throws on the way.
void FormulaTokenRegistry::rebuildTrialOrder() {
    std::vector<const QuorbitFormulaToken*> order;
    order.reserve(m_prototypes.size());
    // The plain pointers stay valid because the map keeps a counted pointer to each prototype and
    // no method here removes an entry.
    for (const auto& [id, prototype] : m_prototypes)
        order.push_back(prototype.get());
    const auto find = [&order](const wchar_t* id) {
        return std::find_if(order.begin(), order.end(), [id](const QuorbitFormulaToken* token) {
            return token->idPhrase().text() == id;
        });
    };
    for (const LongerForm& form : kLongerForms) {
        const auto longer = find(form.longer);
        if (longer == order.end() || find(form.shorter) == order.end())
            continue;
        // Copied out before the erase, which invalidates the iterator. The shorter kind is
        // searched for again afterwards for the same reason, since its position may have shifted.
        // From Greater, GreaterThanOrEqual, Less the erase leaves Greater, Less, and the insert
        // gives GreaterThanOrEqual, Greater, Less.
        const QuorbitFormulaToken* const moved = *longer;
        order.erase(longer);
        order.insert(find(form.shorter), moved);
    }
    m_trialOrder = std::move(order);
}

bool FormulaTokenRegistry::parseAt(const std::wstring& text, std::int32_t& position,
                                   SmartCountedPtr<QuorbitFormulaToken>& token,
                                   SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                   QuorbitFormulaVariableList* variables) const {
    // For the text ">=5" at position 0 the longer kind comes first and moves the position to 2. If
    // ">" were tried first, it would match one character and leave "=5" behind.
    for (const QuorbitFormulaToken* prototype : m_trialOrder) {
        // Each prototype gets its own copy of the position and an empty token, so a failed attempt
        // cannot disturb the next one or the caller's values.
        std::int32_t end = position;
        SmartCountedPtr<QuorbitFormulaToken> made;
        // A match of no characters (a name that is empty) is no match.
        if (!prototype->parse(text, end, made, variables) || !made || end <= position)
            continue;
        position = end;
        token = std::move(made);
        return true;
    }
    // Reached with the caller's position and token unchanged; an empty registry comes here for any
    // text.
    const ZendalDataGuid unknown(QuorbitFormulaSolveError::kUnknownToken);
    error = SmartCountedPtr<QuorbitFormulaSolveError>(
        new QuorbitFormulaSolveError(unknown, unknown, position, 0.0));
    return false;
}

std::vector<ZendalDataGuid> FormulaTokenRegistry::trialOrder() const {
    std::vector<ZendalDataGuid> ids;
    ids.reserve(m_trialOrder.size());
    for (const QuorbitFormulaToken* prototype : m_trialOrder)
        ids.push_back(prototype->idPhrase());
    return ids;
}

/*
 * Maps each token id to a function that builds a token of that kind from two stored texts. The
 * constructor fills the map with the built-in kinds unless told not to, and other code adds its
 * kinds through the same registration, where the first maker of an id stays. Making a token is one
 * lookup and one call, and an unknown id gives an empty pointer, which the reader of stored
 * formulas takes as a token to skip. The built-in makers allocate a new token on each call, so
 * formulas do not share them.
 */
#include "FormulaTokenFactory.h"

#include "FormulaFunctionCos.h"
#include "FormulaFunctionSin.h"
#include "FormulaFunctionTan.h"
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
#include "QuorbitFormulaTokenFunctionNegate.h"
#include "QuorbitFormulaTokenFunctionPow.h"
#include "QuorbitFormulaTokenFunctionRound.h"
#include "QuorbitFormulaTokenFunctionSqr.h"
#include "QuorbitFormulaTokenFunctionSqrt.h"
#include "QuorbitFormulaTokenLeftParenthesis.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenNumber4PI.h"
#include "QuorbitFormulaTokenNumber4WithSource.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "QuorbitFormulaTokenOperatorDivision.h"
#include "QuorbitFormulaTokenOperatorExp.h"
#include "QuorbitFormulaTokenOperatorMultiplication.h"
#include "QuorbitFormulaTokenOperatorSubtraction.h"
#include "QuorbitFormulaTokenRightParenthesis.h"
#include "QuorbitFormulaTokenVariable.h"

namespace {

// Kinds whose display text comes from their class: the stored data texts are not read.
template <class Token> FormulaTokenFactory::Maker FixedKind() {
    // Token needs a default constructor and must derive from QuorbitFormulaToken. The lambda
    // captures nothing, so it can be kept and called for as long as the factory lives.
    return [](const std::wstring&, const std::wstring&) {
        return SmartCountedPtr<QuorbitFormulaToken>(new Token());
    };
}

// A number keeps its stored text as its display text and reads its value from it.
SmartCountedPtr<QuorbitFormulaToken> MakeNumber(const std::wstring& data, const std::wstring&) {
    // The second stored text plays no part for a number. FormulaStoredForm::storedData writes the
    // value when a number has no display text, so that there is a text to read here.
    return SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(data));
}

} // namespace

FormulaTokenFactory::FormulaTokenFactory(bool withBuiltInKinds) {
    // Without the built-in kinds the map stays empty, and every id is unknown until a maker is
    // registered for it.
    if (withBuiltInKinds)
        registerBuiltInKinds();
}

// The order of these calls has no effect, since tokens are looked up by id; in
// FormulaTokenRegistry the order of trial does matter. A kind that can be read from formula text
// also needs a maker, here or registered from elsewhere, or its tokens vanish when a saved formula
// is loaded. The results of registerMaker are not checked, so if two kinds had the same id the
// earlier call would win.
void FormulaTokenFactory::registerBuiltInKinds() {
    registerMaker(QuorbitFormulaTokenNumber4::kId, MakeNumber);
    // A value that remembered its source while solving is stored as its number; the source is not.
    registerMaker(QuorbitFormulaTokenNumber4WithSource::kId, MakeNumber);
    // Uses FixedKind and not MakeNumber, so the stored data has no say in the value of this
    // number.
    registerMaker(QuorbitFormulaTokenNumber4PI::kId, FixedKind<QuorbitFormulaTokenNumber4PI>());
    // A variable is stored by its name and read by it from the list a solve is given.
    registerMaker(QuorbitFormulaTokenVariable::kId, [](const std::wstring& data, const std::wstring&) {
        return SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenVariable(data));
    });

    registerMaker(QuorbitFormulaTokenOperatorAddition::kId, FixedKind<QuorbitFormulaTokenOperatorAddition>());
    registerMaker(QuorbitFormulaTokenOperatorSubtraction::kId,
                  FixedKind<QuorbitFormulaTokenOperatorSubtraction>());
    registerMaker(QuorbitFormulaTokenOperatorMultiplication::kId,
                  FixedKind<QuorbitFormulaTokenOperatorMultiplication>());
    registerMaker(QuorbitFormulaTokenOperatorDivision::kId, FixedKind<QuorbitFormulaTokenOperatorDivision>());
    registerMaker(QuorbitFormulaTokenOperatorExp::kId, FixedKind<QuorbitFormulaTokenOperatorExp>());
    registerMaker(QuorbitFormulaTokenLeftParenthesis::kId, FixedKind<QuorbitFormulaTokenLeftParenthesis>());
    registerMaker(QuorbitFormulaTokenRightParenthesis::kId, FixedKind<QuorbitFormulaTokenRightParenthesis>());
    registerMaker(QuorbitFormulaTokenArgumentSeparator::kId,
                  FixedKind<QuorbitFormulaTokenArgumentSeparator>());

    registerMaker(QuorbitFormulaTokenConditionalAnd::kId, FixedKind<QuorbitFormulaTokenConditionalAnd>());
    registerMaker(QuorbitFormulaTokenConditionalOr::kId, FixedKind<QuorbitFormulaTokenConditionalOr>());
    registerMaker(QuorbitFormulaTokenConditionalXor::kId, FixedKind<QuorbitFormulaTokenConditionalXor>());
    registerMaker(QuorbitFormulaTokenConditionalEqual::kId, FixedKind<QuorbitFormulaTokenConditionalEqual>());
    registerMaker(QuorbitFormulaTokenConditionalNotEqual::kId,
                  FixedKind<QuorbitFormulaTokenConditionalNotEqual>());
    registerMaker(QuorbitFormulaTokenConditionalGreater::kId,
                  FixedKind<QuorbitFormulaTokenConditionalGreater>());
    registerMaker(QuorbitFormulaTokenConditionalGreaterThanOrEqual::kId,
                  FixedKind<QuorbitFormulaTokenConditionalGreaterThanOrEqual>());
    registerMaker(QuorbitFormulaTokenConditionalLess::kId, FixedKind<QuorbitFormulaTokenConditionalLess>());
    registerMaker(QuorbitFormulaTokenConditionalLessThanOrEqual::kId,
                  FixedKind<QuorbitFormulaTokenConditionalLessThanOrEqual>());

    registerMaker(QuorbitFormulaTokenFunctionAbs::kId, FixedKind<QuorbitFormulaTokenFunctionAbs>());
    registerMaker(FormulaFunctionCos::kId, FixedKind<FormulaFunctionCos>());
    registerMaker(FormulaFunctionSin::kId, FixedKind<FormulaFunctionSin>());
    registerMaker(FormulaFunctionTan::kId, FixedKind<FormulaFunctionTan>());
    registerMaker(QuorbitFormulaTokenFunctionDiv::kId, FixedKind<QuorbitFormulaTokenFunctionDiv>());
    registerMaker(QuorbitFormulaTokenFunctionLn::kId, FixedKind<QuorbitFormulaTokenFunctionLn>());
    registerMaker(QuorbitFormulaTokenFunctionLog10::kId, FixedKind<QuorbitFormulaTokenFunctionLog10>());
    registerMaker(QuorbitFormulaTokenFunctionMod::kId, FixedKind<QuorbitFormulaTokenFunctionMod>());
    registerMaker(QuorbitFormulaTokenFunctionPow::kId, FixedKind<QuorbitFormulaTokenFunctionPow>());
    registerMaker(QuorbitFormulaTokenFunctionRound::kId, FixedKind<QuorbitFormulaTokenFunctionRound>());
    registerMaker(QuorbitFormulaTokenFunctionSqr::kId, FixedKind<QuorbitFormulaTokenFunctionSqr>());
    registerMaker(QuorbitFormulaTokenFunctionSqrt::kId, FixedKind<QuorbitFormulaTokenFunctionSqrt>());
    // This kind has a maker but no prototype among the built-in kinds of FormulaTokenRegistry: a
    // stored token of it loads, while the built-in prototypes do not offer it when text is read.
    registerMaker(QuorbitFormulaTokenFunctionNegate::kId, FixedKind<QuorbitFormulaTokenFunctionNegate>());
}

bool FormulaTokenFactory::registerMaker(const ZendalDataGuid& tokenId, Maker maker) {
    // Calling an empty std::function throws std::bad_function_call. Refusing it here means that
    // makeToken can call whatever it finds in the map without a check.
    if (!maker)
        return false;
    // emplace does not overwrite: a second maker for the same id is dropped, the first stays in
    // use and the result is false.
    return m_makers.emplace(tokenId, std::move(maker)).second;
}

bool FormulaTokenFactory::knows(const ZendalDataGuid& tokenId) const {
    // The map holds an id at most once, so the count is 0 or 1. True means that a maker exists,
    // not that it will return a token.
    return m_makers.count(tokenId) != 0;
}

SmartCountedPtr<QuorbitFormulaToken> FormulaTokenFactory::makeToken(const ZendalDataGuid& tokenId,
                                                                    const std::wstring& data,
                                                                    const std::wstring& data2) const {
    // Uses find because operator[] would insert an empty maker for an unknown id, and cannot be
    // called on a const map.
    const auto found = m_makers.find(tokenId);
    if (found == m_makers.end())
        return {};
    // The maker's answer is passed on unchecked and may itself be an empty pointer, so callers
    // test the result, as appendStoredToken does.
    return found->second(data, data2);
}

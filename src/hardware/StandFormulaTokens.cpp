/*
 * Connects the stand's operand kinds to the two ways a formula token comes about. The registry
 * receives ready-made token objects, the factory receives one function per kind id that builds a
 * token from two stored strings. What the second string means, if anything, depends on the kind.
 */
#include "StandFormulaTokens.h"

#include "FormulaTokenFactory.h"
#include "FormulaTokenRegistry.h"
#include "QuorbitFormulaTokenCalc.h"
#include "QuorbitFormulaTokenCoefficient.h"
#include "QuorbitFormulaTokenFunctionTol.h"
#include "QuorbitFormulaTokenIOLine.h"
#include "QuorbitFormulaTokenNumber4Channel.h"
#include "QuorbitFormulaTokenNumber4Dimension.h"

void RegisterStandFormulaTokens() {
    // The process-wide pair; the other overload does the work and accepts any registry and
    // factory.
    RegisterStandFormulaTokens(FormulaTokenRegistry::instance(), FormulaTokenFactory::instance());
}

void RegisterStandFormulaTokens(FormulaTokenRegistry& registry, FormulaTokenFactory& factory) {
    using Token = SmartCountedPtr<QuorbitFormulaToken>;
    // Only these three kinds go into the registry. Calc results, coefficients and input lines get
    // a maker alone.
    registry.registerToken(Token(new QuorbitFormulaTokenNumber4Channel()));
    registry.registerToken(Token(new QuorbitFormulaTokenNumber4Dimension()));
    registry.registerToken(Token(new QuorbitFormulaTokenFunctionTol()));

    // Readout operands are stored by their record's name and found by it again.
    factory.registerMaker(QuorbitFormulaTokenNumber4Channel::kId, [](const std::wstring& name, const std::wstring&) {
        return QuorbitFormulaTokenNumber4Channel::ofName(name);
    });
    factory.registerMaker(QuorbitFormulaTokenNumber4Dimension::kId,
                          [](const std::wstring& name, const std::wstring&) {
                              return QuorbitFormulaTokenNumber4Dimension::ofName(name);
                          });
    // A calc result is made from its name alone; the second string is ignored.
    factory.registerMaker(QuorbitFormulaTokenCalc::kId, [](const std::wstring& name, const std::wstring&) {
        return Token(new QuorbitFormulaTokenCalc(name));
    });
    // The second string is the text of the coefficient's GUID, passed on together with the name.
    factory.registerMaker(QuorbitFormulaTokenCoefficient::kId, [](const std::wstring& name, const std::wstring& id) {
        return Token(new QuorbitFormulaTokenCoefficient(name, ZendalDataGuid(id)));
    });
    factory.registerMaker(QuorbitFormulaTokenIOLine::kId, [](const std::wstring& name, const std::wstring& key) {
        return Token(new QuorbitFormulaTokenIOLine(name, ZendalDataGuid(key)));
    });
    // Both strings are ignored, as this token carries no name or key.
    factory.registerMaker(QuorbitFormulaTokenFunctionTol::kId, [](const std::wstring&, const std::wstring&) {
        return Token(new QuorbitFormulaTokenFunctionTol());
    });
}

#pragma once

#include "QuorbitFormulaToken.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataSingleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QuorbitFormulaSolveError;
class QuorbitFormulaVariableList;

// The token kinds that formula text can be read into: one prototype per id phrase. The tokenizer offers
// each position to the prototypes in trial order, the ascending order of their id phrases except that a
// kind whose text is a longer form of another's is tried first (">=" before ">", "<=" and "<>" before
// "<", SQRT before SQR). Kinds that need the readout (channels, dimensions) are registered by the stand
// hardware at start-up.
class FormulaTokenRegistry : public ZendalDataSingleton<FormulaTokenRegistry> {
public:
    // `withBuiltInKinds` false makes an empty registry (tests).
    explicit FormulaTokenRegistry(bool withBuiltInKinds = true);
    FormulaTokenRegistry(const FormulaTokenRegistry&) = delete;
    FormulaTokenRegistry& operator=(const FormulaTokenRegistry&) = delete;

    // False, and the registry unchanged, when the id phrase is already registered (or the prototype empty).
    bool registerToken(const SmartCountedPtr<QuorbitFormulaToken>& prototype);

    // Reads one token at `position` (advanced past it). When no kind matches, `error` receives
    // "FormulaErrorUnknownToken" at that position and the result is false.
    bool parseAt(const std::wstring& text, std::int32_t& position,
                 SmartCountedPtr<QuorbitFormulaToken>& token,
                 SmartCountedPtr<QuorbitFormulaSolveError>& error,
                 QuorbitFormulaVariableList* variables) const;

    std::vector<ZendalDataGuid> trialOrder() const;
    std::int32_t count() const { return static_cast<std::int32_t>(m_prototypes.size()); }

private:
    void registerBuiltInKinds();
    void rebuildTrialOrder();

    std::map<ZendalDataGuid, SmartCountedPtr<QuorbitFormulaToken>> m_prototypes;
    std::vector<const QuorbitFormulaToken*> m_trialOrder;
};

#pragma once

#include "QuorbitFormulaToken.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataSingleton.h"

#include <functional>
#include <map>
#include <string>

// Makes a token of a kind from its id phrase and its two stored data texts: the stored form of formulas
// is read through it, and the formula box makes its coefficient tokens through it. Operand kinds that
// live above the formula language (coefficients, calc results, input lines, channels, dimensions, the
// tolerance test) are registered by the stand hardware at start-up.
class FormulaTokenFactory : public ZendalDataSingleton<FormulaTokenFactory> {
public:
    using Maker = std::function<SmartCountedPtr<QuorbitFormulaToken>(const std::wstring& data,
                                                                     const std::wstring& data2)>;

    static constexpr const wchar_t* kCoefficientId = L"FormulaCoef";
    static constexpr const wchar_t* kCalcId = L"FormulaCalc";
    static constexpr const wchar_t* kInputLineId = L"FormulaIOLine";

    // `withBuiltInKinds` false makes an empty factory (tests).
    explicit FormulaTokenFactory(bool withBuiltInKinds = true);
    FormulaTokenFactory(const FormulaTokenFactory&) = delete;
    FormulaTokenFactory& operator=(const FormulaTokenFactory&) = delete;

    // False, and the factory unchanged, when the id already has a maker.
    bool registerMaker(const ZendalDataGuid& tokenId, Maker maker);
    bool knows(const ZendalDataGuid& tokenId) const;
    // An empty pointer for an id without a maker.
    SmartCountedPtr<QuorbitFormulaToken> makeToken(const ZendalDataGuid& tokenId, const std::wstring& data,
                                                   const std::wstring& data2) const;

private:
    void registerBuiltInKinds();

    std::map<ZendalDataGuid, Maker> m_makers;
};

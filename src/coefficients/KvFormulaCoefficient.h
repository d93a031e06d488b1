#pragma once

#include "KvCoefficient.h"
#include "QuorbitFormula.h"

#include <string>

// A coefficient whose content is a formula: "CoefFormula" of the calculation, cycle-while-true and if
// steps. It holds the parsed formula as tokens, shows their texts, and stores the tokens as its class
// tail; the steps solve the formula themselves. The formula is never empty after construction or reading.
class KvFormulaCoefficient : public KvCoefficient {
public:
    KvFormulaCoefficient();
    ~KvFormulaCoefficient() override;

    KvCoefficient* clone() const override { return new KvFormulaCoefficient; }
    std::wstring className() const override { return L"KvFormulaCoefficient"; }
    bool readExtraXml(XMLElement* element) override { return readFormulaTree(element); }
    bool writeExtraXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) override {
        return writeFormula(file);
    }
    std::wstring valueDisplayText() const override { return formulaText(); }

    // The texts of the tokens joined in order.
    std::wstring formulaText() const;
    // The "formula" element with one "token" block per token; false when the file reports a failed write.
    bool writeFormula(const SmartCountedPtr<NimbralOSFileForWriting>& file) const;
    // A new formula from the "formula" element (null: an empty formula); tokens of unknown ids are skipped.
    bool readFormulaTree(XMLElement* element);
    // Appends the token of that id, made from its stored texts; nothing for an id no maker knows.
    void addStoredToken(const ZendalDataGuid& tokenId, const std::wstring& data, const std::wstring& data2);

    const SmartCountedPtr<QuorbitFormula>& formula() const { return m_formula; }
    void setFormula(const SmartCountedPtr<QuorbitFormula>& formula) { m_formula = formula; }

private:
    SmartCountedPtr<QuorbitFormula> m_formula;
};

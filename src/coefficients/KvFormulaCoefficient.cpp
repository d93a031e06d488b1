/*
 * Keeps a formula as a token list and moves it between its display text, its stored form and the
 * object the steps use. Reading swaps in a new formula, and tokens are then added in order.
 */
#include "KvFormulaCoefficient.h"

#include "FormulaStoredForm.h"
#include "FormulaTokenFactory.h"
#include "NimbralOSFileForWriting.h"

KvFormulaCoefficient::KvFormulaCoefficient() : m_formula(MakeCounted<QuorbitFormula>()) {
    setCoefficientId(L"CoefFormula");
    setFullNameId(L"CoefFormulaFullName");
    setValueHolder(MakeCounted<CoefficientField>(L"CoefFormula", L"", 19, ZendalDataNumber4(8), 25, 0));
}

KvFormulaCoefficient::~KvFormulaCoefficient() = default;

// Adds no separator between tokens, so any spacing has to be part of a token's own text; a formula
// without tokens gives an empty string.
std::wstring KvFormulaCoefficient::formulaText() const {
    std::wstring text;
    for (std::int32_t index = 0; index < m_formula->tokenCount(); ++index)
        text += m_formula->getToken(index)->text();
    return text;
}

bool KvFormulaCoefficient::writeFormula(const SmartCountedPtr<NimbralOSFileForWriting>& file) const {
    // The write itself returns nothing that is used here, so the file state afterwards is the only
    // sign of failure.
    FormulaStoredForm::write(m_formula.get(), *file);
    return file->isGood();
}

bool KvFormulaCoefficient::readFormulaTree(XMLElement* element) {
    // A new object replaces the old one before the null check, so earlier tokens never mix with
    // the read ones, and holders of the old pointer keep their formula unchanged.
    m_formula = MakeCounted<QuorbitFormula>();
    XMLElement* cursor = element;
    if (cursor)
        FormulaStoredForm::read(cursor, *m_formula);
    return true;
}

void KvFormulaCoefficient::addStoredToken(const ZendalDataGuid& tokenId, const std::wstring& data,
                                          const std::wstring& data2) {
    // Appends at the end, so callers must add tokens in formula order.
    m_formula->appendToken(FormulaTokenFactory::instance().makeToken(tokenId, data, data2));
}

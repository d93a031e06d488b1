/*
 * Holds a formula as a list of tokens and gives its solution for a run as the coefficient's value.
 * The formula arrives through setFormula, by copying another coefficient, or from XML as an
 * element tree or a stream, and FormulaStoredForm does the conversion to and from stored tokens.
 * Every path leaves m_formula pointing at a formula, which renameReference and copyFrom rely on
 * without checking.
 */
#include "FormulaSuperCoefficient.h"

#include "FormulaStoredForm.h"
#include "NimbralOSFileForWriting.h"
#include "TqhReadableXMLFile.h"
#include "XMLElement.h"
#include "ZendiTextManager.h"

#include <cmath>

namespace {

constexpr CurveAnalysisIdentity kFormulaIdentity{L"SuperCoefFormula", L"SuperCoefFormulaFullName",
                                                 L"SuperCoefFormula", true, true};

// The stream reader hands element texts over as written; the writer escaped them.
std::wstring StreamText(TqhReadableXMLFile& reader, const wchar_t* name) {
    std::wstring text;
    AppendXmlDecoded(text, reader.readValue(name));
    return text;
}

} // namespace

FormulaSuperCoefficient::FormulaSuperCoefficient() : KvSuperCoefficient(0) {
    setup(0, resultType());
}

FormulaSuperCoefficient::FormulaSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType)
    : KvSuperCoefficient(resultType) {
    setup(inputAxisType, this->resultType());
}

FormulaSuperCoefficient::~FormulaSuperCoefficient() = default;

// The curve analyses' set-up without an algorithm of its own and without scopes.
void FormulaSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType) {
    applyIdentity(L"TbFormula", getCurrentAlgorithmId(), resultType, L"SuperCoefFormula",
                  L"SuperCoefFormulaFullName", kFormulaIdentity, inputAxisType);
    addFixedOffsetScopes(2, 0);
    // Each call installs a new formula, so running setup again on a filled coefficient drops its
    // tokens.
    m_formula = MakeCounted<QuorbitFormula>();
}

void FormulaSuperCoefficient::applyDefaultLabel() {
    setDefaultLabel(ZendiTextManager::instance().phraseText(ZendalDataGuid(L"SuperFormula")));
}

void FormulaSuperCoefficient::renameReference(const std::wstring& oldName, const std::wstring& newName) {
    m_formula->renameReference(oldName, newName);
}

void FormulaSuperCoefficient::copyFrom(const KvCoefficient& source) {
    KvSuperCoefficient::copyFrom(source);
    const auto* other = dynamic_cast<const FormulaSuperCoefficient*>(&source);
    if (!other || other == this)
        return;
    // The tokens are rebuilt one by one through their stored form instead of sharing the pointer,
    // so a later renameReference on the copy leaves the source's formula alone. A source of
    // another class has no formula to give, and this one is kept.
    auto copy = MakeCounted<QuorbitFormula>();
    const QuorbitFormula& original = *other->m_formula;
    for (std::int32_t index = 0; index < original.tokenCount(); ++index) {
        const SmartCountedPtr<QuorbitFormulaToken> token = original.getToken(index);
        FormulaStoredForm::appendStoredToken(token->idPhrase(), FormulaStoredForm::storedData(*token),
                                             token->data2Text(), *copy);
    }
    m_formula = copy;
}

// The formula is shared with the caller, not copied, so changes made through either pointer show
// in both. A null pointer is ignored and the current formula stays.
void FormulaSuperCoefficient::setFormula(const SmartCountedPtr<QuorbitFormula>& formula) {
    if (formula)
        m_formula = formula;
}

bool FormulaSuperCoefficient::readExtraXml(XMLElement* element) {
    m_formula = MakeCounted<QuorbitFormula>();
    FormulaStoredForm::readEveryChild(element, *m_formula);
    return true;
}

bool FormulaSuperCoefficient::writeExtraXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    FormulaStoredForm::write(m_formula.get(), *file);
    return file->isGood();
}

void FormulaSuperCoefficient::readSubclassXmlStream(TqhReadableXMLFile& reader) {
    // Filled locally and installed only after the closing tag, so the member does not hold a
    // half-read formula. An element without tokens gives an empty one.
    auto formula = MakeCounted<QuorbitFormula>();
    reader.readBeginTag(FormulaStoredForm::kFormulaElement);
    while (reader.readNextTag() == FormulaStoredForm::kTokenElement) {
        reader.readBeginTag(FormulaStoredForm::kTokenElement);
        // The three texts are read in the order id, data, second data; the reader moves forward
        // through the stream, so keep this order.
        const std::wstring tokenId = StreamText(reader, FormulaStoredForm::kTokenIdElement);
        const std::wstring data = StreamText(reader, FormulaStoredForm::kTokenDataElement);
        const std::wstring data2 = StreamText(reader, FormulaStoredForm::kTokenData2Element);
        FormulaStoredForm::appendStoredToken(ZendalDataGuid(tokenId), data, data2, *formula);
        reader.readEndTag();
    }
    // The end tag too, so the caller goes on after the whole element.
    reader.readEndTag();
    m_formula = formula;
}

void FormulaSuperCoefficient::computeResult(const ZendalDataGuid& runId, const CoefficientSampleList&) {
    clearResult();
    setRunId(runId);
    if (!m_formula)
        return;
    double result = 0.0;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    // Each early return leaves the value unset after the clearing above, so a failed solve does
    // not pass as zero. An error object with an empty id does not count as a failure.
    if (!m_formula->solve(result, error, nullptr, false, runId))
        return;
    // Not a number (a root of a negative, an overflow) is no result either.
    if ((error && !error->errorId().isEmpty()) || !std::isfinite(result))
        return;
    valueHolder()->setDouble(result);
}

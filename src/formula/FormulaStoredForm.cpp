/*
 * Turns a formula into lines of XML text and builds tokens back from parsed XML elements. Writing
 * walks the tokens by index and sends the three texts of each to a sink; the overload for a file
 * wraps it in a sink and runs the same walk. Both ways of reading end in one helper that collects
 * the three texts of an element and passes them to the token factory, whose token is appended to
 * the caller's formula. Reading adds to the tokens the formula already holds and does not clear it
 * first.
 */
#include "FormulaStoredForm.h"

#include "FormulaStoredFormSink.h"
#include "FormulaTokenFactory.h"
#include "QuorbitFormula.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "QuorbitFormulaTokenNumber4WithSource.h"
#include "XMLElement.h"
#include "XMLReadFunctions.h"
#include "ZendalOSServices.h"

namespace {

// Keeps a reference to the file, not the file itself, so the file must outlive the sink.
class FileSink final : public FormulaStoredFormSink {
public:
    explicit FileSink(NimbralOSFileForWriting& file) : m_file(file) {}

    void writeText(const std::wstring& text) override {
        ZendalOSServices::installed().writeWide(m_file, text);
    }
    void writeEscapedText(const std::wstring& text) override {
        ZendalOSServices::installed().writeWideEscaped(m_file, text);
    }
    void writeLineEnd() override { ZendalOSServices::installed().writeWideLineEnd(m_file); }

private:
    NimbralOSFileForWriting& m_file;
};

void WriteTagLine(FormulaStoredFormSink& sink, const wchar_t* tag) {
    sink.writeText(tag);
    sink.writeLineEnd();
}

void WriteElement(FormulaStoredFormSink& sink, const std::wstring& name, const std::wstring& text) {
    // Only the text is escaped. The name goes out as it stands, so it has to be a valid XML name
    // already.
    sink.writeText(L"<" + name + L">");
    sink.writeEscapedText(text);
    sink.writeText(L"</" + name + L">");
    sink.writeLineEnd();
}

} // namespace

// The fallback to the value is limited to the two number ids; a token of another kind without text
// is stored with empty data.
std::wstring FormulaStoredForm::storedData(const QuorbitFormulaToken& token) {
    std::wstring data = token.storedText();
    const ZendalDataGuid& id = token.idPhrase();
    // A number read by the tokenizer has no display text; without its value it would read back as 0.
    if (data.empty() &&
        (id == QuorbitFormulaTokenNumber4::kId || id == QuorbitFormulaTokenNumber4WithSource::kId))
        data = QuorbitFormulaTokenNumber4::numberText(token.value());
    return data;
}

void FormulaStoredForm::write(const QuorbitFormula* formula, FormulaStoredFormSink& sink) {
    WriteTagLine(sink, L"<formula>");
    if (formula) {
        for (std::int32_t index = 0; index < formula->tokenCount(); ++index) {
            const SmartCountedPtr<QuorbitFormulaToken> token = formula->getToken(index);
            // An empty entry leaves no trace in the output: of three entries with the middle one
            // empty, two are written.
            if (!token)
                continue;
            WriteTagLine(sink, L"<token>");
            WriteElement(sink, kTokenIdElement, token->idPhrase().text());
            WriteElement(sink, kTokenDataElement, storedData(*token));
            WriteElement(sink, kTokenData2Element, token->data2Text());
            WriteTagLine(sink, L"</token>");
        }
    }
    WriteTagLine(sink, L"</formula>");
}

void FormulaStoredForm::write(const QuorbitFormula* formula, NimbralOSFileForWriting& file) {
    FileSink sink(file);
    write(formula, sink);
}

namespace {

// The three texts of one stored token (a missing one reads as empty) appended as its token.
void ReadStoredToken(const XMLElement& element, QuorbitFormula& formula) {
    XMLElement* child = element.firstChild();
    ZendalDataGuid tokenId;
    std::wstring data;
    std::wstring data2;
    // The reads share one child pointer and follow the order in which write puts the elements out,
    // so change both orders together.
    XMLReadGuid(child, FormulaStoredForm::kTokenIdElement, tokenId);
    XMLReadString(child, FormulaStoredForm::kTokenDataElement, data);
    XMLReadString(child, FormulaStoredForm::kTokenData2Element, data2);
    FormulaStoredForm::appendStoredToken(tokenId, data, data2, formula);
}

} // namespace

void FormulaStoredForm::appendStoredToken(const ZendalDataGuid& tokenId, const std::wstring& data,
                                          const std::wstring& data2, QuorbitFormula& formula) {
    // A kind must be registered with the factory before a formula that uses it is read; otherwise
    // its token is left out and reading goes on.
    const SmartCountedPtr<QuorbitFormulaToken> token =
        FormulaTokenFactory::instance().makeToken(tokenId, data, data2);
    if (token)
        formula.appendToken(token);
}

bool FormulaStoredForm::read(XMLElement*& iterator, QuorbitFormula& formula) {
    XMLElement* found = nullptr;
    if (!iterator || !iterator->findSibling(kFormulaElement, found))
        return false;
    // Moved only after a match, so a caller that gets false still has its old place. It becomes
    // null when the formula was the last sibling.
    iterator = found->nextSibling();
    // With the children token, token, note, token this appends for the first two and stops at
    // note.
    for (XMLElement* element = found->firstChild(); element && element->nameEquals(kTokenElement);
         element = element->nextSibling())
        ReadStoredToken(*element, formula);
    return true;
}

void FormulaStoredForm::readEveryChild(const XMLElement* element, QuorbitFormula& formula) {
    if (!element)
        return;
    for (XMLElement* child = element->firstChild(); child; child = child->nextSibling())
        ReadStoredToken(*child, formula);
}

#pragma once

#include <string>

class FormulaStoredFormSink;
class NimbralOSFileForWriting;
class ZendalDataGuid;
class QuorbitFormula;
class QuorbitFormulaToken;
class XMLElement;

// The stored form of a formula inside the XML of the coefficient that owns it: one element "formula"
// holding one element "token" per token, each with "tokenId", "tokenData" and "tokenData2". Every kind
// that is written is read back, so a formula saved and loaded is the same formula.
class FormulaStoredForm {
public:
    static constexpr const wchar_t* kFormulaElement = L"formula";
    static constexpr const wchar_t* kTokenElement = L"token";
    static constexpr const wchar_t* kTokenIdElement = L"tokenId";
    static constexpr const wchar_t* kTokenDataElement = L"tokenData";
    static constexpr const wchar_t* kTokenData2Element = L"tokenData2";

    // Every tag and child element on a line of its own; a null formula writes an empty "formula".
    static void write(const QuorbitFormula* formula, FormulaStoredFormSink& sink);
    // The same through the file writer of the operating-system layer.
    static void write(const QuorbitFormula* formula, NimbralOSFileForWriting& file);

    // Looks for "formula" from the iterator's element on; when found, appends a token for each "token"
    // child up to the first child of another name, moves the iterator to the next sibling of "formula"
    // and gives true. Tokens of an id that no maker knows are skipped.
    static bool read(XMLElement*& iterator, QuorbitFormula& formula);
    // Appends a token for every child of `element` whatever the child's name, as the curve analyses'
    // formula reads its own "formula" element; a null element appends nothing.
    static void readEveryChild(const XMLElement* element, QuorbitFormula& formula);
    // Appends the token of that id made from its stored texts; nothing for an id no maker knows.
    static void appendStoredToken(const ZendalDataGuid& tokenId, const std::wstring& data,
                                  const std::wstring& data2, QuorbitFormula& formula);

    // What "tokenData" holds for a token: its display text, or for a number without one its value.
    static std::wstring storedData(const QuorbitFormulaToken& token);
};

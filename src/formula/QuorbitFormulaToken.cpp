/*
 * Supplies the neutral defaults of a token: it has no role, takes no operands, parses nothing and
 * is worth 0. A token class overrides what applies to it, and one that claims no role is refused
 * by convertToPostfix as misplaced. The helpers at the end compare formula text with fixed
 * spellings and bring it to upper case.
 */
#include "QuorbitFormulaToken.h"

#include "QuorbitFormulaSolveError.h"
#include "ZendiTextManager.h"

QuorbitFormulaToken::QuorbitFormulaToken(const ZendalDataGuid& idPhrase) : m_idPhrase(idPhrase) {}

QuorbitFormulaToken::~QuorbitFormulaToken() = default;

bool QuorbitFormulaToken::isNumber() const {
    return false;
}

bool QuorbitFormulaToken::isOperator() const {
    return false;
}

bool QuorbitFormulaToken::isFunction() const {
    return false;
}

bool QuorbitFormulaToken::isConditional() const {
    return false;
}

bool QuorbitFormulaToken::isArgumentSeparator() const {
    return false;
}

bool QuorbitFormulaToken::isSourced() const {
    return false;
}

bool QuorbitFormulaToken::isCoefficient() const {
    return false;
}

std::int32_t QuorbitFormulaToken::arity() const {
    return 0;
}

bool QuorbitFormulaToken::isLeftAssociative() const {
    return false;
}

bool QuorbitFormulaToken::isRightAssociative() const {
    return false;
}

std::int32_t QuorbitFormulaToken::precedence() const {
    return 0;
}

bool QuorbitFormulaToken::isLeftParenthesis() const {
    return false;
}

bool QuorbitFormulaToken::isRightParenthesis() const {
    return false;
}

bool QuorbitFormulaToken::parse(const std::wstring&, std::int32_t&, SmartCountedPtr<QuorbitFormulaToken>&,
                                QuorbitFormulaVariableList*) const {
    return false;
}

bool QuorbitFormulaToken::evaluate(FormulaValueStack&, double&, SmartCountedPtr<QuorbitFormulaSolveError>&,
                                   QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    // Neither the value nor the error is set, so a token that takes part in solving needs its own
    // version.
    return false;
}

std::int32_t QuorbitFormulaToken::textPosition() const {
    return m_textPosition;
}

void QuorbitFormulaToken::setTextPosition(std::int32_t position) {
    m_textPosition = position;
}

double QuorbitFormulaToken::value() const {
    return 0.0;
}

void QuorbitFormulaToken::setValue(double) {}
std::wstring QuorbitFormulaToken::text() const {
    return ZendiTextManager::instance().phraseText(m_idPhrase);
}

std::wstring QuorbitFormulaToken::data2Text() const {
    return {};
}

void QuorbitFormulaToken::renameReference(const std::wstring&, const std::wstring&) {}
std::wstring QuorbitFormulaToken::storedText() const {
    return text();
}

bool QuorbitFormulaToken::keepsSource() const {
    return false;
}

bool QuorbitFormulaToken::matchesAt(const std::wstring& text, std::int32_t position,
                                    std::wstring_view literal) {
    if (position < 0 || literal.empty())
        return false;
    const auto start = static_cast<std::size_t>(position);
    // The first test keeps the unsigned subtraction from wrapping. With 5 characters, position 3
    // and a literal of 3, only 2 remain and there is no match.
    if (start > text.size() || text.size() - start < literal.size())
        return false;
    return std::wstring_view(text).substr(start, literal.size()) == literal;
}

std::int32_t QuorbitFormulaToken::matchedLength(const std::wstring& text, std::int32_t position,
                                                std::initializer_list<std::wstring_view> literals) {
    // The first match wins, not the longest: with "<" listed before "<=", the text "<=" gives 1.
    // Longer spellings must therefore come first. A result of 0 clearly means no match, since
    // matchesAt refuses empty literals.
    for (const std::wstring_view literal : literals) {
        if (matchesAt(text, position, literal))
            return static_cast<std::int32_t>(literal.size());
    }
    return 0;
}

std::wstring FormulaUpperCased(std::wstring text) {
    for (wchar_t& character : text) {
        // Only a to z change, one character for one, so positions in the result are also positions
        // in the typed text.
        if (character >= L'a' && character <= L'z')
            character = static_cast<wchar_t>(character - L'a' + L'A');
    }
    return text;
}

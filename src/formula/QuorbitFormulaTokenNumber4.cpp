#include "QuorbitFormulaTokenNumber4.h"

#include "ZendalDataUnicodeString.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace {

bool IsDigit(wchar_t character) {
    return character >= L'0' && character <= L'9';
}

} // namespace

QuorbitFormulaTokenNumber4::QuorbitFormulaTokenNumber4(double value)
    : QuorbitFormulaToken(ZendalDataGuid(kId)), m_value(value) {}

QuorbitFormulaTokenNumber4::QuorbitFormulaTokenNumber4(const std::wstring& text)
    : QuorbitFormulaToken(ZendalDataGuid(kId)), m_value(valueOfText(text)), m_displayText(text) {}

QuorbitFormulaTokenNumber4::QuorbitFormulaTokenNumber4(const ZendalDataGuid& idPhrase, double value)
    : QuorbitFormulaToken(idPhrase), m_value(value) {}

QuorbitFormulaTokenNumber4::~QuorbitFormulaTokenNumber4() = default;

bool QuorbitFormulaTokenNumber4::isNumber() const {
    return true;
}

std::int32_t QuorbitFormulaTokenNumber4::precedence() const {
    return 15;
}

// The longest run of digits and points. Digits after the first point are fraction digits; further points
// are skipped, so 1.2.3 reads as 1.23. The value is the correctly rounded double of those digits.
bool QuorbitFormulaTokenNumber4::parse(const std::wstring& text, std::int32_t& position,
                                       SmartCountedPtr<QuorbitFormulaToken>& token,
                                       QuorbitFormulaVariableList*) const {
    if (position < 0)
        return false;
    std::size_t end = static_cast<std::size_t>(position);
    std::string digits;
    bool seenPoint = false;
    bool significant = false;
    for (; end < text.size() && (IsDigit(text[end]) || text[end] == L'.'); ++end) {
        const wchar_t character = text[end];
        if (character == L'.') {
            if (!seenPoint)
                digits.push_back('.');
            seenPoint = true;
            continue;
        }
        significant = significant || character != L'0';
        digits.push_back(static_cast<char>(character));
    }
    if (end == static_cast<std::size_t>(position))
        return false;

    double value = 0.0;
    if (significant) {
        const auto [rest, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (status == std::errc::result_out_of_range) {
            // Only a run of hundreds of digits gets here; what it is nearest to is all that can be said.
            const std::size_t point = digits.find('.');
            const bool whole = digits.find_first_not_of('0') < point;
            value = whole ? std::numeric_limits<double>::infinity() : 0.0;
        }
        (void)rest;
    }
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4(value));
    position = static_cast<std::int32_t>(end);
    return true;
}

bool QuorbitFormulaTokenNumber4::evaluate(FormulaValueStack&, double& result,
                                          SmartCountedPtr<QuorbitFormulaSolveError>&,
                                          QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    result = value();
    return true;
}

double QuorbitFormulaTokenNumber4::value() const {
    return m_value;
}

std::atomic<std::uint64_t> QuorbitFormulaTokenNumber4::s_valuesSet{0};

void QuorbitFormulaTokenNumber4::setValue(double value) {
    m_value = value;
    s_valuesSet.fetch_add(1, std::memory_order_relaxed);
}

std::wstring QuorbitFormulaTokenNumber4::text() const {
    return m_displayText;
}

std::wstring QuorbitFormulaTokenNumber4::numberText(double value) {
    std::array<char, 64> buffer{};
    const auto [end, status] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (status != std::errc())
        return L"0";
    return std::wstring(buffer.data(), end);
}

// As every typed number is read: the first comma counts as a point, 0 when it is not a number.
double QuorbitFormulaTokenNumber4::valueOfText(const std::wstring& text) {
    return ZendalDataUnicodeString(text).toDouble();
}

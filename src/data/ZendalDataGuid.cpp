/*
 * Keeps a key as its text and compares keys by that text alone. The constructor from parts writes
 * upper-case hex digits, while fromWideString stores any text without checking or changing it, so
 * spellings that differ in letter case are different keys. Both orderings go through TextLess.
 */
#include "ZendalDataGuid.h"

#include "WideTextFormat.h"

namespace {

// The text is held as code points; ordering them as UTF-16 units puts every character beyond U+FFFF
// (two surrogate units, 0xD800-0xDFFF) below U+E000-U+FFFF.
std::uint32_t Utf16OrderOf(wchar_t character) {
    const auto code = static_cast<std::uint32_t>(character);
    // Adding 0x110000 lifts U+E000 to 0x11E000, above the last code point 0x10FFFF, and keeps the
    // order within the range.
    if (code >= 0xE000 && code <= 0xFFFF)
        return code + 0x110000;
    return code;
}

bool TextLess(const std::wstring& a, const std::wstring& b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t at = 0; at < common; ++at) {
        const std::uint32_t left = Utf16OrderOf(a[at]);
        const std::uint32_t right = Utf16OrderOf(b[at]);
        if (left != right)
            return left < right;
    }
    // When the common part is equal the shorter text comes first, so an empty key sorts before
    // every other.
    return a.size() < b.size();
}

} // namespace

// Each part is padded with zeros to its full width: a part1 of 0x1A becomes "0000001A".
ZendalDataGuid::ZendalDataGuid(std::uint32_t part1, std::uint16_t part2, std::uint16_t part3,
                               const std::array<std::uint8_t, 8>& part4)
    : m_text(FormatWideText(L"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", static_cast<unsigned>(part1),
                            static_cast<unsigned>(part2), static_cast<unsigned>(part3), part4[0], part4[1],
                            part4[2], part4[3], part4[4], part4[5], part4[6], part4[7])) {}

std::wstring ZendalDataGuid::toWideString() const {
    return m_text;
}

void ZendalDataGuid::fromWideString(const std::wstring& text) {
    m_text = text;
}

std::wstring ZendalDataGuid::typeName() const {
    return L"guid";
}

bool ZendalDataGuid::isEmpty() const {
    return m_text.empty();
}

void ZendalDataGuid::clear() {
    m_text.clear();
}

bool ZendalDataGuid::equals(const ZendalData& other) const {
    return m_text == other.toWideString();
}

bool ZendalDataGuid::lessThan(const ZendalData& other) const {
    return TextLess(m_text, other.toWideString());
}

bool operator<(const ZendalDataGuid& a, const ZendalDataGuid& b) {
    return TextLess(a.m_text, b.m_text);
}

/*
 * Converts wide text, taken as one whole character per wchar_t, to and from UTF-8, UTF-16 units
 * and UTF-16LE bytes. Bad input does not stop a conversion: what cannot be encoded or decoded
 * becomes U+FFFD, and only IsValidUtf8 reports it. The UTF-16LE functions go through the UTF-16
 * ones, and the length and cut functions count the same units that ToUtf16 produces.
 */
#include "ZendiTextConversion.h"

#include <algorithm>

namespace Vantrel::Text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past 0x10FFFF have no valid UTF-8 form; replacing them first keeps the
    // output well-formed.
    if (c > 0x10FFFF || IsSurrogate(c))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c > 0x10FFFF || IsSurrogate(c))
        c = kReplacement;
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    // U+1F600 leaves 0xF600, whose upper 10 bits 0x3D give 0xD83D and lower 10 bits 0x200 give
    // 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

} // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text)
        AppendUtf8(out, static_cast<char32_t>(c));
    return out;
}

namespace {

// The character that starts at `at`; false for a malformed one. `at` moves past the character, or past
// the bytes that made the malformed one (at least one).
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& c) {
    // char may be signed, so without the cast a byte from 0x80 up could turn negative and fail the
    // tests below.
    const auto lead = static_cast<unsigned char>(text[at]);
    int extra = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        c = lead & 0x1F, extra = 1, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        c = lead & 0x0F, extra = 2, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        c = lead & 0x07, extra = 3, minimum = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from F8 up, is skipped alone.
        ++at;
        return false;
    }
    std::size_t next = at + 1;
    bool valid = true;
    for (int i = 0; i < extra; ++i, ++next) {
        // The byte that breaks a sequence is not consumed. In E2 41 the E2 is malformed, and 41 is
        // then read as "A".
        if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) {
            valid = false;
            break;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    if (!valid || c < minimum || c > 0x10FFFF || IsSurrogate(c)) {
        // The position moves on by at least one byte, which is what lets the callers' loops end.
        at = valid ? next : std::max(next, at + 1);
        return false;
    }
    at = next;
    return true;
}

} // namespace

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        out += static_cast<wchar_t>(DecodeUtf8(text, at, c) ? c : kReplacement);
    }
    return out;
}

// Stops at the first malformed character. Empty text is valid, and so is a properly encoded
// U+FFFD.
bool IsValidUtf8(std::string_view text) {
    std::size_t at = 0;
    char32_t c = 0;
    while (at < text.size())
        if (!DecodeUtf8(text, at, c))
            return false;
    return true;
}

std::u16string ToUtf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const wchar_t c : text)
        AppendUtf16(out, static_cast<char32_t>(c));
    return out;
}

namespace {

std::size_t Utf16UnitsOf(wchar_t c) {
    // A value past 0x10FFFF counts as 1 because ToUtf16 writes it as the single unit U+FFFD.
    return static_cast<char32_t>(c) > 0xFFFF && static_cast<char32_t>(c) <= 0x10FFFF ? 2 : 1;
}

} // namespace

std::size_t Utf16Length(std::wstring_view text) {
    std::size_t units = 0;
    for (const wchar_t c : text)
        units += Utf16UnitsOf(c);
    return units;
}

std::wstring CutToUtf16Units(std::wstring_view text, std::size_t units) {
    std::size_t used = 0;
    std::size_t kept = 0;
    for (; kept < text.size(); ++kept) {
        // A character that needs a pair is kept whole or left out: "a" followed by U+1F600, cut to
        // 2 units, gives "a", since the pair would make 3.
        const std::size_t next = used + Utf16UnitsOf(text[kept]);
        if (next > units)
            break;
        used = next;
    }
    return std::wstring(text.substr(0, kept));
}

std::wstring FromUtf16(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of the
            // index then skips the second half.
            out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00));
            ++at;
        } else if (IsSurrogate(unit)) {
            out += static_cast<wchar_t>(kReplacement);
        } else {
            out += static_cast<wchar_t>(unit);
        }
    }
    return out;
}

std::string ToUtf16LeBytes(std::wstring_view text) {
    const std::u16string units = ToUtf16(text);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        // Shifting gives the low byte first on any machine: 0x20AC becomes AC 20. No byte-order
        // mark is added.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::wstring FromUtf16LeBytes(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    std::size_t at = 0;
    // A leading mark is skipped so that it does not show up as a character in the text.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        at = 2;
    // Five bytes without a mark give two units and leave the index at 4, which the test after the
    // loop recognises as an odd byte.
    for (; at + 1 < bytes.size(); at += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                       (static_cast<unsigned char>(bytes[at + 1]) << 8));
    std::wstring text = FromUtf16(units);
    if (at < bytes.size())
        text += static_cast<wchar_t>(kReplacement); // an odd trailing byte is shown, not dropped
    return text;
}

} // namespace Vantrel::Text

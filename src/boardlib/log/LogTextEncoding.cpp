/*
 * Turns wide text and UTF-8 into UTF-16 units for the log. Both encoders take one code point at a
 * time and hand it to Put(), which alone writes to the output, checks the room and replaces
 * invalid code points. No terminator is written or counted, so the caller must add its own.
 */
#include "LogTextEncoding.h"

namespace Vantrel::SharedLog {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Appends one code point; false when it does not fit.
bool Put(char32_t c, char16_t* out, std::size_t capacity, std::size_t& used) {
    if (c > 0x10FFFF || IsSurrogate(c))
        c = kReplacement;
    if (c < 0x10000) {
        if (used + 1 > capacity)
            return false;
        out[used++] = static_cast<char16_t>(c);
        return true;
    }
    if (used + 2 > capacity)
        return false;
    // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200, give
    // 0xDE00.
    c -= 0x10000;
    out[used++] = static_cast<char16_t>(0xD800 + (c >> 10));
    out[used++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return true;
}

} // namespace

std::size_t EncodeWideAsUtf16(const wchar_t* text, char16_t* out, std::size_t capacity) {
    std::size_t used = 0;
    for (; *text; ++text) {
        if (!Put(static_cast<char32_t>(*text), out, capacity, used))
            return kTextTooLong;
    }
    return used;
}

std::size_t EncodeUtf8AsUtf16(const char* text, char16_t* out, std::size_t capacity) {
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    std::size_t used = 0;
    while (*at) {
        const unsigned char lead = *at;
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F, extra = 1, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F, extra = 2, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            c = lead & 0x07, extra = 3, minimum = 0x10000;
        } else {
            // A stray continuation byte or impossible lead: -1 skips the loop below, so just this
            // byte is used up.
            c = kReplacement, extra = -1;
        }
        const unsigned char* next = at + 1;
        bool valid = extra >= 0;
        for (int i = 0; i < extra; ++i, ++next) {
            if ((*next & 0xC0) != 0x80) { // also stops at the terminator
                valid = false;
                break;
            }
            c = (c << 6) | (*next & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (!valid || c < minimum || c > 0x10FFFF || IsSurrogate(c))
            c = kReplacement;
        if (!Put(c, out, capacity, used))
            return kTextTooLong;
        // After a broken sequence, next is still on the byte that broke it, so E2 41 yields U+FFFD
        // and then 'A'.
        at = next;
    }
    return used;
}

} // namespace Vantrel::SharedLog

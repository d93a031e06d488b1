/*
 * Prints and scans wide text with a point as the decimal mark, whatever locale the program runs
 * in. The printf and scanf routes switch the calling thread to the "C" locale for one call; the
 * direct routes use to_chars and from_chars, which ignore locales. The direct routes come first
 * where both exist: AssignWideFixed falls back on FormatWideText, and ScanWideDouble on
 * ScanWideText, for input the quick way does not take.
 */
#include "WideTextFormat.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <locale.h>
#include <vector>

namespace {

locale_t CLocale() {
    // Made once, at the first call, and kept for the life of the process, since any thread may be
    // using it.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale;
}

// uselocale is per thread, so switching around one call never disturbs other threads.
class CLocaleScope {
public:
    // If the locale could not be made, m_previous stays null, nothing is switched and the
    // destructor has nothing to restore.
    CLocaleScope() : m_previous(CLocale() ? ::uselocale(CLocale()) : nullptr) {}
    ~CLocaleScope() {
        if (m_previous)
            ::uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

int FormatInCLocale(wchar_t* buffer, std::size_t capacity, const wchar_t* format, std::va_list arguments) {
    if (!buffer || capacity == 0 || !format)
        return -1;
    const CLocaleScope cLocale;
    // When the buffer is too small, vswprintf reports a negative number rather than the length
    // needed, so the caller can only try again with more room.
    const int written = std::vswprintf(buffer, capacity, format, arguments);
    return written < 0 ? -1 : written;
}

// Longer than any number this program prints; a result that needs more is refused rather than cut.
constexpr std::size_t kLongestFormattedText = 1u << 16;

} // namespace

int FormatWideString(wchar_t* buffer, std::size_t capacity, const wchar_t* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int written = FormatInCLocale(buffer, capacity, format, arguments);
    va_end(arguments);
    return written;
}

int ScanWideText(const wchar_t* text, const wchar_t* format, ...) {
    if (!text || !format)
        return 0;
    std::va_list arguments;
    va_start(arguments, format);
    int read = 0;
    {
        const CLocaleScope cLocale;
        read = std::vswscanf(text, format, arguments);
    }
    va_end(arguments);
    // An empty text gives EOF, which is negative; it counts as no value read.
    return read < 0 ? 0 : read;
}

std::wstring FormatWideText(const wchar_t* format, ...) {
    std::vector<wchar_t> buffer(256, L'\0');
    // The sizes tried are 256, 1024, 4096, 16384 and 65536. Any failure leads to the next size, so
    // a format that cannot be printed at all ends in the empty text.
    while (buffer.size() <= kLongestFormattedText) {
        std::va_list arguments;
        // Started afresh in each round, because a list already read by a print call cannot be read
        // again.
        va_start(arguments, format);
        const int written = FormatInCLocale(buffer.data(), buffer.size(), format, arguments);
        va_end(arguments);
        if (written >= 0)
            return std::wstring(buffer.data(), static_cast<std::size_t>(written));
        buffer.assign(buffer.size() * 4, L'\0');
    }
    return {};
}

namespace {

// Widens the narrow digits into `text`, right-aligned in `width` as printf pads a number.
void AssignWidened(std::wstring& text, const char* first, const char* last, int width) {
    const auto length = static_cast<std::size_t>(last - first);
    const std::size_t padding = width > 0 && static_cast<std::size_t>(width) > length
                                    ? static_cast<std::size_t>(width) - length
                                    : 0;
    // With width 8, "12.50" gets three blanks in front; a number longer than the width is kept
    // whole.
    text.assign(padding, L' ');
    text.append(first, last);
}

} // namespace

void AssignWideDecimal(std::wstring& text, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters.
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    AssignWidened(text, digits, written.ptr, 0);
}

void AssignWideFixed(std::wstring& text, double value, int width, int decimals) {
    // Room for the largest finite double in full with the decimals a value is stored with.
    constexpr int kMostDecimals = 40;
    // The largest double has 309 digits before the point; sign, point and 40 decimals bring that
    // to 351, within the 370 here.
    char digits[330 + kMostDecimals];
    if (std::isfinite(value) && decimals >= 0 && decimals <= kMostDecimals) {
        const std::to_chars_result written =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        if (written.ec == std::errc()) {
            AssignWidened(text, digits, written.ptr, width);
            return;
        }
    }
    // Reached for infinities, NaN and a number of decimals outside 0 to 40.
    text = FormatWideText(L"%*.*lf", width, decimals, value);
}

bool ScanWideInt32(const std::wstring& text, std::int32_t& value) {
    std::int64_t wide = 0;
    if (!ScanWideInt64(text, wide))
        return false;
    // Values beyond 32 bits are clamped and still count as read: 3000000000 gives 2147483647.
    if (wide > INT32_MAX)
        wide = INT32_MAX;
    if (wide < INT32_MIN)
        wide = INT32_MIN;
    value = static_cast<std::int32_t>(wide);
    return true;
}

bool ScanWideInt64(const std::wstring& text, std::int64_t& value) {
    long long scanned = 0;
    // The scan skips leading blanks and stops after the digits, so "12 kg" gives 12.
    if (ScanWideText(text.c_str(), L"%lld", &scanned) != 1)
        return false;
    value = scanned;
    return true;
}

namespace {

template <class Number> bool ReadPlain(std::wstring_view text, bool commaIsPoint, Number& value) {
    // The narrow copy stays on the stack; longer texts are rare and go to the scan.
    constexpr std::size_t kLongest = 40;
    if (text.empty() || text.size() > kLongest)
        return false;
    char narrow[kLongest];
    std::size_t length = 0;
    std::size_t i = 0;
    // A plus sign is dropped, since from_chars does not accept one.
    if (text[0] == L'-' || text[0] == L'+') {
        if (text[0] == L'-')
            narrow[length++] = '-';
        i = 1;
    }
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (unit >= L'0' && unit <= L'9') {
            digits = true;
            narrow[length++] = static_cast<char>(unit);
        } else if ((unit == L'.' || (commaIsPoint && unit == L',')) && !point) {
            // Only one mark is allowed: with commaIsPoint, "1,5" reads as 1.5, but "1.234,5" is
            // refused.
            point = true;
            narrow[length++] = '.';
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    Number read = 0;
    const std::from_chars_result result = std::from_chars(narrow, narrow + length, read);
    // The whole copy must be used up and fit the type; 1 followed by 39 zeros is refused for a
    // float but read as a double.
    if (result.ec != std::errc() || result.ptr != narrow + length)
        return false;
    value = read;
    return true;
}

} // namespace

bool ReadPlainDecimal(std::wstring_view text, bool commaIsPoint, double& value) {
    return ReadPlain(text, commaIsPoint, value);
}

bool ReadPlainDecimal(std::wstring_view text, bool commaIsPoint, float& value) {
    return ReadPlain(text, commaIsPoint, value);
}

bool ScanWideDouble(const std::wstring& text, double& value) {
    // A refused text leaves value untouched. Leading blanks, exponents and trailing text are left
    // to the scan below.
    if (ReadPlainDecimal(text, false, value))
        return true;
    double scanned = 0.0;
    if (ScanWideText(text.c_str(), L"%lf", &scanned) != 1)
        return false;
    value = scanned;
    return true;
}

std::wstring FirstCommaToPoint(std::wstring text) {
    // Later commas stay: "1,5,2" becomes "1.5,2".
    if (const std::size_t comma = text.find(L','); comma != std::wstring::npos)
        text[comma] = L'.';
    return text;
}

#pragma once

#include "ZendalDataGuid.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

// Whether two texts are the same. A text that fits in four machine words (a mode, a short label) is
// compared word by word in line, which costs less than the library's compare call; a longer one is
// compared by that call.
inline bool SameWideText(const std::wstring& a, const std::wstring& b) {
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    constexpr std::size_t kWordChars = sizeof(std::uint64_t) / sizeof(wchar_t);
    if (size < kWordChars) {
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    if (size > 4 * kWordChars)
        return std::wmemcmp(a.data(), b.data(), size) == 0;
    // Words from both ends, overlapping where the text is shorter than they are together.
    const auto word = [](const wchar_t* at) {
        std::uint64_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    const wchar_t* const x = a.data();
    const wchar_t* const y = b.data();
    const std::size_t last = size - kWordChars;
    if (size <= 2 * kWordChars)
        return word(x) == word(y) && word(x + last) == word(y + last);
    const std::size_t lastPair = size - 2 * kWordChars;
    return word(x) == word(y) && word(x + kWordChars) == word(y + kWordChars) &&
           word(x + lastPair) == word(y + lastPair) && word(x + last) == word(y + last);
}

// The target takes the source's text. A copy made again mostly finds the texts it holds, and comparing
// an equal text costs less than writing it over.
inline void AssignIfDiffers(std::wstring& target, const std::wstring& source) {
    if (!SameWideText(target, source))
        target = source;
}
inline void AssignIfDiffers(ZendalDataGuid& target, const ZendalDataGuid& source) {
    if (!SameWideText(target.text(), source.text()))
        target = source;
}

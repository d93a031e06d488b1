/*
 * Converts between a 64-bit count of seconds and the text of its two 32-bit words, and counts the
 * days between such a text and a given moment. Parsing starts from the words of `now` and
 * overwrites those the text supplies, so DaysSinceDate answers 0 for a text without a comma.
 */
#include "StoredTime.h"

#include "StoredTimeClock.h"
#include "ZendalDataUnicodeString.h"

#include <limits>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::uint64_t LowWord(std::int64_t time) {
    return static_cast<std::uint64_t>(time) & 0xFFFFFFFFull;
}

// The cast to unsigned comes before the shift so that zeros move in from the left: a time of -1
// gives 4294967295.
std::uint64_t HighWord(std::int64_t time) {
    return static_cast<std::uint64_t>(time) >> 32;
}

std::int64_t FromWords(std::uint64_t low, std::uint64_t high) {
    return static_cast<std::int64_t>((high << 32) | (low & 0xFFFFFFFFull));
}

} // namespace

std::wstring FormatStoredTime(std::int64_t time) {
    // Each word goes through a 32-bit type so that its top bit becomes the sign: a time of -1 is
    // written as "-1,-1,".
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(LowWord(time)));
    const auto high = static_cast<std::int32_t>(static_cast<std::uint32_t>(HighWord(time)));
    ZendalDataUnicodeString lowText;
    lowText.fromInt(low);
    ZendalDataUnicodeString highText;
    highText.fromInt(high);
    return lowText.toWideString() + L"," + highText.toWideString() + L",";
}

std::int64_t ParseDateFields(const std::wstring& text, std::int64_t now) {
    std::uint64_t words[2] = {LowWord(now), HighWord(now)};
    std::wstring rest = text;
    for (std::uint64_t& word : words) {
        const std::size_t comma = rest.find(L',');
        if (comma == std::wstring::npos)
            break;
        const std::int32_t value = ZendalDataUnicodeString(rest.substr(0, comma)).toInt();
        // Going through 32 unsigned bits keeps a negative word from spreading its sign into the
        // upper half: "-1" becomes 0xFFFFFFFF.
        word = static_cast<std::uint32_t>(value);
        // Dropping the word together with its comma lets the next pass find the second word at the
        // start of `rest`.
        rest.erase(0, comma + 1);
    }
    return FromWords(words[0], words[1]);
}

std::int64_t ParseDateFields(const std::wstring& text) {
    return ParseDateFields(text, StoredTimeClock::current().now());
}

std::int32_t DaysSinceDate(const std::wstring& text, std::int64_t now) {
    // Saturating rather than wrapping: a difference beyond 68 years must not change its sign.
    const std::int64_t then = ParseDateFields(text, now);
    std::int64_t seconds = 0;
    // The two words can spell any 64-bit value, so the subtraction itself may overflow; the order
    // of the two times then decides the sign.
    if (__builtin_sub_overflow(now, then, &seconds))
        seconds =
            now < then ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    // Clamping before the division limits the answer to 24855 days either way, as 2147483647 /
    // 86400 is 24855 after truncation.
    const std::int64_t clamped = seconds < kLowest ? kLowest : (seconds > kHighest ? kHighest : seconds);
    return static_cast<std::int32_t>(clamped / kSecondsPerDay);
}

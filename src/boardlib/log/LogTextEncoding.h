#pragma once

#include <cstddef>

// The log carries UTF-16; the writers get wide text (UTF-32 on this platform) and UTF-8. The data
// library owns every other conversion, but the log must not depend on it, so these two encoders live here.
// Malformed input becomes U+FFFD, as everywhere else in the program.
namespace Vantrel::SharedLog {

inline constexpr std::size_t kTextTooLong = static_cast<std::size_t>(-1);

// Encode the zero-terminated text into `out`; the result is the number of units written, or
// kTextTooLong (with `out` partly written) when it needs more than `capacity` units.
std::size_t EncodeWideAsUtf16(const wchar_t* text, char16_t* out, std::size_t capacity);
std::size_t EncodeUtf8AsUtf16(const char* text, char16_t* out, std::size_t capacity);

} // namespace Vantrel::SharedLog

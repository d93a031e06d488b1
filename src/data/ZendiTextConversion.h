#pragma once

#include <string>
#include <string_view>

// Every conversion between the program's wide text and the outside world. Wide text is UTF-32 inside
// (std::wstring); files, pipes and shared memory carry UTF-16LE; narrow text is UTF-8 both ways.
// Malformed input becomes U+FFFD rather than being dropped, so nothing is silently lost.
namespace Vantrel::Text {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view text);

// UTF-16LE bytes, without and with the byte order mark FF FE.
std::string ToUtf16LeBytes(std::wstring_view text);
std::wstring FromUtf16LeBytes(std::string_view bytes);

} // namespace Vantrel::Text

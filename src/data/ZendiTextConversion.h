#pragma once

#include <string>
#include <string_view>

// Every conversion between the program's wide text and the outside world. Wide text is UTF-32 inside
// (std::wstring); files, pipes and shared memory carry UTF-16LE; narrow text is UTF-8 both ways.
// Malformed input becomes U+FFFD rather than being dropped, so nothing is silently lost.
namespace Vantrel::Text {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
// Whether every byte belongs to a well-formed UTF-8 character (FromUtf8 would replace none).
bool IsValidUtf8(std::string_view text);

std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view text);

// UTF-16LE bytes, without and with the byte order mark FF FE.
std::string ToUtf16LeBytes(std::wstring_view text);
std::wstring FromUtf16LeBytes(std::string_view bytes);

// The text's length in UTF-16 units, and its longest start that fits in `units` UTF-16 units without
// splitting a character.
std::size_t Utf16Length(std::wstring_view text);
std::wstring CutToUtf16Units(std::wstring_view text, std::size_t units);

} // namespace Vantrel::Text

#pragma once

#include <string>
#include <string_view>

// Record values are written with plain writes; only "<" and "&" would not read back, so those two
// become the entity references lt and amp. Any other text is written code unit for code unit.
std::wstring EscapeLessThanAndAmpersand(std::wstring_view text);

// The text with & < > " ' as their XML entities, appended: what the files' escaping writers write, for
// lines built whole before they go out.
void AppendEscaped(std::wstring& line, std::wstring_view text);

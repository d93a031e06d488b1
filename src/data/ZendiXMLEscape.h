#pragma once

#include <string>
#include <string_view>

// Record values are written with plain writes; only "<" and "&" would not read back, so those two
// become the entity references lt and amp. Any other text is written code unit for code unit.
std::wstring EscapeLessThanAndAmpersand(std::wstring_view text);

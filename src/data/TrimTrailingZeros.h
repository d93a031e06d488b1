#pragma once

#include <string>

// A "%f" text without the trailing zeros of its fraction and then its trailing point: 12.500 gives 12.5,
// 12.000 gives 12. Only a fraction is trimmed, so a text without a point (100) keeps its zeros, and a
// text of zeros only, or an empty one, is answered unchanged.
std::wstring TrimTrailingZeros(std::wstring text);

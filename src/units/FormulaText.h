#pragma once

#include <string>

// Whether a value text is a formula rather than a number: empty texts and the unset mark
// "1000000000000.0" are not; otherwise the first character (the second after a leading "-", a lone "-"
// being a formula) decides: ".", "," or a digit make a number.
bool IsFormulaText(const std::wstring& text);

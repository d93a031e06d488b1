#pragma once

#include <string>

// Only the letters a to z become upper case, whatever the locale: names compared this way match alike on
// every machine, and no character outside the plain alphabet changes.
std::wstring UpperCaseAscii(std::wstring text);
std::string UpperCaseAscii(std::string text);

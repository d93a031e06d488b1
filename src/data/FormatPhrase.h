#pragma once

#include <initializer_list>
#include <string>

// The phrase used as a format: each %d, %i, %u, %s or %ls in turn takes the next value, "%%" is a
// percent sign; the phrase comes from a language file, so nothing in it is handed to printf.
std::wstring FormatPhrase(const std::wstring& format, std::initializer_list<std::wstring> values);

#pragma once

#include <string>

// A wide text as bytes, each character cut to its low byte, for readable test messages.
inline std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

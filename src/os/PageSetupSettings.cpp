/*
 * Loads and stores the page set-up as INI values, and turns a typed margin into a number or
 * nothing.
 */
#include "PageSetupSettings.h"

#include "IniSettings.h"

#include <climits>

namespace {
constexpr const wchar_t* kSection = L"PageSetup";
} // namespace

PageSetupSettings PageSetupSettings::read() {
    PageSetupSettings settings;
    settings.landscape = ReadIniInt(IniFileName, kSection, L"Landscape", L"1") == 1;
    for (std::size_t index = 0; index < kMarginKeys.size(); ++index)
        settings.margins[index] = ReadIniInt(IniFileName, kSection, kMarginKeys[index], L"500");
    return settings;
}

void PageSetupSettings::write() const {
    WriteIniString(IniFileName, kSection, L"Landscape", landscape ? L"1" : L"0");
    for (std::size_t index = 0; index < kMarginKeys.size(); ++index)
        WriteIniString(IniFileName, kSection, kMarginKeys[index], std::to_wstring(margins[index]));
}

std::optional<int> PageSetupSettings::parseMargin(const std::wstring& text) {
    // Without this test an empty text would pass the loop and come out as a margin of 0.
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (const wchar_t character : text) {
        if (character < L'0' || character > L'9')
            return std::nullopt;
        value = value * 10 + (character - L'0');
        // Tested after each digit, so value never grows past INT_MAX * 10 + 9 however long the
        // text is; 2147483648 is refused at its last digit.
        if (value > INT_MAX)
            return std::nullopt;
    }
    return static_cast<int>(value);
}

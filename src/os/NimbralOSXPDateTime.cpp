/*
 * Formats a stored count of seconds as local time and date, reading the order of day and month
 * from the settings at each call.
 */
#include "NimbralOSXPDateTime.h"

#include "ShellStandSettings.h"

#include <ctime>

namespace {

std::wstring Padded(int value, std::size_t digits) {
    std::wstring text = std::to_wstring(value);
    // Longer text is left whole: 5 becomes "05", 123 stays "123".
    if (text.size() < digits)
        text.insert(0, digits - text.size(), L'0');
    return text;
}

} // namespace

void NimbralOSXPDateTime::setToNow() {
    m_seconds = static_cast<std::int64_t>(std::time(nullptr));
}

std::wstring NimbralOSXPDateTime::toDisplayText() const {
    const auto seconds = static_cast<std::time_t>(m_seconds);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const bool monthFirst = ShellStandSettings::instance().displayDateMode() == L"DateEnglish";
    // tm_mon counts from 0, so March, stored as 2, shows as 3.
    const int first = monthFirst ? local.tm_mon + 1 : local.tm_mday;
    const int second = monthFirst ? local.tm_mday : local.tm_mon + 1;
    return std::to_wstring(local.tm_hour) + L":" + Padded(local.tm_min, 2) + L":" + Padded(local.tm_sec, 2) +
           L" " + std::to_wstring(first) + L"/" + std::to_wstring(second) + L"/" +
           Padded(local.tm_year + 1900, 4);
}

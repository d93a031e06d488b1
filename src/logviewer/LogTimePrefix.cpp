/*
 * Builds the fixed 14-character time stamp of a log line by appending two-digit fields to a
 * string, either from a broken-down time or from a moment first converted to local time.
 */
#include "LogTimePrefix.h"

namespace Vantrel::LogViewer {

namespace {

void AppendTwoDigits(std::wstring& out, int value) {
    // Every field is below 100 here; the modulo only guards a bad std::tm.
    const int clamped = ((value % 100) + 100) % 100;
    out += static_cast<wchar_t>(L'0' + clamped / 10);
    out += static_cast<wchar_t>(L'0' + clamped % 10);
}

} // namespace

std::wstring FormatLogTimePrefix(const std::tm& local) {
    std::wstring prefix;
    prefix.reserve(14);
    // tm_year counts from 1900, so 2024 comes in as 124 and leaves as "24".
    AppendTwoDigits(prefix, local.tm_year % 100);
    AppendTwoDigits(prefix, local.tm_mon + 1);
    AppendTwoDigits(prefix, local.tm_mday);
    prefix += L'-';
    AppendTwoDigits(prefix, local.tm_hour);
    AppendTwoDigits(prefix, local.tm_min);
    AppendTwoDigits(prefix, local.tm_sec);
    prefix += L' ';
    return prefix;
}

std::wstring LogTimePrefixAt(std::time_t moment) {
    std::tm local{};
    // A failed conversion stamps the zeroed tm, which gives "000100-000000 ".
    if (!::localtime_r(&moment, &local))
        return FormatLogTimePrefix(std::tm{});
    return FormatLogTimePrefix(local);
}

} // namespace Vantrel::LogViewer

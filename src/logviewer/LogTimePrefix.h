#pragma once

#include <ctime>
#include <string>

namespace Vantrel::LogViewer {

// The stamp put in front of a line when the time option is on: "YYMMDD-hhmmss " (two-digit year, a
// hyphen between date and time, a blank after).
std::wstring FormatLogTimePrefix(const std::tm& local);
// The same for a moment, in local time.
std::wstring LogTimePrefixAt(std::time_t moment);

} // namespace Vantrel::LogViewer

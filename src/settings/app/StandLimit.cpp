/*
 * Turns the text of a limit into a number, or into an empty answer and a main-log line.
 */
#include "StandLimit.h"

#include "MainLog.h"
#include "ZendalDataUnicodeString.h"

#include <cmath>

std::optional<double> StandLimit::fromText(const std::wstring& key, const std::wstring& text) {
    const double value = ZendalDataUnicodeString(text).toDouble();
    // The isfinite test is needed beside the comparison because positive infinity is also above 0.
    if (std::isfinite(value) && value > 0.0)
        return value;
    WriteMainLog(L"Stand limit " + key + L" \"" + text +
                 L"\" is not a number above 0; it is not sent to the controller");
    return std::nullopt;
}

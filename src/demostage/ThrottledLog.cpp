/*
 * Hands the throttle a callback that holds the target log by reference, so the target must outlive
 * this object.
 */
#include "ThrottledLog.h"

ThrottledLog::ThrottledLog(DemoStageLog& target, const Vantrel::Platform::TickSource& clock, int linesPerSecond,
                           std::string leftOutText)
    : m_throttle([&target](std::string_view text) { target.write(text); }, clock, linesPerSecond,
                 std::move(leftOutText)) {}

#pragma once

#include "NimbralOSDateTime.h"

#include <cstdint>

// A point in time as seconds since 1 January 1970 (0 when made). Its display text is the local time
// "h:mm:ss" followed by the date, month first when the display format's DateMode is "DateEnglish",
// day first otherwise.
class NimbralOSXPDateTime : public NimbralOSDateTime {
public:
    void setToNow() override;
    std::wstring toDisplayText() const override;

    std::int64_t seconds() const { return m_seconds; }
    void setSeconds(std::int64_t seconds) { m_seconds = seconds; }

private:
    std::int64_t m_seconds = 0;
};

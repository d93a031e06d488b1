#pragma once

#include "DefaultDisplayFormatSource.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"

#include <cstdint>
#include <ctime>
#include <string>

// Seconds since 1970 of noon, local time, on a calendar day: a moment whose local date is that day in
// every time zone.
inline std::int64_t LocalNoon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

inline std::wstring StoredLocalNoon(int year, int month, int day) {
    return FormatStoredTime(LocalNoon(year, month, day));
}

// The stored-time clock standing at one moment.
class MomentClock : public StoredTimeClock {
public:
    explicit MomentClock(std::int64_t moment) : m_moment(moment) {}
    std::int64_t now() const override { return m_moment; }

private:
    std::int64_t m_moment;
};

// The display formats with the date setting a test chooses.
class DateModeSource : public DefaultDisplayFormatSource {
public:
    std::wstring itemText(const ZendalDataGuid& key) const override {
        return key == ZendalDataGuid(L"DateMode") ? mode : DefaultDisplayFormatSource::itemText(key);
    }
    std::wstring mode = L"DateEnglish";
};

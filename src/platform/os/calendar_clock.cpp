#include "platform/os/calendar_clock.h"

#include <ctime>

std::int32_t SystemCalendarSeconds()
{
    return static_cast<std::int32_t>(std::time(nullptr));
}

CalendarDay LocalCalendarDay(std::int32_t seconds)
{
    const std::time_t at = seconds;
    std::tm local{};
    localtime_r(&at, &local);
    CalendarDay result;
    result.day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    // The next local midnight, as mktime normalises the day after; daylight saving moves it.
    std::tm midnight = local;
    midnight.tm_mday += 1;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    const std::time_t next = std::mktime(&midnight);
    result.secondsLeft = next > at ? static_cast<std::int32_t>(next - at) : 0;
    return result;
}

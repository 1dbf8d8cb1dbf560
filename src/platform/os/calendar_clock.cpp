#include "platform/os/calendar_clock.h"

#include <algorithm>
#include <ctime>

std::int32_t SystemCalendarSeconds()
{
    return static_cast<std::int32_t>(std::time(nullptr));
}

namespace {

// The first moment of the day after the one local shows (local being at in local time). Worked
// out with localtime_r alone: mktime looks at the zone file again on every call (a file system
// call, every poll), localtime_r only once. Daylight saving moves midnight by the difference of
// the offsets; where the clock jumps over midnight, the day begins where the jump ends.
std::time_t NextLocalMidnight(std::time_t at, const std::tm& local)
{
    const std::time_t elapsed = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // The next midnight on the local clock, counted in the zone's seconds.
    const std::time_t midnightLocal = at + local.tm_gmtoff - elapsed + 24 * 3600;
    const auto offsetAt = [](std::time_t moment) {
        std::tm fields{};
        return localtime_r(&moment, &fields) ? fields.tm_gmtoff : 0;
    };
    const std::time_t first = midnightLocal - local.tm_gmtoff;
    const long firstOffset = offsetAt(first);
    const std::time_t second = midnightLocal - firstOffset;
    if (offsetAt(second) == firstOffset)
        return second;
    return std::max(first, second);
}

}  // namespace

CalendarDay LocalCalendarDay(std::int32_t seconds)
{
    const std::time_t at = seconds;
    std::tm local{};
    localtime_r(&at, &local);
    CalendarDay result;
    result.day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    const std::time_t next = NextLocalMidnight(at, local);
    result.secondsLeft = next > at ? static_cast<std::int32_t>(next - at) : 0;
    return result;
}

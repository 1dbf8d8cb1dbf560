#pragma once
// The calendar time that samples are stamped with. Tests replace it to step time by hand.
#include <cstdint>
#include <functional>

using CalendarClock = std::function<std::int32_t()>;

// Whole seconds since the epoch, as the system clock reads now.
std::int32_t SystemCalendarSeconds();

// The local calendar day a moment falls on (year * 10000 + month * 100 + day) and how many
// seconds of that day are left after it.
struct CalendarDay {
    std::int32_t day = 0;
    std::int32_t secondsLeft = 0;
};
using CalendarDayOf = std::function<CalendarDay(std::int32_t seconds)>;

CalendarDay LocalCalendarDay(std::int32_t seconds);

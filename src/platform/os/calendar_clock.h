#pragma once
// The calendar time that samples are stamped with. Tests replace it to step time by hand.
#include <cstdint>
#include <functional>

using CalendarClock = std::function<std::int32_t()>;

// Whole seconds since the epoch, as the system clock reads now.
std::int32_t SystemCalendarSeconds();

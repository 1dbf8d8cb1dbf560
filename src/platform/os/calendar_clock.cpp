#include "platform/os/calendar_clock.h"

#include <ctime>

std::int32_t SystemCalendarSeconds()
{
    return static_cast<std::int32_t>(std::time(nullptr));
}

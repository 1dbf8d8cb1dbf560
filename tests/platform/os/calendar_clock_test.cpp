#include "platform/os/calendar_clock.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

// The local day and what is left of it, for the cost forecast, in a zone with daylight saving:
// in Berlin the last Sunday of March has 23 hours and the last Sunday of October 25.
TEST(CalendarClock, TheSecondsLeftRunToTheNextLocalMidnightAcrossADaylightSavingChange)
{
    std::optional<ScopedEnv> zone(std::in_place, "TZ", "Europe/Berlin");
    ::tzset();
    const struct {
        const char* what;
        std::int32_t at;  // UTC
        CalendarDay day;
    } cases[] = {
        {"an ordinary day's midnight", 1781474400, {20260615, 24 * 3600}},
        {"the short day's midnight", 1774738800, {20260329, 23 * 3600}},
        {"the short day's noon, after the change", 1774778400, {20260329, 12 * 3600}},
        {"the second before it", 1774738799, {20260328, 1}},
        {"the long day's midnight", 1792879200, {20261025, 25 * 3600}},
        {"02:30 the first time, before the change", 1792888200, {20261025, 22 * 3600 + 1800}},
        {"02:30 the second time", 1792891800, {20261025, 21 * 3600 + 1800}},
        {"the long day's last second", 1792969199, {20261025, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CalendarDay day = LocalCalendarDay(c.at);
        EXPECT_EQ(day.day, c.day.day);
        EXPECT_EQ(day.secondsLeft, c.day.secondsLeft);
    }
    zone.reset();
    ::tzset();
}

}  // namespace

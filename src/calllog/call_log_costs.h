#pragma once
// What the call log says about a day's costs, for a monitor that starts again during the day:
// the costs of the connections that ended that day, and the connections that were still up when
// the last monitor ended (the log holds what they had cost by then, so a call that still runs
// must count only what it costs from there).
#include "calllog/call_log_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CarriedCall {
    std::string name;  // UTF-8, as the log holds it
    std::int64_t bChannel = 0;
    std::int64_t start = 0;  // calendar seconds
    std::uint32_t costs = 0;
    bool operator==(const CarriedCall&) const = default;
};

struct LoggedDayCosts {
    std::uint32_t costs = 0;  // every record that ended on the day, the carried ones among them
    std::vector<CarriedCall> carried;
    bool operator==(const LoggedDayCosts&) const = default;
};

// day: the local date as year * 10000 + month * 100 + day; records whose end is not a time of
// the log's form are passed over.
LoggedDayCosts DayCostsFromCallLog(const std::vector<CallLogEntry>& records, std::int32_t day);

// "2026-12-18T20:31:05+01:00" as calendar seconds; nothing for any other text.
bool ParseIsoTime(std::string_view text, std::int64_t& seconds);

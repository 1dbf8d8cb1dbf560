#include "calllog/call_log_costs.h"

#include "calllog/call_log_csv.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <ctime>

namespace {

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
    if (at + count > text.size())
        return false;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + count, value);
    return error == std::errc() && end == first + count;
}

// The local date the record's time was written in: "2026-12-18..." as 20261218.
bool DayOf(std::string_view isoTime, std::int32_t& day)
{
    int year = 0, month = 0, date = 0;
    if (isoTime.size() < 10 || isoTime[4] != '-' || isoTime[7] != '-' || !Digits(isoTime, 0, 4, year) ||
        !Digits(isoTime, 5, 2, month) || !Digits(isoTime, 8, 2, date))
        return false;
    day = year * 10000 + month * 100 + date;
    return true;
}

}  // namespace

bool ParseIsoTime(std::string_view text, std::int64_t& seconds)
{
    std::tm fields{};
    int hours = 0, minutes = 0;
    if (text.size() != 25 || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        (text[19] != '+' && text[19] != '-') || text[22] != ':' || text[4] != '-' || text[7] != '-' ||
        !Digits(text, 0, 4, fields.tm_year) || !Digits(text, 5, 2, fields.tm_mon) ||
        !Digits(text, 8, 2, fields.tm_mday) || !Digits(text, 11, 2, fields.tm_hour) ||
        !Digits(text, 14, 2, fields.tm_min) || !Digits(text, 17, 2, fields.tm_sec) || !Digits(text, 20, 2, hours) ||
        !Digits(text, 23, 2, minutes))
        return false;
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    const std::int64_t offset = (text[19] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    seconds = static_cast<std::int64_t>(::timegm(&fields)) - offset;
    return true;
}

LoggedDayCosts DayCostsFromCallLog(const std::vector<CallLogEntry>& records, std::int32_t day)
{
    LoggedDayCosts result;
    for (const CallLogEntry& record : records) {
        std::int32_t endDay = 0;
        if (!DayOf(record.Field(CallLogField::end), endDay) || endDay != day)
            continue;
        // Edited numbers out of range count as far as the count goes.
        const auto costs = static_cast<std::uint32_t>(std::clamp<std::int64_t>(record.costs, 0, UINT32_MAX));
        // Saturating, so that a few such records never wrap round to a day that looks cheap.
        result.costs = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{result.costs} + costs, UINT32_MAX));
        CarriedCall carried;
        if (record.Field(CallLogField::note).find(kMonitorEndedNote) == std::string::npos ||
            !ParseIsoTime(record.Field(CallLogField::start), carried.start))
            continue;
        carried.name = record.Field(CallLogField::name);
        carried.bChannel = record.bChannel;
        carried.costs = costs;
        result.carried.push_back(std::move(carried));
    }
    return result;
}

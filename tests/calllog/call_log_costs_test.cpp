#include "calllog/call_log_costs.h"
#include "calllog/call_log_csv.h"
#include "desktop/daily_cost_limit.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kNoon = 1766059200;  // 2025-12-18 12:00 UTC

LoggedConnection Logged(std::string name, std::int64_t start, std::int64_t end, std::uint32_t costs,
                        bool monitorEnded = false)
{
    LoggedConnection record;
    record.name = std::move(name);
    record.start = start;
    record.end = end;
    record.bChannel = 1;
    record.seconds = static_cast<std::int32_t>(end - start);
    record.costs = costs;
    record.monitorEnded = monitorEnded;
    return record;
}

// The records as the log window's reader gives them from the file's text.
std::vector<CallLogEntry> Log(const std::vector<LoggedConnection>& records, const std::string& more = {})
{
    std::string bytes = CallLogHeader();
    for (const LoggedConnection& record : records)
        bytes += CsvLine(CallLogFields(record, ""));
    bytes += more;
    std::vector<std::vector<std::string>> lines;
    ReadCsvLines(bytes, lines);
    std::vector<CallLogEntry> entries;
    for (const auto& line : lines)
        if (auto entry = EntryFromFields(line))
            entries.push_back(std::move(*entry));
    return entries;
}

TEST(CallLogCosts, IsoTimesReadBackAndOthersAreRefused)
{
    std::int64_t seconds = 0;
    ASSERT_TRUE(ParseIsoTime(LocalIsoTime(kNoon), seconds));
    EXPECT_EQ(seconds, kNoon);
    ASSERT_TRUE(ParseIsoTime("2025-12-18T13:30:00+01:30", seconds));
    EXPECT_EQ(seconds, kNoon);
    for (const char* bad : {"", "2025-12-18 13:30:00+01:30", "2025-12-18T13:30:00Z", "2025-12-18T1x:30:00+01:00",
                            "2025-12-18T13:30:00+01:00 "})
        EXPECT_FALSE(ParseIsoTime(bad, seconds)) << bad;
}

TEST(CallLogCosts, TheDaysEndedCallsCountAndTheCarriedOnesAreKnown)
{
    const std::int32_t today = LocalCalendarDay(static_cast<std::int32_t>(kNoon)).day;
    const auto records = Log({Logged("A", kNoon - 600, kNoon - 300, 20),
                              Logged("Ä,\"x\"", kNoon - 2 * 86400, kNoon - 2 * 86400 + 60, 50),
                              Logged("B", kNoon - 100, kNoon, 10, true)},
                             "no,record\r\n");
    const LoggedDayCosts costs = DayCostsFromCallLog(records, today);
    EXPECT_EQ(costs.costs, 30u);
    EXPECT_EQ(costs.carried, (std::vector<CarriedCall>{{"B", 1, kNoon - 100, 10}}));
}

TEST(CallLogCosts, CostsEditedBeyondTheRangeAddUpToItsEndInsteadOfWrappingRound)
{
    const std::int32_t today = LocalCalendarDay(static_cast<std::int32_t>(kNoon)).day;
    const auto records = Log({Logged("A", kNoon - 600, kNoon - 300, UINT32_MAX),
                              Logged("B", kNoon - 200, kNoon - 100, 5)});
    EXPECT_EQ(DayCostsFromCallLog(records, today).costs, UINT32_MAX);
}

TEST(CallLogCosts, ARestartCountsTheLogOnceAndACarriedCallOnlyFromWhereItWasLogged)
{
    const auto now = static_cast<std::int32_t>(kNoon) + 30;
    const LoggedDayCosts logged{30, {{"B", 1, kNoon - 100, 10}}};
    CostDayRecord record;
    record.day = LocalCalendarDay(now).day;
    record.closedCosts = 20;  // the record does not hold the call that was still up
    record.warned = true;

    DailyCostLimit limit;
    limit.Restore(record, now, &logged);
    ChannelStatus b;
    b.state = 'G';
    b.userName = "B";
    b.seconds = 130;
    b.costs = 14;
    b.sampleTime = now;
    ChannelStatus idle;
    idle.state = 'R';
    EXPECT_EQ(limit.Sampled({b, idle}, now, 100), CostLimitStep::none);  // warned before the restart
    EXPECT_EQ(limit.Total(), 34u);
    b.state = 'R';
    b.costs = 15;
    limit.Sampled({b, idle}, now + 1, 100);
    EXPECT_EQ(limit.Record().closedCosts, 35u);

    // A log that knows less than the record (switched on during the day) does not take its place.
    DailyCostLimit fromRecord;
    const LoggedDayCosts little{5, {}};
    record.closedCosts = 20;
    fromRecord.Restore(record, now, &little);
    EXPECT_EQ(fromRecord.Total(), 20u);
}

TEST(CallLogCosts, ACarriedCallWhoseNameTheLogKeepsOtherwiseIsCountedOnce)
{
    // Server names are split at spaces only, so a CR or LF may stay in one; the log drops it. A
    // name a spreadsheet would take for a formula is kept with a leading quote, which the
    // reader takes off again.
    for (const char* name : {"B\r\n", "=B", "-2+3", "@B", "'=B"}) {
        SCOPED_TRACE(name);
        const auto now = static_cast<std::int32_t>(kNoon) + 30;
        const std::int32_t today = LocalCalendarDay(now).day;
        const LoggedDayCosts logged = DayCostsFromCallLog(Log({Logged(name, kNoon - 100, kNoon, 10, true)}), today);
        CostDayRecord record;
        record.day = today;

        DailyCostLimit limit;
        limit.Restore(record, now, &logged);
        ChannelStatus idle;
        idle.state = 'R';
        limit.Sampled({ChannelStatus{.state = 'G', .userName = name, .seconds = 130, .costs = 14, .sampleTime = now}, idle},
                      now, 100);
        EXPECT_EQ(limit.Total(), 14u);  // the 10 of the log and 4 since, not the 10 again
    }
}

}  // namespace

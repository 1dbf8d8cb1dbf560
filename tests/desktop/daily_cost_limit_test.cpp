#include "desktop/daily_cost_limit.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kDay = 86400;

// Days in UTC: the test does not depend on the machine's time zone.
CalendarDay UtcDay(std::int32_t seconds) { return {seconds / kDay, kDay - seconds % kDay}; }

ChannelStatus Call(std::string user, std::int32_t seconds, std::uint32_t costs, char state = 'G')
{
    ChannelStatus sample;
    sample.state = state;
    sample.userName = std::move(user);
    sample.seconds = seconds;
    sample.costs = costs;
    return sample;
}

ChannelStatus Idle() { return Call("", 0, 0, 'R'); }

ConnectionRecord Row(std::string name, AutodialState autodial = kAutodialUndetermined)
{
    ConnectionRecord row;
    row.name = std::move(name);
    row.autodial = autodial;
    return row;
}

class DailyCostLimitTest : public ::testing::Test {
protected:
    CostLimitStep Sample(ChannelStatus first, ChannelStatus second = Idle())
    {
        first.sampleTime = second.sampleTime = now;
        return limit.Sampled({std::move(first), std::move(second)}, now, dailyLimit);
    }

    std::int32_t now = 10 * kDay + 8 * 3600;  // 08:00 of day 10
    std::uint32_t dailyLimit = 100;
    DailyCostLimit limit{UtcDay};
};

TEST_F(DailyCostLimitTest, SumsEndedAndRunningCallsOfTheDay)
{
    Sample(Call("A", 10, 3));
    Sample(Call("A", 20, 5), Call("B", 5, 1));
    EXPECT_EQ(limit.Total(), 6u);
    Sample(Call("A", 21, 6, 'R'), Call("B", 6, 2));  // A's end sample still counts
    EXPECT_EQ(limit.Record().closedCosts, 6u);
    EXPECT_EQ(limit.Total(), 8u);
    // A new call of A between two polls: its count starts again.
    Sample(Call("A", 2, 1), Call("B", 7, 2));
    Sample(Call("A", 3, 1), Call("C", 1, 1));
    EXPECT_EQ(limit.Record().closedCosts, 8u);
    EXPECT_EQ(limit.Total(), 10u);
}

TEST_F(DailyCostLimitTest, ForecastGoesOnAtTheRunningCallsRate)
{
    Sample(Idle(), Call("B", 4, 1));
    EXPECT_EQ(limit.Forecast(now), 1u);  // the unit of the answer alone is no rate
    // A: the first unit, then one a minute; sixteen hours left.
    Sample(Call("A", 3600, 61), Call("B", 5, 1));
    EXPECT_EQ(limit.Forecast(now), 62u + 16 * 60);
    Sample(Call("A", 3601, 61, 'R'), Call("B", 6, 1));
    EXPECT_EQ(limit.Forecast(now), 62u);
}

TEST_F(DailyCostLimitTest, WarnsAtEightyPercentAndReachesOnceADay)
{
    EXPECT_EQ(Sample(Call("A", 10, 79)), CostLimitStep::none);
    EXPECT_EQ(Sample(Call("A", 11, 80)), CostLimitStep::warning);
    EXPECT_EQ(Sample(Call("A", 12, 99)), CostLimitStep::none);
    EXPECT_EQ(Sample(Call("A", 13, 100)), CostLimitStep::reached);
    EXPECT_EQ(Sample(Call("A", 14, 150)), CostLimitStep::none);
    // A jump past both gives the limit alone.
    DailyCostLimit other(UtcDay);
    EXPECT_EQ(other.Sampled({Call("A", 1, 120), Idle()}, now, 100), CostLimitStep::reached);
    EXPECT_EQ(other.Sampled({Call("A", 2, 121), Idle()}, now, 100), CostLimitStep::none);
    // No limit, no steps.
    EXPECT_EQ(DailyCostLimit(UtcDay).Sampled({Call("A", 1, 500), Idle()}, now, 0), CostLimitStep::none);
}

TEST_F(DailyCostLimitTest, SwitchesOffEveryUserNotKnownToBeOffOnceADay)
{
    const std::vector<ConnectionRecord> rows{Row("A"), Row("B", kAutodialOff), Row("C", kAutodialOn), Row("A")};
    EXPECT_TRUE(limit.TakeUsersToSwitchOff(rows).empty());  // not reached yet
    Sample(Call("A", 10, 100));
    EXPECT_EQ(limit.TakeUsersToSwitchOff(rows), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(limit.TakeUsersToSwitchOff(rows).empty());
    // A user the server lists later is switched off when it comes.
    EXPECT_EQ(limit.TakeUsersToSwitchOff({Row("D"), Row("C")}), (std::vector<std::string>{"D"}));
    // A raised limit is judged afresh, but nobody is asked twice a day.
    limit.LimitChanged();
    dailyLimit = 200;
    EXPECT_EQ(Sample(Call("A", 11, 190)), CostLimitStep::warning);
    EXPECT_EQ(Sample(Call("A", 12, 200)), CostLimitStep::reached);
    EXPECT_TRUE(limit.TakeUsersToSwitchOff(rows).empty());
}

TEST_F(DailyCostLimitTest, ANewDayStartsAtZeroAndCountsARunningCallFromMidnight)
{
    Sample(Call("A", 100, 90));
    EXPECT_EQ(Sample(Call("A", 101, 100)), CostLimitStep::reached);
    limit.TakeUsersToSwitchOff({Row("A")});
    now = 11 * kDay + 10;
    // What the call cost since the last poll of the old day goes to the new one.
    EXPECT_EQ(Sample(Call("A", 200, 103)), CostLimitStep::none);
    EXPECT_EQ(limit.Total(), 3u);
    EXPECT_EQ(limit.Record().day, 11);
    EXPECT_FALSE(limit.Record().reached);
    EXPECT_TRUE(limit.Record().autodialSwitchedOff.empty());
    Sample(Call("A", 201, 105, 'R'));
    EXPECT_EQ(limit.Record().closedCosts, 5u);
}

TEST_F(DailyCostLimitTest, ARestartGoesOnFromTheRecordOfTheSameDayOnly)
{
    Sample(Call("A", 10, 50));
    Sample(Call("A", 11, 60, 'R'));
    Sample(Call("B", 1, 5));
    EXPECT_TRUE(limit.TakeRecordChanged());
    const CostDayRecord saved = limit.Record();
    EXPECT_EQ(saved.closedCosts, 60u);

    // The next run finds B's call still going: it is counted whole, A's from the record.
    DailyCostLimit restarted(UtcDay);
    restarted.Restore(saved, now);
    EXPECT_EQ(restarted.Sampled({Call("B", 2, 30), Idle()}, now, dailyLimit), CostLimitStep::warning);
    EXPECT_EQ(restarted.Total(), 90u);

    DailyCostLimit nextDay(UtcDay);
    nextDay.Restore(saved, now + kDay);
    nextDay.Sampled({Idle(), Idle()}, now + kDay, dailyLimit);
    EXPECT_EQ(nextDay.Total(), 0u);
}

}  // namespace

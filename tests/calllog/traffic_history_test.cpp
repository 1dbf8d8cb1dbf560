#include "calllog/traffic_history.h"

#include <gtest/gtest.h>

namespace {

ChannelStatus Up(std::int32_t t, std::int32_t seconds, std::uint32_t rx, std::uint32_t tx, std::string user = "anna")
{
    ChannelStatus s;
    s.state = 'G';
    s.userName = std::move(user);
    s.sampleTime = t;
    s.seconds = seconds;
    s.rxBytes = rx;
    s.txBytes = tx;
    return s;
}

TEST(TrafficHistory, RatesComeFromTheCountersOfOneConnection)
{
    ChannelTraffic traffic;
    ChannelStatus idle;
    idle.state = 'R';
    idle.sampleTime = 9;
    struct Step {
        ChannelStatus sample;  // state 0: a failed query at sampleTime
        std::uint32_t rx, tx;
        bool known = true;
    };
    ChannelStatus failed;
    failed.sampleTime = 16;
    const Step steps[] = {
        {idle, 0, 0},
        {Up(10, 1, 8000, 400), 0, 0},       // the first sample of a call has nothing to compare with
        {Up(11, 2, 15000, 500), 7000, 100},
        {Up(12, 2, 15000, 500), 7000, 100}, // the server's second has not turned: the rate stays
        {Up(14, 4, 19000, 900), 2000, 200}, // a poll late: two of the server's seconds
        {Up(15, 1, 100, 10, "bert"), 0, 0}, // another call: its counters are no continuation
        {failed, 0, 0, false},
        {Up(17, 3, 9000, 20, "bert"), 0, 0}, // after a gap the counters start afresh
    };
    for (const Step& step : steps) {
        if (step.sample.state == 0)
            traffic.Failed(step.sample.sampleTime);
        else
            traffic.Sampled(step.sample);
        SCOPED_TRACE(step.sample.sampleTime);
        EXPECT_EQ(traffic.Newest().time, step.sample.sampleTime);
        EXPECT_EQ(traffic.Newest().known, step.known);
        EXPECT_EQ(traffic.Newest().rxRate, step.rx);
        EXPECT_EQ(traffic.Newest().txRate, step.tx);
    }
    EXPECT_EQ(traffic.Peak(), 7000u);
}

TEST(TrafficHistory, KeepsTheLastFifteenMinutesOnly)
{
    ChannelTraffic traffic;
    for (std::int32_t t = 0; t < static_cast<std::int32_t>(kTrafficHistoryPoints) + 100; ++t)
        traffic.Sampled(Up(t, t, static_cast<std::uint32_t>(t) * (t < 50 ? 1000 : 10), 0));
    EXPECT_EQ(traffic.Size(), kTrafficHistoryPoints);
    EXPECT_EQ(traffic.Added(), kTrafficHistoryPoints + 100);
    EXPECT_EQ(traffic.At(0).time, 100);
    EXPECT_EQ(traffic.Newest().time, static_cast<std::int32_t>(kTrafficHistoryPoints) + 99);
    EXPECT_LT(traffic.Peak(), 1000u) << "the fast start has left the window";
}

}  // namespace

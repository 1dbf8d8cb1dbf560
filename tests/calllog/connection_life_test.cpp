#include "calllog/connection_life.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a channel's story: a sample taken at time t, a failed query, or the monitor's end.
struct Step {
    enum Kind { sample, failed, monitorEnds } kind = sample;
    std::int32_t t = 0;
    char state = 'R';
    std::string user;
    std::int32_t seconds = 0;
    std::uint32_t rx = 0;
    std::int32_t capi = 0;
};

Step S(std::int32_t t, char state, std::string user, std::int32_t seconds = 0, std::uint32_t rx = 0, std::int32_t capi = 0)
{
    return {Step::sample, t, state, std::move(user), seconds, rx, capi};
}
Step Failed(std::int32_t t) { return {Step::failed, t, 'R', {}, 0, 0, 0}; }
Step Ends(std::int32_t t) { return {Step::monitorEnds, t, 'R', {}, 0, 0, 0}; }

// What a finished record says, in short.
struct Expected {
    std::string user;
    std::int64_t start, end;
    std::int32_t seconds;
    std::uint32_t rx;
    std::int32_t capi;
    bool serverLost = false;
    bool monitorEnded = false;
};

struct Story {
    const char* what;
    std::vector<Step> steps;
    std::vector<Expected> records;
};

std::vector<LoggedConnection> Play(const Story& story, int channel)
{
    ConnectionLife life;
    std::vector<LoggedConnection> records;
    for (const Step& step : story.steps) {
        if (step.kind == Step::failed) {
            life.QueryFailed(channel);
        } else if (step.kind == Step::monitorEnds) {
            for (auto& r : life.MonitorEnds(step.t))
                records.push_back(std::move(r));
        } else {
            ChannelStatus s;
            s.state = step.state;
            s.userName = step.user;
            s.channel = channel;
            s.seconds = step.seconds;
            s.rxBytes = step.rx;
            s.capiStatus = step.capi;
            s.sampleTime = step.t;
            if (auto ended = life.Sampled(channel, s))
                records.push_back(std::move(*ended));
        }
    }
    return records;
}

TEST(ConnectionLife, StoriesOfAChannelGiveTheirRecords)
{
    const Story stories[] = {
        {"dial, connect, hang-up: the hang-up's sample has the final counters and the CAPI status",
         {S(100, 'R', ""), S(101, 'Y', "anna"), S(102, 'G', "anna", 1, 8000), S(103, 'G', "anna", 2, 16000),
          S(104, 'R', "anna", 3, 20000, 0x3490), S(105, 'R', "anna", 3, 20000, 0x3490)},
         {{"anna", 101, 104, 3, 20000, 0x3490}}},
        {"dial that fails: a record of no time with the failure's status",
         {S(10, 'Y', "anna"), S(11, 'Y', "anna"), S(12, 'R', "anna", 0, 0, 0x34A2)},
         {{"anna", 10, 12, 0, 0, 0x34A2}}},
        {"the channel passes straight to another user: the first ends with its last values",
         {S(10, 'G', "anna", 5, 500), S(11, 'G', "anna", 6, 600), S(12, 'Y', "bert"), S(13, 'G', "bert", 1, 50),
          S(14, 'R', "bert", 2, 80, 0x3490)},
         {{"anna", 5, 12, 6, 600, 0}, {"bert", 12, 14, 2, 80, 0x3490}}},
        {"hang-up and a new call of the same user between two polls: two records",
         {S(10, 'G', "anna", 1, 100), S(11, 'G', "anna", 30, 900), S(12, 'G', "anna", 1, 10), S(13, 'R', "anna", 2, 20)},
         {{"anna", 9, 12, 30, 900, 0}, {"anna", 11, 13, 2, 20, 0}}},
        {"the monitor ends mid-call: a record marked so, with the values seen last",
         {S(10, 'Y', "anna"), S(11, 'G', "anna", 1, 100), Ends(15)},
         {{"anna", 10, 15, 1, 100, 0, false, true}}},
        {"the server lost mid-call and back with the call still up: one record, marked",
         {S(10, 'G', "anna", 1, 100), Failed(11), Failed(12), S(13, 'G', "anna", 4, 400), S(14, 'R', "anna", 5, 500)},
         {{"anna", 9, 14, 5, 500, 0, true}}},
        {"the server lost mid-call and back restarted: ends with the values seen last, marked",
         {S(10, 'G', "anna", 1, 100), Failed(11), S(20, 'R', "")},
         {{"anna", 9, 20, 1, 100, 0, true}}},
        {"the server lost mid-call until the monitor ends",
         {S(10, 'G', "anna", 1, 100), Failed(11), Ends(12)},
         {{"anna", 9, 12, 1, 100, 0, true, true}}},
        {"a letter without meaning neither ends nor starts a connection",
         {S(10, 'X', "anna"), S(11, 'G', "anna", 1), S(12, 'X', "anna", 2), S(13, 'R', "anna", 2)},
         {{"anna", 10, 13, 2, 0, 0}}},
        {"idle channel, a failed query with nothing running, a user seen only in 'R': nothing",
         {S(10, 'R', ""), Failed(11), S(12, 'R', "anna", 0, 0, 0x34A2), Ends(13)},
         {}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.what);
        const auto records = Play(story, 1);
        ASSERT_EQ(records.size(), story.records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const LoggedConnection& r = records[i];
            const Expected& e = story.records[i];
            EXPECT_EQ(r.name, e.user);
            EXPECT_EQ(r.start, e.start);
            EXPECT_EQ(r.end, e.end);
            EXPECT_EQ(r.seconds, e.seconds);
            EXPECT_EQ(r.rxBytes, e.rx);
            EXPECT_EQ(r.capiStatus, e.capi);
            EXPECT_EQ(r.serverLost, e.serverLost);
            EXPECT_EQ(r.monitorEnded, e.monitorEnded);
            EXPECT_EQ(r.bChannel, 2);
        }
    }
}

TEST(ConnectionLife, ChannelsAreFollowedApart)
{
    ConnectionLife life;
    ChannelStatus a;
    a.state = 'G';
    a.userName = "anna";
    a.sampleTime = 10;
    ChannelStatus b = a;
    b.userName = "bert";
    b.channel = 1;
    EXPECT_FALSE(life.Sampled(0, a));
    EXPECT_FALSE(life.Sampled(1, b));
    ChannelStatus idle;
    idle.state = 'R';
    idle.sampleTime = 11;
    const auto ended = life.Sampled(0, idle);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->name, "anna");
    ASSERT_NE(life.Running(1), nullptr);
    EXPECT_EQ(life.Running(1)->name, "bert");
    EXPECT_EQ(life.Running(0), nullptr);
}

}  // namespace

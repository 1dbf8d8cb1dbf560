#include "desktop/line_watch.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kDay = 86400;
CalendarDay UtcDay(std::int32_t seconds) { return {seconds / kDay, kDay - seconds % kDay}; }

struct NoticeList : Notifier {
    std::vector<Notice> shown;
    void Show(const Notice& notice) override { shown.push_back(notice); }
    std::vector<NoticeKind> Kinds() const
    {
        std::vector<NoticeKind> kinds;
        for (const Notice& notice : shown)
            kinds.push_back(notice.kind);
        return kinds;
    }
};

ChannelStatus Call(std::string user, std::uint32_t costs, char state = 'G', std::int32_t capi = 0)
{
    ChannelStatus sample;
    sample.state = state;
    sample.userName = std::move(user);
    sample.seconds = static_cast<std::int32_t>(costs) * 10;
    sample.costs = costs;
    sample.capiStatus = capi;
    return sample;
}
ChannelStatus Idle() { return Call("", 0, 'R'); }

ConnectionRecord Row(std::string name)
{
    ConnectionRecord row;
    row.name = std::move(name);
    return row;
}

using K = NoticeKind;

class LineWatchTest : public ::testing::Test {
protected:
    void Poll(bool pipeOpen, ChannelStatus first = Idle(), ChannelStatus second = Idle(), std::int32_t seconds = 1)
    {
        now += seconds;
        first.sampleTime = second.sampleTime = now;
        watch.Polled(pipeOpen, {std::move(first), std::move(second)}, rows, now);
    }

    ExtraSettings extras;
    NoticeList notices;
    std::vector<std::string> switchedOff;
    std::vector<CostDayRecord> saved;
    std::vector<ConnectionRecord> rows{Row("A"), Row("B")};
    std::int32_t now = 10 * kDay;
    LineWatch watch{extras, notices, [](std::int32_t) { return std::string("Schicht 1 gestört"); },
                    {[this](const std::string& user) { switchedOff.push_back(user); },
                     [this](const CostDayRecord& record) { saved.push_back(record); }},
                    UtcDay};
};

TEST_F(LineWatchTest, AFlappingServerIsToldOnceAMinuteAndOnlyAfterItWasSeen)
{
    Poll(false);  // never seen: not lost
    Poll(true);
    Poll(false);
    Poll(true);
    Poll(false);
    Poll(true, Idle(), Idle(), 60);
    EXPECT_EQ(notices.Kinds(), (std::vector<K>{K::serverLost, K::serverBack, K::serverBack}));
}

TEST_F(LineWatchTest, SwitchesChooseTheKindsAndTheFoundLineIsNoNews)
{
    Poll(true, Call("A", 1));  // already up at the start
    Poll(true, Call("A", 2, 'R', 0x3490));
    Poll(true, Call("A", 1));
    Poll(true, Call("A", 2, 'R', 0x3301));
    EXPECT_EQ(notices.Kinds(), (std::vector<K>{K::connectionFailed}));

    extras.notifyConnectionUp = extras.notifyConnectionEnded = true;
    extras.notifyConnectionFailed = false;
    Poll(true, Call("A", 1), Idle(), 60);
    Poll(true, Call("A", 2, 'R', 0x3490), Idle(), 60);
    Poll(true, Call("A", 1), Idle(), 60);
    Poll(true, Call("A", 2, 'R', 0x3301), Idle(), 60);
    EXPECT_EQ(notices.Kinds(), (std::vector<K>{K::connectionFailed, K::connectionUp, K::connectionEnded,
                                               K::connectionUp}));
}

TEST_F(LineWatchTest, TheLimitWarnsThenSwitchesAutodialOffAndSaysSo)
{
    extras.dailyCostLimit = 10;
    Poll(true, Call("A", 7));
    Poll(true, Call("A", 8));
    EXPECT_EQ(notices.Kinds(), (std::vector<K>{K::costWarning}));
    EXPECT_TRUE(switchedOff.empty());
    Poll(true, Call("A", 9), Call("B", 1));
    EXPECT_EQ(switchedOff, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(notices.shown.size(), 2u);
    EXPECT_EQ(notices.shown[1].kind, K::costLimitReached);
    EXPECT_NE(notices.shown[1].body.find("ausgeschaltet für: A, B"), std::string::npos);
    EXPECT_EQ(watch.Costs(now).total, 10u);
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved.back().reached);

    // Restarted the same day from what was saved: nobody asked twice, the day's costs kept.
    saved.back().closedCosts = 10;
    NoticeList later;
    std::vector<std::string> laterOff;
    LineWatch restarted(extras, later, {}, {[&](const std::string& user) { laterOff.push_back(user); }, {}}, UtcDay);
    restarted.Restore(saved.back(), now);
    restarted.Polled(true, {Idle(), Idle()}, {Row("A"), Row("B"), Row("C")}, now + 5);
    EXPECT_EQ(laterOff, (std::vector<std::string>{"C"}));
    EXPECT_TRUE(later.shown.empty());
    EXPECT_EQ(restarted.Costs(now + 5).total, 10u);
}

}  // namespace

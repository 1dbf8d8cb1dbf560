#include "desktop/line_notices.h"

#include <gtest/gtest.h>

namespace {

ChannelStatus Sample(char state, std::string user, std::int32_t seconds = 0, std::uint32_t costs = 0,
                     std::int32_t capi = 0)
{
    ChannelStatus sample;
    sample.state = state;
    sample.userName = std::move(user);
    sample.channel = 1;
    sample.seconds = seconds;
    sample.costs = costs;
    sample.capiStatus = capi;
    return sample;
}

std::string Capi(std::int32_t code) { return code == 0x3301 ? "Schicht 1 gestört\r\n" : ""; }

std::vector<NoticeKind> Kinds(const std::vector<Notice>& notices)
{
    std::vector<NoticeKind> kinds;
    for (const Notice& notice : notices)
        kinds.push_back(notice.kind);
    return kinds;
}

using K = NoticeKind;

TEST(LineNotices, KindsFromTwoSamplesOfAChannel)
{
    struct Case {
        const char* what;
        ChannelStatus previous;
        ChannelStatus current;
        std::vector<NoticeKind> expected;
    };
    const Case cases[] = {
        {"idle stays idle", Sample('R', ""), Sample('R', ""), {}},
        {"dialling", Sample('R', ""), Sample('Y', "A"), {}},
        {"answered", Sample('Y', "A"), Sample('G', "A"), {K::connectionUp}},
        {"up between two polls", Sample('R', ""), Sample('G', "A"), {K::connectionUp}},
        {"goes on", Sample('G', "A", 5), Sample('G', "A", 6), {}},
        {"normal clearing", Sample('G', "A"), Sample('R', "A", 9, 2, 0x3490), {K::connectionEnded}},
        {"cleared without a reason", Sample('G', "A"), Sample('R', "A"), {K::connectionEnded}},
        {"line fault", Sample('G', "A"), Sample('R', "A", 9, 2, 0x3301), {K::connectionFailed}},
        {"busy", Sample('Y', "A"), Sample('R', "A", 0, 0, 0x34A2), {K::connectionFailed}},
        {"dials again", Sample('G', "A"), Sample('Y', "A"), {K::connectionEnded}},
        {"another user took the channel", Sample('G', "A"), Sample('G', "B"), {K::connectionEnded, K::connectionUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Kinds(ChannelNotices(c.previous, c.current, Capi)), c.expected);
    }
}

TEST(LineNotices, AnEndSaysDurationCostsAndTheReasonOnlyWhenItWasNotANormalClearing)
{
    const auto normal = ChannelNotices(Sample('G', "A", 60, 3), Sample('R', "A", 61, 4, 0x3490), Capi);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].body, "A: Dauer 0:01:01, Kosten 4");

    const auto fault = ChannelNotices(Sample('G', "A", 60, 3), Sample('R', "A", 61, 4, 0x3301), Capi);
    ASSERT_EQ(fault.size(), 1u);
    EXPECT_EQ(fault[0].summary, "Verbindung abgebrochen");
    EXPECT_EQ(fault[0].body, "A: Dauer 0:01:01, Kosten 4\nSchicht 1 gestört");

    // A code without a text is still named.
    const auto unknown = ChannelNotices(Sample('G', "A", 60, 3), Sample('R', "A", 61, 4, 0x3599), Capi);
    EXPECT_EQ(unknown[0].body, "A: Dauer 0:01:01, Kosten 4\nCAPI 3599");
}

TEST(LineNotices, SwitchDefaultsTellOnlyOfFailuresAndTheServer)
{
    const ExtraSettings defaults;
    EXPECT_FALSE(NoticeSwitchedOn(defaults, K::connectionUp));
    EXPECT_FALSE(NoticeSwitchedOn(defaults, K::connectionEnded));
    EXPECT_TRUE(NoticeSwitchedOn(defaults, K::connectionFailed));
    EXPECT_TRUE(NoticeSwitchedOn(defaults, K::serverLost));
    EXPECT_TRUE(NoticeSwitchedOn(defaults, K::serverBack));
    EXPECT_TRUE(NoticeSwitchedOn(defaults, K::costLimitReached));
}

TEST(LineNotices, AtMostOneNoticeOfAKindAMinute)
{
    NoticeGate gate;
    EXPECT_TRUE(gate.Pass(K::serverLost, 1000));
    EXPECT_FALSE(gate.Pass(K::serverLost, 1059));
    EXPECT_TRUE(gate.Pass(K::serverBack, 1059));  // each kind counts alone
    EXPECT_TRUE(gate.Pass(K::serverLost, 1060));
    EXPECT_FALSE(gate.Pass(K::serverLost, 1100));
    EXPECT_TRUE(gate.Pass(K::serverLost, 500));  // a clock set back does not silence the kind
}

}  // namespace

#include "sim_faults.h"
#include "sim_protocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<SimFault> Faults(std::initializer_list<const char*> texts)
{
    std::vector<SimFault> faults;
    for (const char* text : texts) {
        std::string error;
        auto fault = ParseFault(text, error);
        EXPECT_TRUE(fault) << text << ": " << error;
        if (fault)
            faults.push_back(*fault);
    }
    return faults;
}

const char kStatus[] = "STATUS 0 anna G 1 2 3 4 5 6 CAPI 0x0000";

TEST(SimFaults, FaultTextsAreParsedOrRefusedWithAReason)
{
    std::string error;
    auto fault = ParseFault("delay:2500/channelstatus@3-5", error);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, SimFault::Kind::Delay);
    EXPECT_EQ(fault->value, 2500);
    EXPECT_EQ(fault->command, "CHANNELSTATUS");
    EXPECT_EQ(fault->first, 3u);
    EXPECT_EQ(fault->last, 5u);
    fault = ParseFault("close@2-", error);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->first, 2u);
    EXPECT_EQ(fault->last, UINT64_MAX);

    for (const char* bad : {"", "slow", "delay:", "delay:-1", "delay:x", "timeout@0", "timeout@3-2",
                            "timeout@", "short/", "oversize:100000", "delay:99999999", "hostile:1",
                            "hostile/CONNECT", "hostile@2"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(ParseFault(bad, error));
        EXPECT_NE(error, "");
    }
}

TEST(SimFaults, EachKindChangesTheReplyAsNamed)
{
    std::mt19937 random(1);
    struct Case {
        const char* fault;
        const char* request;
        const char* reply;
        std::size_t tokens;  // tokens left, or bytes for the kinds that set a size
        bool bySize;
    };
    const Case cases[] = {
        {"short", "CHANNELSTATUS 0", kStatus, 11, false},
        {"short:3", "CHANNELSTATUS 0", kStatus, 3, false},
        {"short", "FIRSTUSER", "USER a b c OFF", 2, false},
        {"short", "CONNECT anna", "OK", 0, false},
        {"timeout", "CHANNELSTATUS 1", kStatus, 1, false},
        {"oversize", "CHANNELSTATUS 0", kStatus, 300, true},
        {"oversize:257", "NEXTUSER", "USER a b c OFF", 257, true},
        {"garbage:40", "CHANNELSTATUS 0", kStatus, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        auto faults = Faults({c.fault});
        const auto outcome = ApplyFaults(faults, c.request, c.reply, random);
        if (c.bySize)
            EXPECT_EQ(outcome.reply.size(), c.tokens);
        else
            EXPECT_EQ(SplitTokens(outcome.reply).size(), c.tokens);
        EXPECT_FALSE(outcome.closeConnection);
        EXPECT_EQ(outcome.delayMillis, 0);
    }
    auto timeout = Faults({"timeout"});
    EXPECT_EQ(ApplyFaults(timeout, "CONNECT anna", "OK", random).reply, "TIMEOUT");
    auto close = Faults({"close"});
    EXPECT_TRUE(ApplyFaults(close, "CONNECT anna", "OK", random).closeConnection);
    auto vanish = Faults({"vanish"});
    EXPECT_EQ(ApplyFaults(vanish, "CONNECT anna", "OK", random).serverEnd, FaultOutcome::End::Vanish);
    auto crash = Faults({"crash/FIRSTUSER"});
    EXPECT_EQ(ApplyFaults(crash, "CONNECT anna", "OK", random).serverEnd, FaultOutcome::End::None);
    EXPECT_EQ(ApplyFaults(crash, "FIRSTUSER", "OK", random).serverEnd, FaultOutcome::End::Crash);
    auto delay = Faults({"delay"});
    EXPECT_EQ(ApplyFaults(delay, "CONNECT anna", "OK", random).delayMillis, 3000);
}

TEST(SimFaults, NameFaultsRewriteTheNameWordOfUserAndStatusRepliesAlike)
{
    std::mt19937 random(1);
    const struct {
        const char* fault;
        const char* request;
        const char* reply;
        std::string expected;
    } cases[] = {
        {"cp850", "NEXTUSER", "USER anna 0301 X.75 OFF", "USER anna\x81\x94\xE1\x8E 0301 X.75 OFF"},
        {"cp850", "CHANNELSTATUS 0", kStatus, "STATUS 0 anna\x81\x94\xE1\x8E G 1 2 3 4 5 6 CAPI 0x0000"},
        {"crlf", "FIRSTUSER", "USER anna 0301 X.75 OFF", "USER an\r\nna 0301 X.75 OFF"},
        {"longname", "FIRSTUSER", "USER anna 0301 X.75 OFF", "USER anna" + std::string(256 - 23, 'N') + " 0301 X.75 OFF"},
        {"longname", "CONNECT anna", "OK", "OK"},
        {"crlf", "FIRSTUSER", "END", "END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + c.request);
        auto faults = Faults({c.fault});
        EXPECT_EQ(ApplyFaults(faults, c.request, c.reply, random).reply, c.expected);
    }
}

TEST(SimFaults, AnEndlessListGoesOnWithMadeUpUsersWhereItWouldEnd)
{
    std::mt19937 random(1);
    auto faults = Faults({"endless"});
    EXPECT_EQ(ApplyFaults(faults, "NEXTUSER", "USER anna 0301 X.75 OFF", random).reply, "USER anna 0301 X.75 OFF");
    EXPECT_EQ(ApplyFaults(faults, "CHANNELSTATUS 0", kStatus, random).reply, kStatus);
    const std::string first = ApplyFaults(faults, "NEXTUSER", "END", random).reply;
    const std::string second = ApplyFaults(faults, "NEXTUSER", "END", random).reply;
    EXPECT_EQ(SplitTokens(first).size(), 5u);
    EXPECT_NE(first, second);
}

TEST(SimFaults, RangesCountOnlyMatchingRequestsAndDelaysAddUp)
{
    std::mt19937 random(1);
    auto faults = Faults({"timeout/connect@2", "delay:100", "delay:50@2-3", "close/FIRSTUSER"});
    struct Step {
        const char* request;
        const char* reply;
        std::int64_t delay;
        bool close;
    };
    const Step steps[] = {
        {"CONNECT a", "OK", 100, false},
        {"CHANNELSTATUS 0", "OK", 150, false},
        {"connect b", "TIMEOUT", 150, false},
        {"CONNECT c", "OK", 100, false},
        {"FIRSTUSER", "OK", 100, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.request);
        const auto outcome = ApplyFaults(faults, step.request, "OK", random);
        EXPECT_EQ(outcome.reply, step.reply);
        EXPECT_EQ(outcome.delayMillis, step.delay);
        EXPECT_EQ(outcome.closeConnection, step.close);
    }
}

}  // namespace

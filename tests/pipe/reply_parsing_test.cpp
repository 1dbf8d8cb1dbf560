#include "pipe/reply_parsing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(std::string_view reply, std::size_t limit = 8)
{
    std::vector<std::string_view> tokens(limit);
    tokens.resize(SplitReplyTokens(reply, tokens));
    return {tokens.begin(), tokens.end()};
}

TEST(ReplyParsing, WordsAreSplitAtSpacesOnly)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(Split(""), Words{});
    EXPECT_EQ(Split("   "), Words{});
    EXPECT_EQ(Split("A B C"), (Words{"A", "B", "C"}));
    EXPECT_EQ(Split("  A   B  "), (Words{"A", "B"}));
    EXPECT_EQ(Split("A\tB C\r\n"), (Words{"A\tB", "C\r\n"}));
    EXPECT_EQ(Split("1 2 3 4 5", 3), (Words{"1", "2", "3"}));
}

TEST(ReplyParsing, DecimalNumbersWrapModulo2To32)
{
    const struct {
        const char* token;
        std::uint32_t expected;
    } cases[] = {
        {"0", 0},
        {"1200", 1200},
        {"+7", 7},
        {"-1", 4294967295u},
        {"4294967295", 4294967295u},
        {"4294967296", 0},
        {"4294967297", 1},
        {"12abc", 12},
        {"\t 42", 42},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {"0x1A", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(ParseDecimalModulo(c.token), c.expected);
    }
}

TEST(ReplyParsing, HexadecimalNumbersSaturateAtTheSigned32BitRange)
{
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        const char* token;
        std::int32_t expected;
    } cases[] = {
        {"1A", 26},
        {"0x1A", 26},
        {"0X1a", 26},
        {"3490", 0x3490},
        {"-0x10", -16},
        {" +ff", 255},
        {"7fffffff", kMax},
        {"80000000", kMax},
        {"123456789abcdef", kMax},
        {"-80000000", kMin},
        {"-80000001", kMin},
        {"0x", 0},
        {"0xg", 0},
        {"xyz", 0},
        {"12z3", 0x12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(ParseHexSaturating(c.token), c.expected);
    }
}

TEST(ReplyParsing, AChannelStatusReplyFillsEveryFieldFromItsWord)
{
    ChannelStatus previous;
    previous.sampleTime = 999;
    ChannelStatus sample;
    ASSERT_EQ(ParseChannelStatusReply("S 1 M\x81ller Green 100 2 300 4 55 6 X 3490", 1000, previous, &sample), 0u);
    EXPECT_EQ(sample.channel, 1);
    EXPECT_EQ(sample.userName, "M\x81ller");
    EXPECT_EQ(sample.state, 'G');
    EXPECT_EQ(sample.txBytes, 100u);
    EXPECT_EQ(sample.txPackets, 2u);
    EXPECT_EQ(sample.rxBytes, 300u);
    EXPECT_EQ(sample.rxPackets, 4u);
    EXPECT_EQ(sample.seconds, 55);
    EXPECT_EQ(sample.costs, 6u);
    EXPECT_EQ(sample.capiStatus, 0x3490);
    EXPECT_EQ(sample.sampleTime, 1000);
    EXPECT_EQ(sample.bytesPerSecond, 400u);
}

TEST(ReplyParsing, AChannelStatusReplyNeedsTwelveWords)
{
    const struct {
        const char* reply;
        os2::Result expected;
        char state;
    } cases[] = {
        {"S 0 anna R 0 0 0 0 0 0 X 0", 0, 'R'},
        {"  S  0 anna  Y 0 0 0 0 0 0 X 0 extra words", 0, 'Y'},
        {"S 0 anna G 0 0 0 0 0 0 X", os2::ERROR_INVALID_LIST_FORMAT, 0},
        {"", os2::ERROR_INVALID_LIST_FORMAT, 0},
        {"TIMEOUT", os2::ERROR_INVALID_LIST_FORMAT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ChannelStatus sample;
        sample.state = 'Q';
        sample.userName = "before";
        sample.sampleTime = 7;
        const ChannelStatus unchanged = sample;
        EXPECT_EQ(ParseChannelStatusReply(c.reply, 8, sample, &sample), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(sample.state, c.state);
            EXPECT_EQ(sample.userName, "anna");
            EXPECT_EQ(sample.sampleTime, 8);
        } else {
            EXPECT_EQ(sample, unchanged);
        }
    }
}

TEST(ReplyParsing, TheRateCountsBothDirectionsWrapsAndStopsAt16000)
{
    constexpr std::uint32_t kTop = 4294967295u;
    const struct {
        const char* what;
        std::uint32_t oldRx, oldTx;
        std::int32_t oldTime;
        std::uint32_t newRx, newTx;
        std::int32_t newTime;
        std::uint32_t expected;
    } cases[] = {
        {"1200 in one second", 1000, 1000, 100, 1700, 1500, 101, 1200},
        {"same second", 1000, 1000, 100, 1700, 1500, 100, 0},
        {"two seconds", 1000, 1000, 100, 1700, 1500, 102, 600},
        {"truncated toward zero", 0, 0, 100, 1000, 0, 103, 333},
        {"exactly 16000", 0, 0, 100, 8000, 8000, 101, 16000},
        {"one more than 16000", 0, 0, 100, 8000, 8001, 101, 0},
        {"counters dropped", 5000, 5000, 100, 10, 10, 101, 0},
        {"counters wrapped past 2^32", kTop - 99, 0, 100, 100, 0, 101, 200},
        {"clock set back", 0, 0, 100, 500, 0, 99, 0},
        {"clock set back, wrapped low bits", 16000, 0, 100, 0, 0, 99, 16000},
        {"time wrapped", 0, 0, std::numeric_limits<std::int32_t>::max(), 100, 0,
         std::numeric_limits<std::int32_t>::min(), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChannelStatus previous;
        previous.rxBytes = c.oldRx;
        previous.txBytes = c.oldTx;
        previous.sampleTime = c.oldTime;
        ChannelStatus sample;
        sample.rxBytes = c.newRx;
        sample.txBytes = c.newTx;
        sample.sampleTime = c.newTime;
        EXPECT_EQ(TransferRate(previous, sample), c.expected);
    }
}

TEST(ReplyParsing, AUserReplyNeedsThreeWordsAndIgnoresTheFirst)
{
    const struct {
        const char* reply;
        os2::Result expected;
        const char* name;
        const char* number;
        const char* protocol;
    } cases[] = {
        {"USER anna 0301234 X.75", 0, "anna", "0301234", "X.75"},
        {" USER  bert  555  HDLC more", 0, "bert", "555", "HDLC"},
        {"USER carl 777", 0, "carl", "777", ""},
        {"USER dora", os2::ERROR_INVALID_LIST_FORMAT, "old", "old", "old"},
        {"", os2::ERROR_INVALID_LIST_FORMAT, "old", "old", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        UserEntry entry{"old", "old", "old"};
        EXPECT_EQ(ParseUserReply(c.reply, &entry), c.expected);
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.number, c.number);
        EXPECT_EQ(entry.protocol, c.protocol);
    }
}

TEST(ReplyParsing, ACommandFailsOnlyWhenItsReplyBeginsWithTimeoutInAnyCase)
{
    const struct {
        const char* reply;
        bool timeout;
    } cases[] = {
        {"TIMEOUT", true},
        {"timeout", true},
        {"TimeOut while dialling", true},
        {"TIMEOUTS", true},
        {"TIMEOU", false},
        {" TIMEOUT", false},
        {"", false},
        {"OK", false},
        {"CONNECT TIMEOUT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(IsTimeoutReply(c.reply), c.timeout);
    }
}

}  // namespace

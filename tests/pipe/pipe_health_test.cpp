#include "pipe/pipe_health.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = PipeHealth::Clock;

TEST(PipeHealth, FiguresFollowTheExchanges)
{
    const Clock::time_point t0{};
    PipeHealth health;
    // exchange: ok, start (ms after t0), round trip (ms), opened the pipe, open after
    struct Exchange {
        bool ok;
        int startMs, tookMs;
        bool opened, openAfter;
        std::int64_t wall;
    };
    const Exchange exchanges[] = {
        {false, 0, 2, false, false, 100},        // no server yet
        {true, 1000, 5, true, true, 101},        // opened: connected since 101
        {true, 2000, 40, false, true, 102},      // the slowest of the minute
        {true, 3000, 1, false, true, 103},
        {false, 4000, 2000, false, false, 104},  // timed out: the pipe closed
        {true, 5000, 3, true, true, 105},        // opened again: one reconnection
    };
    for (const Exchange& e : exchanges)
        health.Exchanged(e.ok, t0 + std::chrono::milliseconds(e.startMs),
                         t0 + std::chrono::milliseconds(e.startMs + e.tookMs), e.opened, e.openAfter, e.wall);
    EXPECT_EQ(health.ConnectedSince(), 105);
    EXPECT_EQ(health.LastRoundTrip(), Clock::duration(3ms));
    EXPECT_EQ(health.SlowestRecently(t0 + 6s), Clock::duration(40ms)) << "a failed exchange is no reply";
    EXPECT_EQ(health.SlowestRecently(t0 + 62041ms), Clock::duration(3ms)) << "the 40 ms left the minute";
    EXPECT_EQ(health.FailedRequests(), 2u);
    EXPECT_EQ(health.Reconnections(), 1u);
    EXPECT_EQ(health.LastGoodReplyAge(t0 + 5503ms), Clock::duration(500ms));

    const std::string text = PipeHealthText(health, "\\PIPE\\TARVIK.CMD", "/run/pipe/TARVIK.CMD", t0 + 5503ms);
    EXPECT_NE(text.find("Socket: /run/pipe/TARVIK.CMD\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Letzte Antwortzeit: 3,00 ms\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Langsamste Antwort der letzten Minute: 40 ms\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Fehlgeschlagene Anfragen seit Start: 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Neue Verbindungen seit Start: 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Letzte gute Antwort: vor 500 ms"), std::string::npos) << text;
}

TEST(PipeHealth, BeforeAnyReplyNothingIsMadeUp)
{
    PipeHealth health;
    health.Exchanged(false, {}, {}, false, false, 1);
    const std::string text = PipeHealthText(health, "\\PIPE\\X", "", Clock::time_point{} + 1s);
    EXPECT_NE(text.find("Verbunden seit: nicht verbunden\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Letzte Antwortzeit: –\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Letzte gute Antwort: noch keine"), std::string::npos) << text;
    EXPECT_EQ(health.Reconnections(), 0u);
}

}  // namespace

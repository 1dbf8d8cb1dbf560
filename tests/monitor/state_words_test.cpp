#include "monitor/state_words.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

ConnectionRecord Row(RowIcon icon, std::string channel)
{
    ConnectionRecord row;
    row.stateIcon = icon;
    row.channelText = std::move(channel);
    return row;
}

TEST(StateWords, ARowSaysItsStateAndTheChannelItIsConnectedOn)
{
    const struct {
        ConnectionRecord row;
        const char* text;
    } cases[] = {
        {Row(kRowIconRed, "-"), "nicht verbunden"},
        {Row(kRowIconYellow, "-"), "wählt"},
        {Row(kRowIconGreen, "1"), "verbunden auf Kanal 1"},
        {Row(kRowIconGreen, "2"), "verbunden auf Kanal 2"},
        {Row(kRowIconGreen, "-"), "verbunden"},
        // The channel is the server's byte: code page 850, shown as such.
        {Row(kRowIconGreen, "\x81"), "verbunden auf Kanal ü"},
        // A channel released to another user keeps no number, and a red row never says one.
        {Row(kRowIconRed, "1"), "nicht verbunden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowStateText(c.row), c.text) << c.row.channelText;
}

TEST(StateWords, AChannelLampSaysWhomItServesAndNothingForALetterWithoutAPicture)
{
    const struct {
        char state;
        const char* user;
        std::optional<std::string> text;
    } cases[] = {
        {'R', "Zentrale", "frei"},
        {'Y', "Zentrale", "wählt Zentrale"},
        {'G', "Zentrale", "verbunden mit Zentrale"},
        {'G', "B\x81ro-K\x94ln", "verbunden mit Büro-Köln"},
        {'G', "", "verbunden"},
        {'Y', "", "wählt"},
        // A name is a text, never a format.
        {'G', "100%s", "verbunden mit 100%s"},
        {'X', "Zentrale", std::nullopt},
        {'\0', "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelLampText(c.state, c.user), c.text) << c.state << " " << c.user;
}

TEST(StateWords, ThePipeLampSaysSinceWhenTheServerIsSilentWithTheDateOnlyForAnotherDay)
{
    std::optional<ScopedEnv> zone(std::in_place, "TZ", "UTC");
    ::tzset();
    constexpr std::int64_t kNow = 1766089800;  // 2025-12-18 20:30:00 UTC
    const struct {
        bool answers;
        std::optional<std::int64_t> since;
        const char* text;
    } cases[] = {
        {true, std::nullopt, "Server erreichbar"},
        {true, kNow - 60, "Server erreichbar"},
        {false, std::nullopt, "Server nicht erreichbar"},
        {false, kNow - 75, "Server nicht erreichbar seit 20:28:45"},
        {false, kNow - 20 * 3600, "Server nicht erreichbar seit 00:30:00"},
        {false, kNow - 21 * 3600, "Server nicht erreichbar seit 17.12.2025 23:30:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PipeLampText(c.answers, c.since, kNow), c.text) << c.text;
    zone.reset();
    ::tzset();
}

}  // namespace

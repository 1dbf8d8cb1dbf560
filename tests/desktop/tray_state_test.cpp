#include "desktop/tray_state.h"

#include <gtest/gtest.h>

namespace {

ChannelStatus Sample(char state, std::string user = {}, std::int32_t channel = 1)
{
    ChannelStatus sample;
    sample.state = state;
    sample.userName = std::move(user);
    sample.channel = channel;
    return sample;
}

using L = ChannelLamp;

TEST(TrayState, FollowsThePipeAndEachChannelsState)
{
    struct Case {
        bool pipeOpen;
        char first;
        char second;
        TrayState expected;
    };
    const Case cases[] = {
        {true, 'R', 'R', {true, {L::idle, L::idle}}},
        {true, 'Y', 'G', {true, {L::dialling, L::connected}}},
        {true, 'G', 'Y', {true, {L::connected, L::dialling}}},
        {true, 'X', 0, {true, {L::idle, L::idle}}},          // letters without a lamp
        {false, 'G', 'G', {false, {L::idle, L::idle}}},      // a lost server says nothing of the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.first) + c.second + (c.pipeOpen ? " open" : " lost"));
        EXPECT_EQ(TrayStateOf(c.pipeOpen, {Sample(c.first), Sample(c.second)}), c.expected);
    }
}

TEST(TrayState, ToolTipListsTheConnectedUsersAndTheDaysCosts)
{
    ChannelStatus connected = Sample('G', "M\x81nchen", 1);  // code page 850 ü, the second channel
    connected.seconds = 3725;
    connected.bytesPerSecond = 1200;
    connected.costs = 7;
    EXPECT_EQ(TrayToolTip(true, {Sample('R'), connected}, {}), "München: Kanal 2, 1:02:05, 1200 B/s, 7 Einheiten");
    EXPECT_EQ(TrayToolTip(true, {Sample('R'), Sample('Y', "A")}, {100, 1, 40}),
              "Keine Verbindung\n1 Einheit heute, Vorhersage 40 von 100");
    EXPECT_EQ(TrayToolTip(false, {connected, connected}, {}), "Server nicht erreichbar");
}

}  // namespace

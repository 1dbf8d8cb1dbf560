#include "sim_protocol.h"
#include "simulation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A channel status reply read the way the monitor reads it.
struct ReadStatus {
    std::size_t tokenCount = 0;
    long channel = -1;
    std::string user;
    char state = 0;
    unsigned long txBytes = 0, txPackets = 0, rxBytes = 0, rxPackets = 0;
    long seconds = 0;
    unsigned long costs = 0;
    long capi = 0;
};

ReadStatus Read(const std::string& reply)
{
    const auto tokens = SplitTokens(reply);
    ReadStatus status;
    status.tokenCount = tokens.size();
    if (tokens.size() < 12)
        return status;
    auto decimal = [&](int i) { return std::strtoul(std::string(tokens[i]).c_str(), nullptr, 10); };
    status.channel = std::strtol(std::string(tokens[1]).c_str(), nullptr, 10);
    status.user = tokens[2];
    status.state = tokens[3][0];
    status.txBytes = decimal(4);
    status.txPackets = decimal(5);
    status.rxBytes = decimal(6);
    status.rxPackets = decimal(7);
    status.seconds = std::strtol(std::string(tokens[8]).c_str(), nullptr, 10);
    status.costs = decimal(9);
    status.capi = std::strtol(std::string(tokens[11]).c_str(), nullptr, 16);
    return status;
}

class SimulationTest : public ::testing::Test {
protected:
    static LifeSettings Life()
    {
        LifeSettings life;
        life.dialMillis = 1000;
        life.redialMillis = 2000;
        life.secondsPerCostUnit = 10;
        return life;
    }

    explicit SimulationTest(LifeSettings life = Life())
        : simulation({{"anna", "0301", "PPP", false}, {"bernd", "0302", "X.75", true}, {"carla", "0303", "HDLC", false}},
                     life, 7)
    {
    }

    void Step(SimMillis millis)
    {
        now += millis;
        simulation.AdvanceTo(now);
    }

    std::string Ask(const std::string& request) { return HandleRequest(simulation, request, cursor); }
    ReadStatus Status(int channel) { return Read(Ask("CHANNELSTATUS " + std::to_string(channel))); }

    Simulation simulation;
    UserCursor cursor;
    SimMillis now = 0;
};

TEST_F(SimulationTest, ConnectDialsThenCarriesTrafficWithinOneBChannel)
{
    EXPECT_EQ(Status(0).state, 'R');
    EXPECT_EQ(Ask("CONNECT anna"), "OK");
    Step(500);
    ReadStatus dialling = Status(0);
    EXPECT_EQ(dialling.state, 'Y');
    EXPECT_EQ(dialling.user, "anna");
    EXPECT_EQ(dialling.seconds, 0);

    Step(500);
    EXPECT_EQ(Status(0).state, 'G');
    ReadStatus previous = Status(0);
    for (int second = 1; second <= 25; ++second) {
        Step(1000);
        const ReadStatus sample = Status(0);
        ASSERT_EQ(sample.state, 'G');
        EXPECT_EQ(sample.seconds, second);
        EXPECT_GT(sample.rxBytes, previous.rxBytes);
        EXPECT_LE(sample.rxBytes - previous.rxBytes, kBChannelBytesPerSecond);
        EXPECT_LE(sample.txBytes - previous.txBytes, kBChannelBytesPerSecond);
        EXPECT_GT(sample.rxPackets, previous.rxPackets);
        EXPECT_GE(sample.costs, previous.costs);
        EXPECT_EQ(sample.capi, 0);
        previous = sample;
    }
    EXPECT_EQ(previous.costs, 3u);  // one unit on answer, one per ten seconds
    EXPECT_EQ(Status(1).state, 'R');
}

TEST_F(SimulationTest, DisconnectKeepsTheNameAndTheLastCountersWithNormalClearing)
{
    Ask("CONNECT anna");
    Step(4000);
    const ReadStatus up = Status(0);
    EXPECT_EQ(Ask("DISCONNECT anna"), "OK");
    Step(5000);
    const ReadStatus down = Status(0);
    EXPECT_EQ(down.state, 'R');
    EXPECT_EQ(down.user, "anna");
    EXPECT_EQ(down.capi, 0x3490);
    EXPECT_EQ(down.rxBytes, up.rxBytes);
    EXPECT_EQ(down.seconds, up.seconds);
    EXPECT_EQ(Ask("DISCONNECT anna"), "TIMEOUT NOTCONNECTED");
}

TEST_F(SimulationTest, AThirdConnectWhileBothChannelsAreBusyFailsWithACapiStatus)
{
    EXPECT_EQ(Ask("CONNECT anna"), "OK");
    EXPECT_EQ(Ask("CONNECT bernd"), "OK");
    EXPECT_EQ(Ask("CONNECT anna"), "OK");  // already on a channel: nothing to do
    EXPECT_EQ(Ask("CONNECT carla"), "TIMEOUT NOCHANNEL 0x34A2");
    EXPECT_EQ(Status(0).user, "anna");
    EXPECT_EQ(Status(1).user, "bernd");

    Ask("DISCONNECT anna");
    EXPECT_EQ(Ask("CONNECT carla"), "OK");
    EXPECT_EQ(Status(0).user, "carla");
    EXPECT_EQ(Status(0).state, 'Y');
}

TEST_F(SimulationTest, AnAutodialUserIsDialledAgainAfterTheLineHangsUpButNotAfterAHangUpByHand)
{
    Ask("CONNECT bernd");
    Step(3000);
    simulation.HangUpByLine(0, capi::kLayer1Error);
    ReadStatus dropped = Status(0);
    EXPECT_EQ(dropped.state, 'R');
    EXPECT_EQ(dropped.capi, 0x3301);
    Step(1999);
    EXPECT_EQ(Status(0).state, 'R');
    Step(1);
    EXPECT_EQ(Status(0).state, 'Y');
    EXPECT_EQ(Status(0).user, "bernd");
    EXPECT_EQ(Status(0).rxBytes, 0u);  // a new connection counts from zero
    Step(1000);
    EXPECT_EQ(Status(0).state, 'G');

    Ask("DISCONNECT bernd");
    Step(10000);
    EXPECT_EQ(Status(0).state, 'R');

    // Without autodial the line's hang-up is final.
    Ask("CONNECT anna");
    Step(2000);
    simulation.HangUpByLine(0, capi::kNormalClearing);
    Step(10000);
    EXPECT_EQ(Status(0).state, 'R');
    EXPECT_EQ(Status(0).user, "anna");
}

TEST_F(SimulationTest, AutodialIsKeptPerUserAndSwitchingItOffCancelsAPendingRedial)
{
    EXPECT_EQ(Ask("CHANGEUSER anna AUTODIAL ON"), "OK");
    EXPECT_EQ(Ask("CHANGEUSER bernd AUTODIAL OFF"), "OK");
    EXPECT_EQ(Ask("CHANGEUSER nobody AUTODIAL ON"), "TIMEOUT UNKNOWNUSER");
    Ask("FIRSTUSER");
    EXPECT_EQ(Ask("NEXTUSER"), "USER bernd 0302 X.75 OFF");

    Ask("CONNECT anna");
    Ask("CONNECT bernd");
    Step(2000);
    simulation.HangUpByLine(0, capi::kLayer1Error);
    simulation.HangUpByLine(1, capi::kLayer1Error);
    Step(5000);
    EXPECT_EQ(Status(0).user, "anna");
    EXPECT_NE(Status(0).state, 'R');
    EXPECT_EQ(Status(1).state, 'R');

    simulation.HangUpByLine(0, capi::kLayer1Error);
    Ask("CHANGEUSER anna AUTODIAL OFF");
    Step(5000);
    EXPECT_EQ(Status(0).state, 'R');
}

TEST_F(SimulationTest, ARedialWaitsWhileBothChannelsAreTaken)
{
    Ask("CONNECT bernd");
    Step(2000);
    simulation.HangUpByLine(0, capi::kNormalClearing);
    Ask("CONNECT anna");
    Ask("CONNECT carla");
    Step(3000);
    EXPECT_EQ(Status(0).user, "anna");
    EXPECT_EQ(Status(1).user, "carla");
    Ask("DISCONNECT carla");  // at 5 s; the redial tried at 4 s is due again at 6 s
    Step(999);
    EXPECT_EQ(Status(1).state, 'R');
    Step(1);
    EXPECT_EQ(Status(1).user, "bernd");
    EXPECT_EQ(Status(1).state, 'Y');
}

TEST(SimulationLife, TheLineDropsConnectionsAfterTheSetTimeAndBusyDialsEndAsBusy)
{
    LifeSettings life;
    life.dialMillis = 1000;
    life.redialMillis = 2000;
    life.lineHangupSeconds = 5;
    Simulation dropping({{"bernd", "0302", "X.75", true}}, life, 1);
    dropping.Connect("bernd");
    dropping.AdvanceTo(1000 + 4999);
    EXPECT_EQ(dropping.Channel(0).state, 'G');
    dropping.AdvanceTo(1000 + 5000);
    EXPECT_EQ(dropping.Channel(0).state, 'R');
    EXPECT_NE(dropping.Channel(0).capiStatus, 0);
    EXPECT_EQ(dropping.Channel(0).seconds, 5);
    dropping.AdvanceTo(6000 + 2000);
    EXPECT_EQ(dropping.Channel(0).state, 'Y');

    life.lineHangupSeconds = 0;
    life.busyPercent = 100;
    Simulation busy({{"anna", "0301", "PPP", false}}, life, 1);
    busy.Connect("anna");
    busy.AdvanceTo(1000);
    EXPECT_EQ(busy.Channel(0).state, 'R');
    EXPECT_EQ(busy.Channel(0).capiStatus, 0x3491);
    busy.AdvanceTo(60000);
    EXPECT_EQ(busy.Channel(0).state, 'R');
}

TEST_F(SimulationTest, UsersAreEnumeratedPerConnectionAndTheListEndsWithAShortReply)
{
    UserCursor other;
    EXPECT_EQ(HandleRequest(simulation, "NEXTUSER", other), "END");  // no list begun here
    EXPECT_EQ(Ask("FIRSTUSER"), "USER anna 0301 PPP OFF");
    EXPECT_EQ(HandleRequest(simulation, "FIRSTUSER", other), "USER anna 0301 PPP OFF");
    EXPECT_EQ(Ask("NEXTUSER"), "USER bernd 0302 X.75 ON");
    EXPECT_EQ(Ask("NEXTUSER"), "USER carla 0303 HDLC OFF");
    EXPECT_LT(SplitTokens(Ask("NEXTUSER")).size(), 3u);
    EXPECT_LT(SplitTokens(Ask("NEXTUSER")).size(), 3u);
    EXPECT_EQ(HandleRequest(simulation, "NEXTUSER", other), "USER bernd 0302 X.75 ON");
    EXPECT_EQ(Ask("FIRSTUSER"), "USER anna 0301 PPP OFF");  // starts over

    Simulation empty({}, LifeSettings{}, 1);
    UserCursor cursorOfEmpty;
    EXPECT_LT(SplitTokens(HandleRequest(empty, "FIRSTUSER", cursorOfEmpty)).size(), 3u);
}

TEST(SimReplies, ChannelStatusFitsTheReplyBufferAndReadsBackExactly)
{
    SimChannel channel;
    channel.state = 'G';
    channel.userName = std::string(kMaxUserNameLength, 'n');
    channel.rxBytes = channel.txBytes = channel.rxPackets = channel.txPackets = 4294967295u;
    channel.seconds = 2147483647;
    channel.costs = 4294967295u;
    channel.capiStatus = 0x34A2;
    const std::string reply = FormatChannelStatus(1, channel);
    EXPECT_LE(reply.size(), kMaxReplySize);
    EXPECT_EQ(reply.find_first_of("\r\n\t"), std::string::npos);
    const ReadStatus read = Read(reply);
    EXPECT_GE(read.tokenCount, 12u);
    EXPECT_EQ(read.channel, 1);
    EXPECT_EQ(read.user, channel.userName);
    EXPECT_EQ(read.state, 'G');
    EXPECT_EQ(read.txBytes, 4294967295u);
    EXPECT_EQ(read.rxPackets, 4294967295u);
    EXPECT_EQ(read.seconds, 2147483647);
    EXPECT_EQ(read.capi, 0x34A2);

    SimUserState user{{std::string(kMaxUserNameLength, 'u'), std::string(kMaxUserFieldLength, '1'),
                       std::string(kMaxUserFieldLength, 'p'), true}};
    const std::string userReply = FormatUser(user);
    EXPECT_LE(userReply.size(), kMaxReplySize);
    const auto tokens = SplitTokens(userReply);
    ASSERT_GE(tokens.size(), 4u);
    EXPECT_EQ(tokens[1], user.user.name);
    EXPECT_EQ(tokens[2], user.user.number);
    EXPECT_EQ(tokens[3], user.user.protocol);
}

TEST_F(SimulationTest, MalformedRequestsAreRefusedWithAReason)
{
    struct Case {
        const char* request;
        const char* reply;
    };
    const Case cases[] = {
        {"", "TIMEOUT EMPTYREQUEST"},
        {"   ", "TIMEOUT EMPTYREQUEST"},
        {"CHANNELSTATUS 2", "TIMEOUT BADCHANNEL"},
        {"CHANNELSTATUS -1", "TIMEOUT BADCHANNEL"},
        {"CHANNELSTATUS", "TIMEOUT BADCHANNEL"},
        {"CHANNELSTATUS 0 1", "TIMEOUT BADCHANNEL"},
        {"CONNECT", "TIMEOUT BADREQUEST"},
        {"CONNECT nobody", "TIMEOUT UNKNOWNUSER"},
        {"DISCONNECT nobody", "TIMEOUT UNKNOWNUSER"},
        {"CONNECT Anna", "TIMEOUT UNKNOWNUSER"},  // names are exact bytes
        {"CHANGEUSER anna AUTODIAL", "TIMEOUT BADREQUEST"},
        {"CHANGEUSER anna AUTODIAL MAYBE", "TIMEOUT BADREQUEST"},
        {"CHANGEUSER anna NUMBER 1", "TIMEOUT BADREQUEST"},
        {"HELLO", "TIMEOUT UNKNOWNCOMMAND"},
        {"channelstatus 0", nullptr},  // command words in any case are understood
        {"  CONNECT  anna", "OK"},     // runs of spaces separate, as in replies
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const std::string reply = Ask(c.request);
        if (c.reply)
            EXPECT_EQ(reply, c.reply);
        else
            EXPECT_GE(SplitTokens(reply).size(), 12u);
    }
}

}  // namespace

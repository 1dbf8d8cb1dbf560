#include "pipe/monitor_protocol.h"
#include "config/program_state.h"
#include "support/monitor_state.h"
#include "support/scripted_pipe_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Server = ScriptedPipeServer;
using Requests = std::vector<std::string>;

class MonitorProtocolTest : public ::testing::Test {
protected:
    MonitorProtocolTest()
    {
        SetPipeName(state.settings, kTestPipeName);
        state.clock = [this] { return now; };
        state.pipeReplyTimeout = 100ms;
    }

    TempPipeRoot pipeRoot;
    ProgramState state;
    CommandPipe pipe{state.settings.pipeName, &state.pipeReplyTimeout};
    std::int32_t now = 5000;
};

TEST_F(MonitorProtocolTest, ChannelSamplesAreStampedByTheClockAndRatedAgainstThePreviousOne)
{
    Server server;
    server.Push({Server::Text("S 0 anna G 1000 10 2000 20 60 3 X 0"),
                 Server::Text("S 1 anna G 1600 16 3000 30 62 4 X 3490")});
    ChannelStatus sample;
    ASSERT_EQ(QueryChannelStatus(pipe, state.clock, 0, &sample), 0u);
    EXPECT_EQ(sample.sampleTime, 5000);
    now += 2;
    ASSERT_EQ(QueryChannelStatus(pipe, state.clock, 1, &sample), 0u);
    EXPECT_EQ(sample.sampleTime, 5002);
    EXPECT_EQ(sample.bytesPerSecond, 800u);
    EXPECT_EQ(sample.capiStatus, 0x3490);
    EXPECT_EQ(server.Requests(), (Requests{"CHANNELSTATUS 0", "CHANNELSTATUS 1"}));
}

TEST_F(MonitorProtocolTest, AFailedChannelQueryLeavesTheSampleAsItWas)
{
    Server server;
    server.Push({Server::Text("S 0 anna G 0 0 0 0 0 0 X"), Server::HangUp()});
    ChannelStatus sample;
    sample.state = 'R';
    sample.userName = "anna";
    sample.sampleTime = 4000;
    const ChannelStatus before = sample;
    EXPECT_EQ(QueryChannelStatus(pipe, state.clock, 0, &sample), os2::ERROR_INVALID_LIST_FORMAT);
    EXPECT_EQ(sample, before);
    EXPECT_EQ(QueryChannelStatus(pipe, state.clock, 0, &sample), os2::ERROR_BROKEN_PIPE);
    EXPECT_EQ(sample, before);
    EXPECT_FALSE(pipe.IsOpen());
    server.Stop();
    EXPECT_EQ(QueryChannelStatus(pipe, state.clock, 0, &sample), os2::ERROR_BAD_PIPE);
    EXPECT_EQ(sample, before);
}

TEST_F(MonitorProtocolTest, AMissingRecordIsRefusedBeforeAnythingIsSent)
{
    Server server;
    EXPECT_EQ(QueryChannelStatus(pipe, state.clock, 0, nullptr), os2::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(QueryUser(pipe, true, nullptr), os2::ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(pipe.IsOpen());
}

TEST_F(MonitorProtocolTest, TheUserListIsReadUntilAShortReplyAndNamesGoBackAsTheyCame)
{
    Server server;
    server.Push({Server::Text("USER M\x81ller 0301234 X.75"), Server::Text("USER bert 555 HDLC"), Server::Text("")});
    std::vector<UserEntry> users;
    UserEntry entry;
    for (bool first = true; QueryUser(pipe, first, &entry) == 0; first = false)
        users.push_back(entry);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].name, "M\x81ller");
    EXPECT_EQ(users[1].protocol, "HDLC");

    EXPECT_EQ(ConnectUser(pipe, users[0].name, true), 0u);
    EXPECT_EQ(server.Requests(), (Requests{"FIRSTUSER", "NEXTUSER", "NEXTUSER", "CONNECT M\x81ller"}));
}

TEST_F(MonitorProtocolTest, CommandsSendTheirRequestAndFailOnlyOnATimeoutReply)
{
    Server server;
    const struct {
        os2::Result (*command)(CommandPipe&, const std::string&, bool);
        const char* name;
        bool flag;
        const char* reply;
        const char* request;
        os2::Result expected;
    } cases[] = {
        {ConnectUser, "anna", true, "OK", "CONNECT anna", 0},
        {ConnectUser, "anna", false, "", "DISCONNECT anna", 0},
        {ConnectUser, "anna", true, "timeout", "CONNECT anna", os2::ERROR_TIMEOUT},
        {SetUserAutodial, "bert", true, "TIMEOUT no answer", "CHANGEUSER bert AUTODIAL ON", os2::ERROR_TIMEOUT},
        {SetUserAutodial, "bert", false, "DONE", "CHANGEUSER bert AUTODIAL OFF", 0},
    };
    Requests expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        server.Push(Server::Text(c.reply));
        EXPECT_EQ(c.command(pipe, c.name, c.flag), c.expected);
        expected.push_back(c.request);
    }
    EXPECT_EQ(server.Requests(), expected);
    EXPECT_TRUE(pipe.IsOpen());  // a TIMEOUT reply is an answer: the pipe stays open
}

TEST_F(MonitorProtocolTest, ANameThatWouldChangeOrOverflowTheRequestIsRefusedUnsent)
{
    Server server;
    const std::string fits63Dis(52, 'd');       // "DISCONNECT " + 52
    const std::string fits63Dial(55, 'c');      // "CONNECT " + 55
    const std::string fits63AutoOff(39, 'a');   // "CHANGEUSER " + 39 + " AUTODIAL OFF"
    const std::string fits63AutoOn(40, 'a');    // "CHANGEUSER " + 40 + " AUTODIAL ON"
    const struct {
        os2::Result (*command)(CommandPipe&, const std::string&, bool);
        std::string name;
        bool flag;
        os2::Result expected;
    } cases[] = {
        {ConnectUser, fits63Dis, false, 0},
        {ConnectUser, fits63Dis + "d", false, os2::ERROR_BUFFER_OVERFLOW},
        {ConnectUser, fits63Dial, true, 0},
        {ConnectUser, fits63Dial + "c", true, os2::ERROR_BUFFER_OVERFLOW},
        {SetUserAutodial, fits63AutoOff, false, 0},
        {SetUserAutodial, fits63AutoOff + "a", false, os2::ERROR_BUFFER_OVERFLOW},
        {SetUserAutodial, fits63AutoOn, true, 0},
        {SetUserAutodial, fits63AutoOn + "a", true, os2::ERROR_BUFFER_OVERFLOW},
        {SetUserAutodial, "anna AUTODIAL ON", false, os2::ERROR_INVALID_PARAMETER},
        {ConnectUser, std::string("anna\0bert", 9), true, os2::ERROR_INVALID_PARAMETER},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.command(pipe, c.name, c.flag), c.expected);
        if (c.expected == 0)
            ++sent;
        const Requests requests = server.Requests();
        ASSERT_EQ(requests.size(), sent);
        if (c.expected == 0) {
            EXPECT_EQ(requests.back().size(), 63u);
        }
    }
}

}  // namespace

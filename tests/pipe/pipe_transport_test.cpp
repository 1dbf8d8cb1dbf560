#include "pipe/pipe_transport.h"
#include "support/scripted_pipe_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Server = ScriptedPipeServer;

constexpr auto kShortTimeout = 100ms;

class PipeTransportTest : public ::testing::Test {
protected:
    os2::Result Transact(const std::string& pipeName, std::string_view request)
    {
        return PipeTransact(pipeName, &handle, request, reply, kShortTimeout);
    }

    TempPipeRoot pipeRoot;
    PipeHandle handle = 0;
    std::string reply = "untouched";
};

TEST_F(PipeTransportTest, TheFirstCommandOpensThePipeAndLaterOnesReuseIt)
{
    Server server;
    server.Push({Server::Text("ONE"), Server::Text("TWO"), Server::Text("THREE")});
    ASSERT_EQ(Transact(server.pipeName(), "A"), 0u);
    const PipeHandle opened = handle;
    EXPECT_NE(opened, 0u);
    EXPECT_EQ(reply, "ONE");
    ASSERT_EQ(Transact(server.pipeName(), "B"), 0u);
    EXPECT_EQ(reply, "TWO");
    ASSERT_EQ(Transact(server.pipeName(), "C"), 0u);
    EXPECT_EQ(reply, "THREE");
    EXPECT_EQ(handle, opened);
    EXPECT_EQ(server.Connections(), 1u);
}

TEST_F(PipeTransportTest, RequestsGoOutAsExactlyTheirBytesAndRepliesEndAtTheirFirstZero)
{
    Server server;
    const struct {
        std::string request;
        std::string sent;
        std::string expected;
    } cases[] = {
        {"CHANNELSTATUS 0", "X", "X"},
        {"CONNECT M\x81ller ", "", ""},
        {"NEXTUSER", std::string("AB\0CD", 5), "AB"},
        {"FIRSTUSER", std::string(1, '\0'), ""},
        {"CHANGEUSER A AUTODIAL ON", std::string(256, 'r'), std::string(256, 'r')},
    };
    std::vector<std::string> expectedRequests;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        server.Push(Server::Text(c.sent));
        EXPECT_EQ(Transact(server.pipeName(), c.request), 0u);
        EXPECT_EQ(reply, c.expected);
        expectedRequests.push_back(c.request);
    }
    EXPECT_EQ(server.Requests(), expectedRequests);
}

TEST_F(PipeTransportTest, AFailedExchangeClosesTheHandleAndTheNextOneReopens)
{
    const struct {
        const char* what;
        Server::Reply failing;
        os2::Result expected;
    } cases[] = {
        {"hang-up", Server::HangUp(), os2::ERROR_BROKEN_PIPE},
        {"oversize", Server::Text(std::string(257, 'x')), os2::ERROR_MORE_DATA},
        {"silence", Server::Silence(), os2::ERROR_TIMEOUT},
        {"late", Server::Delayed("LATE", 4 * kShortTimeout), os2::ERROR_TIMEOUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Server server;
        ASSERT_EQ(Transact(server.pipeName(), "FIRST"), 0u);
        const PipeHandle before = handle;
        reply = "untouched";
        server.Push(c.failing);
        EXPECT_EQ(Transact(server.pipeName(), "SECOND"), c.expected);
        EXPECT_EQ(handle, 0u);
        EXPECT_EQ(reply, "untouched");

        server.Push(Server::Text("FRESH"));
        ASSERT_EQ(Transact(server.pipeName(), "THIRD"), 0u);
        EXPECT_EQ(reply, "FRESH");  // not a late answer to the failed request
        EXPECT_NE(handle, 0u);
        EXPECT_NE(handle, before);  // the monitor reloads its list on a new handle value
        EXPECT_EQ(server.Connections(), 2u);
        EXPECT_EQ(PipeClose(handle), 0u);
        handle = 0;
    }
}

TEST_F(PipeTransportTest, ANewNameTakesEffectOnlyAfterTheHandleIsClosed)
{
    Server oldServer("\\PIPE\\OLD");
    Server newServer("\\PIPE\\NEW");
    ASSERT_EQ(Transact("\\PIPE\\OLD", "A"), 0u);
    ASSERT_EQ(Transact("\\PIPE\\NEW", "B"), 0u);
    EXPECT_EQ(oldServer.Requests(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(newServer.Requests().empty());

    oldServer.Push(Server::HangUp());
    EXPECT_EQ(Transact("\\PIPE\\NEW", "C"), os2::ERROR_BROKEN_PIPE);
    ASSERT_EQ(Transact("\\PIPE\\NEW", "D"), 0u);
    EXPECT_EQ(newServer.Requests(), (std::vector<std::string>{"D"}));
}

TEST_F(PipeTransportTest, WithoutAServerEveryCommandFailsWith230UntilOneListens)
{
    EXPECT_EQ(Transact("\\PIPE\\TARVIK.CMD", "A"), os2::ERROR_BAD_PIPE);
    EXPECT_EQ(Transact("not a pipe name", "A"), os2::ERROR_BAD_PIPE);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(reply, "untouched");

    Server server;
    ASSERT_EQ(Transact("\\pipe\\tarvik.cmd", "B"), 0u);
    EXPECT_EQ(reply, "OK");
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"B"});
}

TEST_F(PipeTransportTest, AServerGoneMidSessionBreaksThePipeThenItCannotBeOpened)
{
    Server server;
    ASSERT_EQ(Transact(server.pipeName(), "A"), 0u);
    server.Stop();
    EXPECT_EQ(Transact(server.pipeName(), "B"), os2::ERROR_BROKEN_PIPE);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(Transact(server.pipeName(), "C"), os2::ERROR_BAD_PIPE);
    EXPECT_EQ(reply, "OK");
}

TEST_F(PipeTransportTest, CloseLeavesHandleZeroAloneAndPassesOnTheSystemResult)
{
    Server server;
    EXPECT_EQ(PipeClose(0), 0u);
    const PipeHandle open = PipeOpen(server.pipeName());
    ASSERT_NE(open, 0u);
    EXPECT_EQ(PipeOpen("\\PIPE\\ABSENT"), 0u);
    EXPECT_EQ(PipeClose(open), 0u);
    EXPECT_EQ(PipeClose(open), os2::ERROR_INVALID_HANDLE);
}

}  // namespace

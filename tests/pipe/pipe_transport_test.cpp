#include "pipe/pipe_transport.h"
#include "platform/os/named_pipe.h"
#include "support/scripted_pipe_server.h"
#include "support/temp_dir.h"
#include "support/test_pipe_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Server = ScriptedPipeServer;

constexpr auto kShortTimeout = 100ms;

class PipeTransportTest : public ::testing::Test {
protected:
    // The name counts only when the pipe is opened, as the settings' name does.
    os2::Result Transact(const std::string& pipeName, std::string_view request)
    {
        std::snprintf(name, sizeof name, "%s", pipeName.c_str());
        return PipeTransact(pipe, request, reply);
    }

    TempPipeRoot pipeRoot;
    char name[260] = "";
    std::chrono::milliseconds timeout = kShortTimeout;
    CommandPipe pipe{name, &timeout};
    std::string reply = "untouched";
};

TEST_F(PipeTransportTest, TheFirstCommandOpensThePipeAndLaterOnesReuseIt)
{
    Server server;
    server.Push({Server::Text("ONE"), Server::Text("TWO"), Server::Text("THREE")});
    ASSERT_EQ(Transact(server.pipeName(), "A"), 0u);
    const PipeHandle opened = pipe.Handle();
    EXPECT_NE(opened, 0u);
    EXPECT_EQ(reply, "ONE");
    ASSERT_EQ(Transact(server.pipeName(), "B"), 0u);
    EXPECT_EQ(reply, "TWO");
    ASSERT_EQ(Transact(server.pipeName(), "C"), 0u);
    EXPECT_EQ(reply, "THREE");
    EXPECT_EQ(pipe.Handle(), opened);
    EXPECT_EQ(pipe.OpenCount(), 1u);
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
        const std::uint64_t before = pipe.Opening();
        reply = "untouched";
        server.Push(c.failing);
        EXPECT_EQ(Transact(server.pipeName(), "SECOND"), c.expected);
        EXPECT_FALSE(pipe.IsOpen());
        EXPECT_EQ(reply, "untouched");

        server.Push(Server::Text("FRESH"));
        ASSERT_EQ(Transact(server.pipeName(), "THIRD"), 0u);
        EXPECT_EQ(reply, "FRESH");  // not a late answer to the failed request
        EXPECT_TRUE(pipe.IsOpen());
        EXPECT_NE(pipe.Opening(), before);  // the monitor reloads its list on a new opening
        EXPECT_EQ(server.Connections(), 2u);
        pipe.Close();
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
    EXPECT_EQ(Transact(kTestPipeName, "A"), os2::ERROR_BAD_PIPE);
    EXPECT_EQ(Transact("not a pipe name", "A"), os2::ERROR_BAD_PIPE);
    EXPECT_FALSE(pipe.IsOpen());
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
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_EQ(Transact(server.pipeName(), "C"), os2::ERROR_BAD_PIPE);
    EXPECT_EQ(reply, "OK");
}

TEST_F(PipeTransportTest, ThePipeKeepsItsHandleUntilClosedAndAStaleHandleClosesNothing)
{
    Server server;
    std::snprintf(name, sizeof name, "%s", "\\PIPE\\ABSENT");
    EXPECT_EQ(pipe.Open(), 0u);
    EXPECT_EQ(pipe.OpenCount(), 0u);
    pipe.Close();  // closed already: nothing to do

    std::snprintf(name, sizeof name, "%s", server.pipeName().c_str());
    const PipeHandle first = pipe.Open();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(pipe.Open(), first);
    EXPECT_EQ(pipe.Opening(), 1u);
    pipe.Close();
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_EQ(pipe.Opening(), 0u);
    EXPECT_EQ(PipeDescriptor(first), -1) << "the handle itself is closed";

    const PipeHandle second = pipe.Open();
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    pipe.CloseIfStill(first);
    EXPECT_EQ(pipe.Handle(), second) << "an exchange that failed late leaves the new pipe open";
    pipe.CloseIfStill(second);
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_EQ(pipe.OpenCount(), 2u);
}

}  // namespace

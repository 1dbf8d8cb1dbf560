#include "platform/os/pipe_names.h"
#include "support/program_runner.h"
#include "support/raw_pipe_client.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// Asks until the reply starts with the wanted text or a few seconds have passed.
std::string AskUntil(RawPipeClient& client, const std::string& request, const std::string& prefix)
{
    std::string reply;
    for (int attempt = 0; attempt < 100; ++attempt) {
        reply = client.Transact(request).value_or("(no reply)");
        if (reply.rfind(prefix, 0) == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return reply;
}

TEST(TarviksimProgram, ServesTheDemoUsersLogsEachRequestAndRemovesItsSocketOnSigterm)
{
    TempPipeRoot root;
    TempDir dir;
    SimProcess sim({"--dial-time", "200", "--log", dir.file("log")});
    ASSERT_TRUE(sim.Listening());
    EXPECT_EQ(sim.SocketPath(), root.root() + "/TARVIK.CMD");

    RawPipeClient client(sim.SocketPath());
    EXPECT_EQ(client.Transact("FIRSTUSER"), "USER Zentrale 0301234567 X.75 OFF");
    EXPECT_EQ(client.Transact("NEXTUSER"), "USER B\x81ro-K\x94ln 02214711 PPP ON");
    EXPECT_EQ(client.Transact("CONNECT B\x81ro-K\x94ln"), "OK");
    EXPECT_EQ(AskUntil(client, "CHANNELSTATUS 0", "STATUS 0 B\x81ro-K\x94ln G"),
              "STATUS 0 B\x81ro-K\x94ln G 0 0 0 0 0 1 CAPI 0x0000");
    EXPECT_EQ(client.Transact("DISCONNECT B\x81ro-K\x94ln"), "OK");
    EXPECT_EQ(client.Transact("CHANNELSTATUS 0").value_or("").substr(0, 21), "STATUS 0 B\x81ro-K\x94ln R ");

    const ProgramResult stopped = sim.Stop(SIGTERM);
    EXPECT_EQ(stopped.exitCode, 0) << stopped.err;
    EXPECT_FALSE(Exists(sim.SocketPath()));
    const std::string log = ReadFile(dir.file("log"));
    EXPECT_EQ(log.rfind("FIRSTUSER\nNEXTUSER\nCONNECT B\\x81ro-K\\x94ln\nCHANNELSTATUS 0\n", 0), 0u) << log;
    EXPECT_NE(log.find("\nDISCONNECT B\\x81ro-K\\x94ln\nCHANNELSTATUS 0\n"), std::string::npos);
}

TEST(TarviksimProgram, InterruptAndHangUpSignalsEndItCleanlyToo)
{
    for (int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempPipeRoot root;
        SimProcess sim;
        ASSERT_TRUE(sim.Listening());
        EXPECT_EQ(sim.Stop(signal).exitCode, 0);
        EXPECT_FALSE(Exists(sim.SocketPath()));
    }
}

TEST(TarviksimProgram, AUsersFileWithoutEndIsRefusedAsTooLarge)
{
    TempPipeRoot root;
    const ProgramResult result = RunProgram(TARVIKSIM_PATH, {"--users", "/dev/zero"}, 10000);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tarviksim: /dev/zero: too large\n");
    EXPECT_FALSE(Exists(root.root() + "/TARVIK.CMD"));
}

TEST(TarviksimProgram, ABadUsersFileIsReportedWithItsLineAndNothingListens)
{
    TempPipeRoot root;
    TempDir dir;
    std::ofstream(dir.file("users")) << "# test users\nanna 0301 PPP on\nbernd 0302\n";
    const ProgramResult result = RunProgram(TARVIKSIM_PATH, {"--users", dir.file("users")});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(dir.file("users") + ":3:"), std::string::npos) << result.err;
    EXPECT_FALSE(Exists(root.root() + "/TARVIK.CMD"));

    std::ofstream(dir.file("users")) << "anna 0301 PPP on\nB\xC3\xA4r 0302 X.75\n";
    SimProcess sim({"--users", dir.file("users")}, "\\PIPE\\OWN");
    ASSERT_TRUE(sim.Listening());
    RawPipeClient client(sim.SocketPath());
    EXPECT_EQ(client.Transact("FIRSTUSER"), "USER anna 0301 PPP ON");
    EXPECT_EQ(client.Transact("NEXTUSER"), "USER B\x84r 0302 X.75 OFF");
    EXPECT_EQ(client.Transact("NEXTUSER"), "END");
}

TEST(TarviksimProgram, ASecondServerOnTheSameNameIsRefusedButAStaleSocketIsTakenOver)
{
    TempPipeRoot root;
    SimProcess first;
    ASSERT_TRUE(first.Listening());
    const ProgramResult second = RunProgram(TARVIKSIM_PATH, {"--pipe", "\\pipe\\Tarvik.Cmd"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("already listens"), std::string::npos) << second.err;
    RawPipeClient client(first.SocketPath());
    EXPECT_EQ(client.Transact("FIRSTUSER").value_or("").substr(0, 4), "USER");

    // SIGKILL leaves the socket file behind, as a crash would.
    EXPECT_EQ(first.Stop(SIGKILL).termSignal, SIGKILL);
    ASSERT_TRUE(Exists(first.SocketPath()));
    SimProcess successor;
    EXPECT_TRUE(successor.Listening());
}

TEST(TarviksimProgram, ServesSeveralClientsAtOnceEachWithItsOwnPlaceInTheUserList)
{
    TempPipeRoot root;
    // Each CONNECT is answered only after a pause; the others must not wait for it.
    SimProcess sim({"--fault", "delay:1500/CONNECT"});
    ASSERT_TRUE(sim.Listening());
    RawPipeClient slow(sim.SocketPath());
    RawPipeClient a(sim.SocketPath());
    RawPipeClient b(sim.SocketPath());
    EXPECT_EQ(a.Transact("FIRSTUSER").value_or("").substr(0, 13), "USER Zentrale");
    EXPECT_EQ(b.Transact("FIRSTUSER").value_or("").substr(0, 13), "USER Zentrale");
    EXPECT_EQ(a.Transact("NEXTUSER").value_or("").substr(0, 6), "USER B");

    ASSERT_TRUE(slow.Send("CONNECT Mailbox"));
    EXPECT_EQ(a.Transact("CHANNELSTATUS 1").value_or("").substr(0, 9), "STATUS 1 ");
    EXPECT_EQ(b.Transact("NEXTUSER").value_or("").substr(0, 6), "USER B");
    EXPECT_FALSE(slow.Receive(0));  // still held back
    EXPECT_EQ(slow.Receive(), "OK");
}

TEST(TarviksimProgram, FaultsShapeTheRepliesOfTheRequestsTheyName)
{
    TempPipeRoot root;
    SimProcess sim({"--fault", "oversize/CHANNELSTATUS@1", "--fault", "timeout/CONNECT",
                    "--fault", "short/FIRSTUSER", "--fault", "close/NEXTUSER@2"});
    ASSERT_TRUE(sim.Listening());
    RawPipeClient client(sim.SocketPath());
    EXPECT_EQ(client.Transact("CHANNELSTATUS 0").value_or("").size(), 300u);
    EXPECT_EQ(client.Transact("CHANNELSTATUS 0").value_or("").substr(0, 9), "STATUS 0 ");
    EXPECT_EQ(client.Transact("CONNECT Zentrale"), "TIMEOUT");
    EXPECT_EQ(client.Transact("FIRSTUSER"), "USER Zentrale");
    EXPECT_EQ(client.Transact("NEXTUSER").value_or("").substr(0, 6), "USER B");
    EXPECT_FALSE(client.Transact("NEXTUSER"));
    EXPECT_TRUE(client.HungUp());
    RawPipeClient again(sim.SocketPath());
    EXPECT_EQ(again.Transact("NEXTUSER"), "END");  // a new connection has no place in the list
}

TEST(TarviksimProgram, TheServerCanVanishOrCrashOnARequest)
{
    struct Case {
        const char* fault;
        bool socketLeft;  // a crash leaves a socket file that refuses connections
    };
    for (const Case& c : {Case{"vanish/CONNECT", false}, Case{"crash@2", true}}) {
        SCOPED_TRACE(c.fault);
        TempPipeRoot root;
        SimProcess sim({"--fault", c.fault});
        ASSERT_TRUE(sim.Listening());
        RawPipeClient client(sim.SocketPath());
        EXPECT_TRUE(client.Transact("CHANNELSTATUS 0"));
        EXPECT_FALSE(client.Transact("CONNECT Zentrale"));
        EXPECT_EQ(sim.Stop(0).exitCode, 0);
        EXPECT_EQ(Exists(sim.SocketPath()), c.socketLeft);
        EXPECT_FALSE(SocketAccepts(sim.SocketPath()));
    }
}

// The names are the server's words: each comes back as it went out, and a request finds its user.
TEST(TarviksimProgram, TheHostileFaultServesUsersWhoseNamesTryToBreakAClient)
{
    TempPipeRoot root;
    SimProcess sim({"--fault", "hostile", "--dial-time", "0"});
    ASSERT_TRUE(sim.Listening());
    RawPipeClient client(sim.SocketPath());
    std::vector<std::string> names;
    for (std::string reply = client.Transact("FIRSTUSER").value_or(""); reply.rfind("USER ", 0) == 0;
         reply = client.Transact("NEXTUSER").value_or(""))
        names.push_back(reply.substr(5, reply.find(' ', 5) - 5));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "<h1>GROSS</h1>", "<b>Zentrale<!--", "<img\xFFsrc=/dev/zero>", "=HYPERLINK(\"http://x\",\"y\")",
                         "+cmd|'\xFF/C\xFF" "calc'!A0", "-2+3", "@SUM(1)", "M\x81ller&S\x94hne",
                         "\x8E\x99\x9A\x84\x94\x81\xE1\x90\x82\x8A\x88\x89\x85\xA0\x83\x86\x91\x92\x87\x80"
                         "\xA4\xA5\x9B\x9D\xA1\x8D\x8C\x8B\xA2\x95\x93\xE4\xA3\x97\x96\x98\x8F\xD5\x9F",
                         "\x9F\xD5\x8F\x98\x96\x97\xA3\xE4\x93\x95\xA2\x8B\x8C\x8D\xA1\x9D\x9B\xA5\xA4\x80"
                         "\x87\x92\x91\x86\x83\xA0\x85\x89\x88\x8A\x82\x90\xE1\x81\x94\x84\x9A\x99\x8E",
                         "Zen~trale"}));
    for (const std::string& name : names)
        EXPECT_LE(name.size(), 39u) << name;
    EXPECT_EQ(client.Transact("CONNECT =HYPERLINK(\"http://x\",\"y\")"), "OK");
    EXPECT_EQ(AskUntil(client, "CHANNELSTATUS 0", "STATUS 0 =HYPERLINK(\"http://x\",\"y\") G").substr(0, 37),
              "STATUS 0 =HYPERLINK(\"http://x\",\"y\") G");

    const ProgramResult withFile = RunProgram(TARVIKSIM_PATH, {"--fault", "hostile", "--users", "users"});
    EXPECT_EQ(withFile.exitCode, 2);
    EXPECT_NE(withFile.err.find("--users cannot go with it"), std::string::npos) << withFile.err;
}

TEST(TarviksimProgram, HelpListsEveryOptionAndAWrongOptionIsAUsageError)
{
    const ProgramResult help = RunProgram(TARVIKSIM_PATH, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--pipe", "--users", "--log", "--fault", "--dial-time", "--redial-time",
                               "--line-hangup", "--busy", "--seed", "delay", "timeout", "short",
                               "oversize", "garbage", "close", "vanish", "crash", "hostile"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--bogus"}, {"--fault", "slow"}, {"--busy", "101"}, {"--pipe"}}) {
        const ProgramResult result = RunProgram(TARVIKSIM_PATH, wrong);
        EXPECT_EQ(result.exitCode, 2) << wrong[0];
        EXPECT_NE(result.err.find("tarviksim:"), std::string::npos);
    }
}

}  // namespace

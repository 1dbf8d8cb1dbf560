// tarvikrelay as it is run: the server's machine and the watching one as two places on this
// machine. The server and the remote relay on one side, the local relay serving the test's pipe
// root on the other, and between them the stream socket, where ssh's forwarded socket would be.
#include "support/program_runner.h"
#include "support/raw_pipe_client.h"
#include "support/scripted_pipe_server.h"
#include "support/strangers_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kBueroKoeln = "B\xC3\xBCro-K\xC3\xB6ln";

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class RelayedPipe : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(dir_.file("remote")); }

    // Both relays up: the remote one listening on the stream socket, the local one on the pipe.
    void StartRelays()
    {
        ASSERT_TRUE(remote_.Start(TARVIKRELAY_PATH, {"--pipe", serverSocket_, "remote", stream_}));
        ASSERT_TRUE(WaitFor([&] { return SocketAccepts(stream_, SOCK_STREAM) || !remote_.Running(); }));
        ASSERT_TRUE(remote_.Running()) << remote_.Stop(0).err;
        ASSERT_TRUE(local_.Start(TARVIKRELAY_PATH, {"local", stream_}));
        ASSERT_TRUE(local_.WaitForSocket(localSocket_)) << local_.Stop(0).err;
    }

    static ProgramResult Ctl(const std::vector<std::string>& arguments) { return RunProgram(TARVIKCTL_PATH, arguments); }

    TempPipeRoot localRoot_;  // the watching machine's: tarvikctl's default pipe is there
    TempDir dir_;
    const std::string serverSocket_ = dir_.file("remote/TARVIK.CMD");
    const std::string stream_ = dir_.file("relay/TARVIK.STREAM");
    const std::string localSocket_ = localRoot_.root() + "/TARVIK.CMD";
    BackgroundProgram remote_;
    BackgroundProgram local_;
};

TEST_F(RelayedPipe, TarvikctlWorksThroughItAsOnTheServersOwnPipe)
{
    const std::string log = dir_.file("requests");
    SimProcess sim({"--dial-time", "200", "--log", log}, serverSocket_);
    ASSERT_TRUE(sim.Listening());
    StartRelays();

    const ProgramResult connect = Ctl({"connect", kBueroKoeln});
    EXPECT_EQ(connect.exitCode, 0) << connect.err;
    EXPECT_NE(ReadFile(log).find("CONNECT B\\x81ro-K\\x94ln\n"), std::string::npos) << ReadFile(log);
    EXPECT_TRUE(WaitFor([] { return Ctl({"status", "0"}).out.find("G connected  " + kBueroKoeln) != std::string::npos; }));
    const ProgramResult users = Ctl({"users"});
    EXPECT_EQ(users.exitCode, 0) << users.err;
    EXPECT_NE(users.out.find("Filiale-Nord"), std::string::npos) << users.out;

    // Only this user's processes may use either end.
    EXPECT_EQ(ModeOf(stream_), 0600u);
    EXPECT_EQ(ModeOf(dir_.file("relay")), 0700u);
    EXPECT_EQ(ModeOf(localSocket_), 0600u);
}

// A stream has no message boundaries and no empty messages: the frames keep both, so every reply
// reaches the client as the server sent it, and the client's 256-byte buffer tells a long one as
// it would on the server's own pipe.
TEST_F(RelayedPipe, EveryMessageArrivesAsItWasSentOneConnectionForEachClient)
{
    ScriptedPipeServer server(serverSocket_);
    StartRelays();
    RawPipeClient client(localSocket_);
    ASSERT_TRUE(client.Connected());

    std::string binary(256, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(255 - i);
    const struct {
        std::string request;
        std::string reply;
    } exchanges[] = {
        {"CHANNELSTATUS 0", "STATUS 0 - R 0 0 0 0 0 0 CAPI 0x0000"},
        {"CONNECT B\x81ro-K\x94ln", ""},
        {std::string("FIRST\0USER", 10), std::string("USER\0hidden", 11)},
        {"", binary},
        {"NEXTUSER", std::string(65536, 'X')},
    };
    std::size_t connections = 0;  // the start's probes have connections of their own
    for (const auto& exchange : exchanges) {
        server.Push(ScriptedPipeServer::Text(exchange.reply));
        const auto reply = client.Transact(exchange.request);
        ASSERT_TRUE(reply) << "no reply to " << exchange.request;
        EXPECT_EQ(*reply, exchange.reply);
        if (connections == 0)
            connections = server.Connections();
    }
    std::vector<std::string> requests;
    for (const auto& exchange : exchanges)
        requests.push_back(exchange.request);
    EXPECT_EQ(server.Requests(), requests);
    EXPECT_EQ(server.Connections(), connections);

    // The user list's position is kept per connection, so every client must have its own.
    RawPipeClient second(localSocket_);
    ASSERT_TRUE(second.Transact("FIRSTUSER"));
    EXPECT_EQ(server.Connections(), connections + 1);

    // A server that answers and hangs up: the answer still arrives, then the hang-up.
    server.Push(ScriptedPipeServer::TextThenHangUp("OK"));
    EXPECT_EQ(client.Transact("DISCONNECT Zentrale"), std::optional<std::string>("OK"));
    EXPECT_TRUE(WaitFor([&] { return client.HungUp(); }));
    ASSERT_TRUE(second.Transact("NEXTUSER")) << "the other client's connection is its own";
}

TEST_F(RelayedPipe, ALostServerIsAClosedPipeUntilItComesBack)
{
    auto sim = std::make_unique<SimProcess>(std::vector<std::string>{}, serverSocket_);
    ASSERT_TRUE(sim->Listening());
    StartRelays();
    ASSERT_EQ(Ctl({"status"}).exitCode, 0);

    sim->Stop(SIGTERM);
    const ProgramResult lost = Ctl({"status", "0"});
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_NE(lost.err.find("the server closed the pipe"), std::string::npos) << lost.err;

    sim = std::make_unique<SimProcess>(std::vector<std::string>{}, serverSocket_);
    ASSERT_TRUE(sim->Listening());
    const ProgramResult back = Ctl({"status", "0"});
    EXPECT_EQ(back.exitCode, 0) << back.err;

    const ProgramResult remote = remote_.Stop(SIGTERM);
    const ProgramResult local = local_.Stop(SIGTERM);
    EXPECT_EQ(remote.exitCode, 0);
    EXPECT_EQ(local.exitCode, 0);
    EXPECT_NE(remote.err.find("cannot open the pipe " + serverSocket_ + ": nothing listens there"),
              std::string::npos) << remote.err;
    EXPECT_NE(remote.err.find("relaying again"), std::string::npos) << remote.err;
    EXPECT_FALSE(fs::exists(stream_));
    EXPECT_FALSE(fs::exists(localSocket_));
}

TEST_F(RelayedPipe, NeitherEndUsesAPlaceOthersCanWrite)
{
    fs::create_directory(dir_.file("relay"));
    ASSERT_EQ(::chmod(dir_.file("relay").c_str(), 0777), 0);
    for (const char* mode : {"remote", "local"}) {
        SCOPED_TRACE(mode);
        const ProgramResult refused = RunProgram(TARVIKRELAY_PATH, {mode, stream_});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("can be written by others (mode 0777)"), std::string::npos) << refused.err;
    }
    EXPECT_FALSE(fs::exists(stream_));
    EXPECT_FALSE(fs::exists(localSocket_));
}

// A stream socket put there by another user (as a forwarded socket could be) is not talked to:
// the client's connection is closed at once, and the relay says why.
TEST_F(RelayedPipe, TheLocalEndTalksOnlyToAStreamOfThisUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a socket of another user needs the superuser to make";
    TempDir strangers;
    ASSERT_EQ(::chmod(strangers.path().c_str(), 0777), 0);
    StrangersServer impostor(strangers.file("stream"), SOCK_STREAM);
    ASSERT_TRUE(impostor.Listening());
    fs::create_directory(dir_.file("relay"));
    ASSERT_EQ(::chmod(dir_.file("relay").c_str(), 0700), 0);
    fs::rename(strangers.file("stream"), stream_);  // a bound socket stays the stranger's where it goes

    ASSERT_TRUE(local_.Start(TARVIKRELAY_PATH, {"local", stream_}));
    ASSERT_TRUE(local_.WaitForSocket(localSocket_)) << local_.Stop(0).err;
    RawPipeClient client(localSocket_);
    EXPECT_FALSE(client.Transact("CHANNELSTATUS 0"));
    const ProgramResult local = local_.Stop(SIGTERM);
    EXPECT_NE(local.err.find("the server there runs as uid 54321"), std::string::npos) << local.err;
}

}  // namespace

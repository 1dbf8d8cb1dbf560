#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const std::string kBueroKoeln = "B\xC3\xBCro-K\xC3\xB6ln";  // as typed in a UTF-8 terminal

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

ProgramResult Ctl(const std::vector<std::string>& arguments)
{
    return RunProgram(TARVIKCTL_PATH, arguments);
}

// Reads JSON with an independent parser and prints the given Python expression of it, `d`
// being the document (or, for JSON Lines, the list of documents).
std::string JsonQuery(const TempDir& dir, const std::string& json, const std::string& expression,
                      bool lines = false)
{
    std::ofstream(dir.file("json")) << json;
    const std::string load = lines ? "d = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]"
                                   : "d = json.load(open(sys.argv[1], encoding='utf-8'))";
    const ProgramResult result = RunProgram(
        "/usr/bin/python3",
        {"-c", "import json, sys\n" + load + "\nsys.stdout.buffer.write(str((" + expression + ")).encode())",
         dir.file("json")});
    EXPECT_EQ(result.exitCode, 0) << result.err << json;
    return result.out;
}

TEST(TarvikctlProgram, ConnectThenStatusShowsTheChannelComeUp)
{
    TempPipeRoot root;
    TempDir dir;
    SimProcess sim({"--dial-time", "300", "--log", dir.file("log")});
    ASSERT_TRUE(sim.Listening());

    const ProgramResult connect = Ctl({"connect", kBueroKoeln});
    EXPECT_EQ(connect.exitCode, 0) << connect.err;
    EXPECT_NE(ReadFile(dir.file("log")).find("CONNECT B\\x81ro-K\\x94ln\n"), std::string::npos);

    std::string state;
    for (int attempt = 0; attempt < 50 && state != "G"; ++attempt) {
        const ProgramResult status = Ctl({"--json", "status", "0"});
        ASSERT_EQ(status.exitCode, 0) << status.err;
        state = JsonQuery(dir, status.out, "d['state']");
        if (state == "G")
            EXPECT_EQ(JsonQuery(dir, status.out, "d['userName'], d['channel'], d['capiStatus']"),
                      "('" + kBueroKoeln + "', 0, 0)");
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(state, "G");

    const ProgramResult people = Ctl({"status"});
    EXPECT_EQ(people.exitCode, 0);
    EXPECT_NE(people.out.find("channel 0  G connected  " + kBueroKoeln), std::string::npos) << people.out;
    EXPECT_NE(people.out.find("channel 1  R"), std::string::npos) << people.out;

    EXPECT_EQ(Ctl({"disconnect", kBueroKoeln}).exitCode, 0);
    const ProgramResult both = Ctl({"status", "--json"});
    EXPECT_EQ(JsonQuery(dir, both.out, "[(s['channel'], s['state'], s['capiStatus']) for s in d]"),
              "[(0, 'R', 13456), (1, 'R', 0)]");
}

TEST(TarvikctlProgram, ListsUsersAndSwitchesAutodialInCodePage850)
{
    TempPipeRoot root;
    TempDir dir;
    SimProcess sim({"--log", dir.file("log")});
    ASSERT_TRUE(sim.Listening());

    const ProgramResult users = Ctl({"users", "--json"});
    ASSERT_EQ(users.exitCode, 0) << users.err;
    EXPECT_EQ(JsonQuery(dir, users.out, "len(d), d[1]['name'], d[1]['number'], d[1]['protocol']"),
              "(5, '" + kBueroKoeln + "', '02214711', 'PPP')");
    const ProgramResult table = Ctl({"users"});
    EXPECT_NE(table.out.find(kBueroKoeln), std::string::npos);

    const ProgramResult autodial = Ctl({"--json", "autodial", kBueroKoeln, "off"});
    EXPECT_EQ(autodial.exitCode, 0) << autodial.err;
    EXPECT_EQ(JsonQuery(dir, autodial.out, "d['command'], d['autodial'], d['result']"), "('autodial', False, 0)");
    EXPECT_NE(ReadFile(dir.file("log")).find("CHANGEUSER B\\x81ro-K\\x94ln AUTODIAL OFF\n"), std::string::npos);
    const ProgramResult on = Ctl({"autodial", "Zentrale", "on"});
    EXPECT_EQ(on.exitCode, 0);
    EXPECT_EQ(on.out, "CHANGEUSER Zentrale AUTODIAL ON: done\n");
}

TEST(TarvikctlProgram, AUserListThatNeverEndsIsCutAtItsBound)
{
    TempPipeRoot root;
    SimProcess sim({"--fault", "endless"});
    ASSERT_TRUE(sim.Listening());
    const ProgramResult users = Ctl({"users"});
    EXPECT_EQ(users.exitCode, 0) << users.err;
    EXPECT_FALSE(users.timedOut);
    EXPECT_EQ(std::count(users.out.begin(), users.out.end(), '\n'), 1 + 100000);
    EXPECT_NE(users.err.find("does not end; the first 100000 are shown"), std::string::npos) << users.err;
}

TEST(TarvikctlProgram, WatchSamplesOnceASecondWithTheTransferRate)
{
    TempPipeRoot root;
    TempDir dir;
    SimProcess sim({"--dial-time", "0"});
    ASSERT_TRUE(sim.Listening());
    ASSERT_EQ(Ctl({"connect", "Zentrale"}).exitCode, 0);
    // Until the server's own sample shows the first whole second of traffic.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const ProgramResult status = Ctl({"--json", "status", "0"});
        ASSERT_EQ(status.exitCode, 0) << status.err;
        if (JsonQuery(dir, status.out, "d['state'] == 'G' and d['seconds'] >= 1") == "True")
            break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << status.out;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    const ProgramResult watch = Ctl({"--json", "status", "0", "--watch", "--count", "3"});
    EXPECT_EQ(watch.exitCode, 0) << watch.err;
    EXPECT_EQ(JsonQuery(dir, watch.out, "len(d), len(set(s['sampleTime'] for s in d))", true), "(3, 3)");
    // Each sample after the first whole second carries traffic; the rate stays within the cap.
    EXPECT_EQ(JsonQuery(dir, watch.out,
                        "all(0 < s['bytesPerSecond'] <= 16000 for s in d[1:]), d[-1]['seconds'] >= 3", true),
              "(True, True)");
}

TEST(TarvikctlProgram, FailuresExitNonZeroNamingTheResultAndTheSocket)
{
    TempPipeRoot root;
    const ProgramResult nobody = Ctl({"status", "0"});
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_NE(nobody.err.find("result 230"), std::string::npos) << nobody.err;
    EXPECT_NE(nobody.err.find(root.root() + "/TARVIK.CMD"), std::string::npos) << nobody.err;
    EXPECT_NE(nobody.err.find("nothing listens"), std::string::npos) << nobody.err;
    EXPECT_EQ(nobody.out, "");

    SimProcess sim({}, "\\PIPE\\OTHER");
    ASSERT_TRUE(sim.Listening());
    const ProgramResult refused = Ctl({"--pipe", "\\pipe\\other", "connect", "nobody"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("result 640"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(sim.SocketPath()), std::string::npos) << refused.err;

    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{}, {"status", "7"}, {"connect", "Stra\xE2\x82\xAC"}, {"frobnicate"}}) {
        const ProgramResult usage = Ctl(wrong);
        EXPECT_EQ(usage.exitCode, 2) << (wrong.empty() ? "" : wrong[0]) << usage.err;
        EXPECT_NE(usage.err, "");
    }
    EXPECT_EQ(Ctl({"--help"}).exitCode, 0);
}

// A pipe root that anybody could have put a server into: tarvikctl says which and why, and the
// server refuses to start there as well.
TEST(TarvikctlProgram, APipeRootThatOthersCanWriteIsRefusedByName)
{
    TempPipeRoot root;
    std::filesystem::create_directory(root.root());
    std::filesystem::permissions(root.root(), std::filesystem::perms::all);

    const ProgramResult refused = Ctl({"users"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the pipe root " + root.root() + " can be written by others (mode 0777)"),
              std::string::npos)
        << refused.err;

    const ProgramResult server = RunProgram(TARVIKSIM_PATH, {"--pipe", "\\PIPE\\TARVIK.CMD"}, 5000);
    EXPECT_EQ(server.exitCode, 1);
    EXPECT_NE(server.err.find("can be written by others"), std::string::npos) << server.err;
    EXPECT_FALSE(std::filesystem::exists(root.root() + "/TARVIK.CMD"));
}

}  // namespace

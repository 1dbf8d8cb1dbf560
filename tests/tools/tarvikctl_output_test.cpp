#include "ctl_options.h"
#include "ctl_output.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

namespace {

TEST(TarvikctlOptions, AcceptsEachCommandWithItsArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        CtlOptions::Command command;
        std::optional<std::int32_t> channel;
        std::string user;
    };
    const Case cases[] = {
        {{"status", "1"}, CtlOptions::Command::Status, 1, ""},
        {{"--json", "status"}, CtlOptions::Command::Status, std::nullopt, ""},
        {{"status", "0", "--watch", "--count", "3"}, CtlOptions::Command::Status, 0, ""},
        {{"--pipe=\\PIPE\\X", "users"}, CtlOptions::Command::Users, std::nullopt, ""},
        {{"connect", "B\xC3\xBCro"}, CtlOptions::Command::Connect, std::nullopt, "B\xC3\xBCro"},
        {{"disconnect", "anna", "--pipe", "/run/s"}, CtlOptions::Command::Disconnect, std::nullopt, "anna"},
        {{"autodial", "anna", "off"}, CtlOptions::Command::Autodial, std::nullopt, "anna"},
        {{"connect", "--", "-odd"}, CtlOptions::Command::Connect, std::nullopt, "-odd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        CtlOptions options;
        std::string error;
        ASSERT_TRUE(ParseCtlOptions(c.arguments, options, error)) << error;
        EXPECT_EQ(options.command, c.command);
        EXPECT_EQ(options.channel, c.channel);
        EXPECT_EQ(options.userName, c.user);
    }
    CtlOptions watched;
    std::string error;
    ASSERT_TRUE(ParseCtlOptions({"--pipe", "/run/s", "--json", "status", "--watch", "--count=2"}, watched, error));
    EXPECT_EQ(watched.pipeName, "/run/s");
    EXPECT_TRUE(watched.json);
    EXPECT_TRUE(watched.watch);
    EXPECT_EQ(watched.count, 2);
}

TEST(TarvikctlOptions, RefusesWhatIsNotOneCommand)
{
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"status", "2"},
        {"status", "0", "1"},
        {"users", "x"},
        {"connect"},
        {"connect", "a b"},
        {"connect", ""},
        {"autodial", "anna", "yes"},
        {"autodial", "anna"},
        {"users", "--watch"},
        {"status", "--count", "2"},
        {"status", "--watch", "--count", "0"},
        {"--pipe"},
        {"--bogus", "users"},
        {"dial", "anna"},
    };
    for (const auto& arguments : wrong) {
        CtlOptions options;
        std::string error;
        EXPECT_FALSE(ParseCtlOptions(arguments, options, error)) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_NE(error, "");
    }
}

TEST(TarvikctlOutput, JsonCarriesTheRecordFieldsWithNamesDecodedFromCodePage850)
{
    ChannelStatus status;
    status.state = 'G';
    status.userName = "B\x81ro\"\\";
    status.channel = 1;
    status.rxBytes = 4294967295u;
    status.txBytes = 2;
    status.rxPackets = 3;
    status.txPackets = 4;
    status.seconds = 5;
    status.bytesPerSecond = 16000;
    status.costs = 7;
    status.capiStatus = 0x3490;
    status.sampleTime = 1700000000;
    EXPECT_EQ(ChannelStatusJson(status),
              "{\"state\":\"G\",\"userName\":\"B\xC3\xBCro\\\"\\\\\",\"channel\":1,\"rxBytes\":4294967295,"
              "\"txBytes\":2,\"rxPackets\":3,\"txPackets\":4,\"seconds\":5,\"bytesPerSecond\":16000,"
              "\"costs\":7,\"capiStatus\":13456,\"sampleTime\":1700000000}");
    EXPECT_EQ(UsersJson({{"K\x94ln", "0221", "PPP"}, {"a\tb", "1", ""}}),
              "[{\"name\":\"K\xC3\xB6ln\",\"number\":\"0221\",\"protocol\":\"PPP\"},"
              "{\"name\":\"a\\u0009b\",\"number\":\"1\",\"protocol\":\"\"}]");
    EXPECT_EQ(UsersJson({}), "[]");

    const std::string line = ChannelStatusLine(status);
    EXPECT_NE(line.find("B\xC3\xBCro"), std::string::npos);
    EXPECT_NE(line.find("0x3490"), std::string::npos);
    EXPECT_NE(line.find("0:00:05"), std::string::npos);
    EXPECT_NE(UsersTable({{"K\x94ln", "0221", "PPP"}}).find("K\xC3\xB6ln"), std::string::npos);

    // A server's name must not drive the terminal.
    const std::string hostile = UsersTable({{"a\x1B]0;x\x07", "1", "P\rP"}});
    EXPECT_EQ(hostile.find_first_of("\x1B\x07\r"), std::string::npos) << hostile;
    status.userName = "\x1B[2J";
    EXPECT_EQ(ChannelStatusLine(status).find('\x1B'), std::string::npos);
}

TEST(TarvikctlOutput, AFailureNamesTheCodeAndTheSocketTried)
{
    TempPipeRoot root;
    const std::string missing = FailureMessage("CHANNELSTATUS 0", 230, "\\PIPE\\TARVIK.CMD");
    EXPECT_NE(missing.find("result 230"), std::string::npos) << missing;
    EXPECT_NE(missing.find(root.root() + "/TARVIK.CMD"), std::string::npos) << missing;
    EXPECT_NE(missing.find("nothing listens"), std::string::npos) << missing;

    EXPECT_NE(FailureMessage("CONNECT a", 640, "\\PIPE\\X").find("TIMEOUT"), std::string::npos);
    EXPECT_NE(FailureMessage("FIRSTUSER", 230, "nopipe").find("not a pipe name"), std::string::npos);
    TempDir dir;
    std::ofstream(dir.file("plain")) << "x";
    EXPECT_NE(FailureMessage("FIRSTUSER", 230, dir.file("plain")).find("not a socket"), std::string::npos);

    // What ssh -L binds: a stream socket, which the pipe's connect cannot use.
    const std::string forwarded = dir.file("forwarded");
    const int stream = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    forwarded.copy(address.sun_path, forwarded.size());
    ASSERT_EQ(::bind(stream, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(stream, 1), 0);
    const std::string message = FailureMessage("FIRSTUSER", 230, forwarded);
    ::close(stream);
    EXPECT_NE(message.find("a stream socket listens there"), std::string::npos) << message;
    EXPECT_NE(message.find("tarvikrelay"), std::string::npos) << message;
}

}  // namespace

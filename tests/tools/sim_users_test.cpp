#include "sim_users.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(SimUsers, ReadsUsersSkippingCommentsAndBlankLinesWithNamesInCodePage850)
{
    const auto result = ParseUsers(
        "# name number protocol autodial\n"
        "\n"
        "Zentrale 0301234567 X.75\n"
        "  B\xC3\xBCro\t02214711   PPP  ON\r\n"
        "Mailbox 069 HDLC off");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.users.size(), 3u);
    EXPECT_EQ(result.users[0].name, "Zentrale");
    EXPECT_FALSE(result.users[0].autodial);
    EXPECT_EQ(result.users[1].name, "B\x81ro");
    EXPECT_EQ(result.users[1].number, "02214711");
    EXPECT_EQ(result.users[1].protocol, "PPP");
    EXPECT_TRUE(result.users[1].autodial);
    EXPECT_FALSE(result.users[2].autodial);
}

TEST(SimUsers, ABadLineIsReportedWithItsNumberAndNoUsersAreKept)
{
    struct Case {
        const char* text;
        int line;
        const char* errorPart;
    };
    const Case cases[] = {
        {"a 1 PPP\nb 2\n", 2, "expected"},
        {"a 1 PPP on extra\n", 1, "too many"},
        {"a 1 PPP\n\n# x\nb 2 PPP maybe\n", 4, "autodial"},
        {"a 1 PPP\na 2 PPP\n", 2, "twice"},
        {"0123456789012345678901234567890123456789 1 PPP\n", 1, "longer than 39"},
        {"Stra\xE2\x82\xAC 1 PPP\n", 1, "code page 850"},  // the euro sign is not in it
        {"a\xFF 1 PPP\n", 1, "UTF-8"},
        {"a 1 P\x01P\n", 1, "control"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = ParseUsers(c.text);
        EXPECT_EQ(result.errorLine, c.line);
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
        EXPECT_TRUE(result.users.empty());
    }
    EXPECT_EQ(ParseUsers(std::string(39, 'n') + " 1 PPP").error, "");
}

TEST(SimUsers, DemoUsersAreValidAndAnUnreadableFileIsAnError)
{
    const auto demo = DemoUsers();
    ASSERT_GE(demo.size(), 3u);
    for (const auto& user : demo) {
        EXPECT_LE(user.name.size(), kMaxUserNameLength);
        EXPECT_EQ(user.name.find(' '), std::string::npos);
    }
    TempDir dir;
    const auto missing = LoadUsersFile(dir.file("none"));
    EXPECT_EQ(missing.errorLine, 0);
    EXPECT_NE(missing.error, "");
    EXPECT_NE(LoadUsersFile(dir.path()).error, "");  // a directory is no users file
    std::ofstream(dir.file("users")) << "x 1 PPP on\n";
    EXPECT_EQ(LoadUsersFile(dir.file("users")).users.size(), 1u);
}

// The file may be a pipe (--users <(...)): it is read as a stream, with the cap that a device
// without end or a huge file meets.
TEST(SimUsers, APipeIsReadAndWhatIsLargerThanAMebibyteIsRefused)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::string users = "anna 0301 PPP on\nbernd 0302 X.75\n";
    ASSERT_EQ(::write(pipe[1], users.data(), users.size()), static_cast<ssize_t>(users.size()));
    ::close(pipe[1]);
    const auto piped = LoadUsersFile("/dev/fd/" + std::to_string(pipe[0]));
    ::close(pipe[0]);
    EXPECT_EQ(piped.error, "");
    EXPECT_EQ(piped.users.size(), 2u);

    TempDir dir;
    std::ofstream(dir.file("huge")) << users;
    std::filesystem::resize_file(dir.file("huge"), (std::uintmax_t{1} << 20) + 1);
    for (const std::string& path : {std::string("/dev/zero"), dir.file("huge")}) {
        SCOPED_TRACE(path);
        const auto refused = LoadUsersFile(path);
        EXPECT_EQ(refused.error, "too large");
        EXPECT_EQ(refused.errorLine, 0);
        EXPECT_TRUE(refused.users.empty());
    }
}

}  // namespace

#include "sim_users.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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

}  // namespace

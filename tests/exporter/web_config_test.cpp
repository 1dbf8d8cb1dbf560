#include "web_config.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

const std::string kHash = "$2y$10$sDkLbgRvMIEWOD9hfdwMceWdnOpUQBgvoKavBq4KZtxCuGjtGSqMq";
const std::string kOtherHash = "$2b$04$0123456789abcdefghijkOJ5L5fOT.eU8uDTkYYSP/N2aR9pg.4lC";

bool Parse(const std::string& text, WebConfig& config, std::string& error)
{
    return ParseWebConfig(text, "web.yml", "/etc/tarvik/", config, error);
}

TEST(WebConfig, ReadsTlsFilesAndUsersInEveryFormTheSubsetHas)
{
    const std::string text = "\xEF\xBB\xBF---\n"
                             "# the exporter's web config\n"
                             "tls_server_config:\n"
                             "  cert_file: server.crt   # beside this file\n"
                             "  key_file: \"/etc/ssl/private/tarvik key.pem\"\n"
                             "\n"
                             "basic_auth_users:\r\n"
                             "    alice: " + kHash + "\r\n"
                             "    'bob''s': '" + kOtherHash + "'\n"
                             "    \"Jürgen \\\"J\\\"\": \"" + kHash + "\"\n";
    WebConfig config;
    std::string error;
    ASSERT_TRUE(Parse(text, config, error)) << error;
    EXPECT_TRUE(config.Tls());
    EXPECT_EQ(config.certFile, "/etc/tarvik/server.crt");
    EXPECT_EQ(config.keyFile, "/etc/ssl/private/tarvik key.pem");
    EXPECT_EQ(config.users, (std::map<std::string, std::string>{
                                {"alice", kHash}, {"bob's", kOtherHash}, {"J\xC3\xBCrgen \"J\"", kHash}}));

    WebConfig empty;
    ASSERT_TRUE(Parse("basic_auth_users: {}\n# nothing else\n", empty, error)) << error;
    EXPECT_FALSE(empty.Tls());
    EXPECT_TRUE(empty.users.empty());
    ASSERT_TRUE(Parse("", empty, error)) << error;
}

TEST(WebConfig, RefusesWhatItDoesNotReadNamingFileAndLine)
{
    struct Case {
        std::string text;
        std::string error;  // what the message begins with, after "web.yml:"
    };
    const std::vector<Case> cases = {
        {"http_server_config:\n  http2: false\n", "1: \"http_server_config\" is not supported"},
        {"tls_config:\n", "1: unknown key \"tls_config\""},
        {"tls_server_config:\n  cert_file: a\n  key_file: b\n  min_version: TLS13\n",
         "4: tls_server_config: \"min_version\" is not supported"},
        {"tls_server_config:\n  cert_file: a\n  keyfile: b\n", "3: tls_server_config: unknown key \"keyfile\""},
        {"tls_server_config:\n  cert_file: a\n", "1: tls_server_config needs both cert_file and key_file"},
        {"tls_server_config:\n  cert_file:\n  key_file: b\n", "2: cert_file has no file name"},
        {"tls_server_config: server.crt\n", "1: \"tls_server_config\" takes its entries on the lines below"},
        {"basic_auth_users:\n  alice: secret\n", "2: the password of \"alice\" is not a bcrypt hash"},
        {"basic_auth_users:\n  alice: " + kHash.substr(0, 59) + "\n", "2: the password of \"alice\""},
        {"basic_auth_users:\n  alice: $2x$" + kHash.substr(4) + "\n", "2: the password of \"alice\""},
        {"basic_auth_users:\n  alice: " + kHash + "\n  alice: " + kHash + "\n", "3: \"alice\" is given twice"},
        {"basic_auth_users:\n  \"a:b\": " + kHash + "\n", "2: the user name \"a:b\" has a ':'"},
        {"basic_auth_users:\nbasic_auth_users:\n", "2: \"basic_auth_users\" is given twice"},
        {"basic_auth_users:\n  alice: " + kHash + "\n   bob: " + kHash + "\n", "3: indented by 3 spaces"},
        {"  alice: x\n", "1: an indented line before any section"},
        {"basic_auth_users:\n\talice: x\n", "2: a tab in the indentation"},
        {"basic_auth_users:\n  - alice\n", "2: a list item"},
        {"basic_auth_users:\n  alice " + kHash + "\n", "2: \"alice $2y$"},
        {"basic_auth_users:\n  alice:" + kHash + "\n", "2: \"alice:$2y$"},
        {"basic_auth_users:\n  alice: \"" + kHash + "\n", "2: a quoted text that does not end on its line"},
        {"basic_auth_users:\n  alice: \"\\t\"\n", "2: an escape other than"},
        {"basic_auth_users:\n  alice: 'x' y\n", "2: text after the quoted value"},
        {"basic_auth_users:\n  alice: &anchor x\n", "2: the value \"&anchor x\" begins with a character"},
        {"basic_auth_users:\n  alice: a: b\n", "2: the value \"a: b\" holds a ': '"},
        {"basic_auth_users: {a: b}\n", "1: the value \"{a: b}\" begins with a character"},
        {"tls_server_config:\n  cert_file: a\x01\n", "2: a control character"},
        {"basic_auth_users:\n  B\xFCro: x\n", "2: not UTF-8 text"},
        {"basic_auth_users:\n---\n", "2: a second document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WebConfig config;
        config.certFile = "untouched";
        std::string error;
        EXPECT_FALSE(Parse(c.text, config, error));
        EXPECT_EQ(error.substr(0, 8 + c.error.size()), "web.yml:" + c.error) << error;
        EXPECT_EQ(config.certFile, "untouched");
    }
}

TEST(WebConfig, ReadsOnlyARegularFileOfBoundedSize)
{
    TempDir dir;
    std::ofstream(dir.file("web.yml")) << "tls_server_config:\n  cert_file: tls/c.pem\n  key_file: /k.pem\n";
    WebConfig config;
    std::string error;
    ASSERT_TRUE(LoadWebConfig(dir.file("web.yml"), config, error)) << error;
    EXPECT_EQ(config.certFile, dir.file("tls/c.pem"));
    EXPECT_EQ(config.keyFile, "/k.pem");

    std::ofstream(dir.file("bad.yml")) << "\n\nunknown: 1\n";
    EXPECT_FALSE(LoadWebConfig(dir.file("bad.yml"), config, error));
    EXPECT_EQ(error.substr(0, dir.file("bad.yml:3: unknown key").size()), dir.file("bad.yml:3: unknown key"));

    std::ofstream(dir.file("big.yml")) << "# " << std::string(kWebConfigSizeLimit, 'x') << "\n";
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const std::pair<std::string, std::string> unread[] = {
        {dir.file("missing.yml"), ": cannot read: No such file or directory"},
        {dir.path(), ": cannot read: Is a directory"},
        {dir.file("fifo"), ": not a regular file"},  // and no wait for a writer
        {dir.file("big.yml"), ": larger than 64 KiB"},
    };
    for (const auto& [path, message] : unread) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(LoadWebConfig(path, config, error));
        EXPECT_EQ(error, path + message);
    }
}

}  // namespace

#include "basic_auth.h"

#include <gtest/gtest.h>

#include <crypt.h>

namespace {

// A bcrypt hash made by the system's crypt itself, at the lowest cost, so the test stays quick.
std::string BcryptHash(const std::string& password, const char* prefix = "$2b$")
{
    const char* setting = ::crypt_gensalt(prefix, 4, nullptr, 0);
    EXPECT_NE(setting, nullptr);
    crypt_data data{};
    const char* hash = ::crypt_r(password.c_str(), setting, &data);
    EXPECT_NE(hash, nullptr);
    return hash;
}

std::string Basic(const std::string& userAndPassword)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (std::size_t at = 0; at < userAndPassword.size(); at += 3) {
        const std::size_t n = std::min<std::size_t>(3, userAndPassword.size() - at);
        unsigned triple = 0;
        for (std::size_t i = 0; i < 3; ++i)
            triple = triple << 8 | (i < n ? static_cast<unsigned char>(userAndPassword[at + i]) : 0u);
        for (std::size_t i = 0; i < 4; ++i)
            encoded += i <= n ? alphabet[(triple >> (18 - 6 * i)) & 63] : '=';
    }
    return "Basic " + encoded;
}

TEST(BasicAuth, LetsInOnlyAKnownUserWithTheRightPassword)
{
    const BasicAuth auth({{"alice", BcryptHash("s3cret")}, {"bob", BcryptHash("pa:ss w\xC3\xB6rd", "$2y$")}});
    ASSERT_TRUE(auth.Enabled());
    struct Case {
        std::string header;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {Basic("alice:s3cret"), true},
        {Basic("bob:pa:ss w\xC3\xB6rd"), true},  // the password is all after the first ':'
        {"basic " + Basic("alice:s3cret").substr(6), true},  // the scheme in any case
        {"BASIC   " + Basic("alice:s3cret").substr(6), true},
        {Basic("alice:s3cre"), false},
        {Basic("alice:s3cret "), false},
        {Basic("alice:S3cret"), false},
        {Basic("Alice:s3cret"), false},
        {Basic("carol:s3cret"), false},
        {Basic("alice:"), false},
        {Basic("alice"), false},
        {Basic(std::string("alice:s3cret\0tail", 17)), false},  // crypt would stop at the zero byte
        {"", false},
        {"Bearer " + Basic("alice:s3cret").substr(6), false},
        {"Basic", false},
        {"Basic !!!!", false},
        {Basic("alice:s3cret").substr(0, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(auth.Allows(c.header), c.allowed);
    }
}

TEST(BasicAuth, NoUsersLetsEveryRequestIn)
{
    const BasicAuth open;
    EXPECT_FALSE(open.Enabled());
    EXPECT_TRUE(open.Allows(""));
}

TEST(BasicAuth, Base64IsDecodedStrictly)
{
    const std::pair<std::string, std::string> good[] = {
        {"", ""}, {"YQ==", "a"}, {"YWI=", "ab"}, {"YWJj", "abc"}, {"AP8+Lw==", std::string("\0\xFF>/", 4)}};
    for (const auto& [text, bytes] : good) {
        std::string decoded = "x";
        EXPECT_TRUE(DecodeBase64(text, decoded)) << text;
        EXPECT_EQ(decoded, bytes);
    }
    for (const std::string text : {"YQ=", "Y===", "YQ==YQ==", "YW=j", "YWJ!", "YWJj\n"}) {
        std::string decoded;
        EXPECT_FALSE(DecodeBase64(text, decoded)) << text;
    }
}

}  // namespace

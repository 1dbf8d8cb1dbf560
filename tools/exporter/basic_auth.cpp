#include "basic_auth.h"

#include "platform/os/ascii_text.h"

#include <crypt.h>
#include <openssl/crypto.h>

#include <cstring>
#include <memory>

namespace {

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// crypt(3) of the password with the hash as its setting, compared with the hash.
bool PasswordMatches(const std::string& password, const std::string& hash)
{
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof *data);
    const char* computed = ::crypt_rn(password.c_str(), hash.c_str(), data.get(), static_cast<int>(sizeof *data));
    // A setting crypt does not take gives nothing, or a text beginning with '*'.
    if (computed == nullptr || computed[0] == '*')
        return false;
    const std::size_t length = std::strlen(computed);
    return length == hash.size() && CRYPTO_memcmp(computed, hash.data(), length) == 0;
}

}  // namespace

bool DecodeBase64(std::string_view text, std::string& bytes)
{
    if (text.size() % 4 != 0)
        return false;
    std::string decoded;
    decoded.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at + static_cast<std::size_t>(i)];
            if (c == '=' && last && i >= 2) {
                values[i] = 0;
                ++padding;
                continue;
            }
            if (padding > 0)
                return false;  // data after padding
            values[i] = Base64Value(c);
            if (values[i] < 0)
                return false;
        }
        const unsigned triple = (static_cast<unsigned>(values[0]) << 18) | (static_cast<unsigned>(values[1]) << 12) |
                                (static_cast<unsigned>(values[2]) << 6) | static_cast<unsigned>(values[3]);
        decoded += static_cast<char>((triple >> 16) & 0xFF);
        if (padding < 2)
            decoded += static_cast<char>((triple >> 8) & 0xFF);
        if (padding < 1)
            decoded += static_cast<char>(triple & 0xFF);
    }
    bytes = std::move(decoded);
    return true;
}

BasicAuth::BasicAuth(std::map<std::string, std::string> users) : users_(std::move(users)) {}

bool BasicAuth::Allows(std::string_view authorization) const
{
    if (users_.empty())
        return true;
    // "Basic" is a scheme name, which HTTP compares without regard to case.
    constexpr std::string_view kScheme = "basic ";
    if (authorization.size() < kScheme.size() || AsciiLower(authorization.substr(0, kScheme.size())) != kScheme)
        return false;
    std::string_view encoded = authorization.substr(kScheme.size());
    while (encoded.starts_with(' '))
        encoded.remove_prefix(1);
    while (encoded.ends_with(' '))
        encoded.remove_suffix(1);
    std::string credentials;
    if (!DecodeBase64(encoded, credentials))
        return false;
    const std::size_t colon = credentials.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string user = credentials.substr(0, colon);
    const std::string password = credentials.substr(colon + 1);
    const auto known = users_.find(user);
    // crypt(3) reads the password up to a zero byte: "a\0b" must not pass for "a".
    const bool clean = password.find('\0') == std::string::npos;
    if (known == users_.end() || !clean) {
        (void)PasswordMatches(password, users_.begin()->second);  // the same work, result unused
        return false;
    }
    return PasswordMatches(password, known->second);
}

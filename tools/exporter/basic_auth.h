#pragma once
// HTTP basic authentication against bcrypt hashes. The password is checked by the system's
// crypt(3), which knows bcrypt ($2b$, $2y$, $2a$); the hash it gives is compared with the stored
// one in constant time.
#include <map>
#include <string>
#include <string_view>

class BasicAuth {
public:
    // users: user name and bcrypt hash; none lets every request in.
    explicit BasicAuth(std::map<std::string, std::string> users = {});

    bool Enabled() const { return !users_.empty(); }

    // Whether the value of a request's Authorization header names a user with the right
    // password. An unknown user costs as much time as a known one, so that timing does not tell
    // which names exist.
    bool Allows(std::string_view authorization) const;

private:
    std::map<std::string, std::string> users_;
};

// The bytes of standard Base64 with padding; false for anything else.
bool DecodeBase64(std::string_view text, std::string& bytes);

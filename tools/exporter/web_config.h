#pragma once
// The web configuration file of the official exporters, in the small part this exporter reads:
//
//   tls_server_config:
//     cert_file: server.crt     # relative to the file's own directory
//     key_file: server.key
//   basic_auth_users:
//     alice: $2y$10$...         # bcrypt hashes
//
// Only that: block mappings indented with spaces, plain, 'single' or "double" quoted texts (with
// \\ and \" as the only escapes), comments, and "{}" for an empty section. Anything else is an
// error naming the file and the line, so that no setting is ever silently ignored.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

struct WebConfig {
    std::string certFile;  // with keyFile: serve TLS; both empty: plain HTTP
    std::string keyFile;
    std::map<std::string, std::string> users;  // user name: bcrypt hash; empty: no password asked

    bool Tls() const { return !certFile.empty(); }
};

// Far above any real web config; a larger file is something else.
inline constexpr std::size_t kWebConfigSizeLimit = 64 * 1024;

// A bcrypt hash as crypt(3) writes it: $2a$, $2b$ or $2y$, a cost of 04 to 31, 53 characters.
bool IsBcryptHash(std::string_view text);

// file names the text in errors ("FILE:LINE: reason"); relative certificate and key paths are
// taken from directory.
bool ParseWebConfig(std::string_view text, const std::string& file, const std::string& directory, WebConfig& config,
                    std::string& error);

// Reads the file with the careful reader (a regular file of at most kWebConfigSizeLimit bytes)
// and parses it.
bool LoadWebConfig(const std::string& path, WebConfig& config, std::string& error);

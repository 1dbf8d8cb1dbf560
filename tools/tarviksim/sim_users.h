#pragma once
// The users (connections) the simulated server knows, built in or read from a file.
#include "platform/os/careful_file.h"

#include <string>
#include <string_view>
#include <vector>

struct SimUser {
    std::string name;  // code page 850 bytes, as they go over the pipe
    std::string number;
    std::string protocol;
    bool autodial = false;
};

// A name must fit the longest request the monitor builds with it: "CHANGEUSER <name> AUTODIAL OFF"
// in 63 characters.
inline constexpr std::size_t kMaxUserNameLength = 39;
inline constexpr std::size_t kMaxUserFieldLength = 40;

std::vector<SimUser> DemoUsers();

// Users whose names try to break a client (the fault "hostile"): markup, the starts of spreadsheet
// formulas, menu marks, and the longest names of code page 850 letters. They are written as a
// users file would have them, so they keep its rules: one word, at most 39 bytes, code page 850.
std::vector<SimUser> HostileUsers();

struct UsersFileResult {
    std::vector<SimUser> users;
    int errorLine = 0;  // 0: no error; otherwise the 1-based line at fault
    std::string error;  // empty when the file was read
};

// One user a line, UTF-8: name, number, protocol and optionally "on" or "off" for autodial,
// separated by blanks. Empty lines and lines starting with '#' are skipped.
UsersFileResult ParseUsers(std::string_view text);

// The users file is the user's own choice, and may be a pipe (--users <(...)): anything is read
// as a stream, but never more than 1 MiB, far beyond any list of users.
inline constexpr OutsideFileLimits kUsersFileLimits{1024 * 1024, OutsideFileLimits::Larger::refused,
                                                    OutsideFileLimits::Owner::anyone,
                                                    OutsideFileLimits::Streams::read};

// Reads and parses a file; a file that cannot be read is reported with line 0 and an error text
// ("too large" for one beyond kUsersFileLimits).
UsersFileResult LoadUsersFile(const std::string& path);

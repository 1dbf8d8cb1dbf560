#pragma once
// The user's own directories: the home, the base of the configuration files, and directories
// made for the user's files alone.
#include <string>

// $HOME when it is set, else the home directory of the password database; empty when neither
// tells one.
std::string HomeDirectory();

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored, as the base directory
// rules say), else the home's ".config"; without a trailing '/', empty without a home.
std::string ConfigHome();

// Makes the directory path and each missing directory above it with mode 0700 ('\' taken as
// '/'). True when path is a directory afterwards; false with errno set when not.
[[nodiscard]] bool MakePrivateDirectories(const std::string& path);

// Whether the directory path is this user's: owned by them or writable by them. A directory that
// does not exist (or cannot, below a file) is judged by the nearest one above it that exists,
// where it would be made. An empty path is the current directory.
bool IsUsersDirectory(const std::string& path);

#pragma once
// The running program's own file, and the directory part of a path, for the places that look
// for files beside the program (configuration, help, CAPI texts).
#include <string>

// The running program's full path (from /proc/self/exe), or empty when the system cannot tell.
std::string QueryProgramPath();

// The directory of path with its trailing separator ('/' or '\'), or empty when path has none.
std::string DirectoryOfPath(const std::string& path);

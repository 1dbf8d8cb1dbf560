#pragma once
// The running program's own file, and the directory part of a path, for the places that look
// for files beside the program (configuration, help, CAPI texts).
#include <string>
#include <vector>

// The running program's full path (from /proc/self/exe), or empty when the system cannot tell.
std::string QueryProgramPath();

// The directory of path with its trailing separator ('/' or '\'), or empty when path has none.
std::string DirectoryOfPath(const std::string& path);

// The data directory installed with the program, seen from programDirectory (with or without its
// trailing separator): share/tarvikrm beside the bin directory, "/usr/share/tarvikrm/" for
// "/usr/bin/". Relative to the program, so a copy installed under any prefix, or unpacked
// under a DESTDIR, finds the files installed with it. Empty when programDirectory is empty.
std::string InstalledDataDirectory(const std::string& programDirectory);

// Adds directory to a search path, the way every search of the program's files keeps one: without
// its trailing slashes, once, and not at all when it is empty.
void AddSearchDirectory(std::vector<std::string>& path, std::string directory);

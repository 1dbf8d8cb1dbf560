#pragma once
// "--help" and "--version": what a user asks a Linux program before running it. Both are
// answered on standard output before anything else happens, without a window and without the
// configuration. They are no switches of the switch table, which would ignore them.
#include <string>

enum class InfoRequest { none, help, version };

// The first "--help" or "--version" among the arguments after the program name.
InfoRequest FindInfoRequest(int argc, const char* const* argv);

// "tarvikrm 1.00.3" and a line end; the version is the one the build signature carries.
std::string VersionText();

// The usage in the program's language: switches, what they do, the files read and written.
std::string UsageText();

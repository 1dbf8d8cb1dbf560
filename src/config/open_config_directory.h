#pragma once
// The configuration may stay in a directory that others can write (beside a program that was
// unpacked there, say): it is not refused, but whoever can write there can change it, and with
// "[Log] File" send the call log, phone numbers and all, wherever they like. The user is told.
#include <string>

// The line that says so, naming the directory of configFilePath; empty when only its owner (and
// root) can write that directory.
std::string OpenConfigDirectoryNotice(const std::string& configFilePath);

// Says that line on standard error, when there is one. For the start, once the configuration is
// settled.
void SayWhenOthersCanChangeConfiguration(const std::string& configFilePath);

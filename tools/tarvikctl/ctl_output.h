#pragma once
// How tarvikctl shows what the server answered: lines for people, JSON for programs. Names
// arrive in code page 850 and are shown as UTF-8.
#include "pipe/monitor_protocol.h"
#include "platform/os/os2_codes.h"

#include <string>
#include <string_view>
#include <vector>

std::string JsonString(std::string_view utf8);

std::string ChannelStatusJson(const ChannelStatus& status);
std::string ChannelStatusLine(const ChannelStatus& status);

std::string UsersJson(const std::vector<UserEntry>& users);
std::string UsersTable(const std::vector<UserEntry>& users);

// What a result code means, in a few words.
std::string DescribeResult(os2::Result result);

// The failure message: the request, the code and what it means, and where the pipe was looked
// for, for instance that nothing listens at that path.
std::string FailureMessage(std::string_view what, os2::Result result, std::string_view pipeName);

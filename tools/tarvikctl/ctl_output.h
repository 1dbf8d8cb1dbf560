#pragma once
// How tarvikctl shows what the server answered: lines for people, JSON for programs. Names
// arrive in code page 850 and are shown as UTF-8.
#include "pipe/monitor_protocol.h"
#include "pipe_failure.h"

#include <string>
#include <string_view>
#include <vector>

std::string JsonString(std::string_view utf8);

std::string ChannelStatusJson(const ChannelStatus& status);
std::string ChannelStatusLine(const ChannelStatus& status);

std::string UsersJson(const std::vector<UserEntry>& users);
std::string UsersTable(const std::vector<UserEntry>& users);

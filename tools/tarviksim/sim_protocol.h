#pragma once
// The server's side of the command pipe: one request text in, one reply text out. Replies carry
// no line end and fit the monitor's 256-byte reply buffer.
#include "platform/os/ascii_text.h"
#include "simulation.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMaxReplySize = 256;

// Where one client connection stands in the user list.
struct UserCursor {
    bool started = false;  // a FIRSTUSER was seen on this connection
    std::size_t next = 0;
};

// Splits at spaces only, runs of spaces counting as one, as the monitor does.
inline std::vector<std::string_view> SplitTokens(std::string_view text) { return SplitWords(text, " "); }

// "STATUS <channel> <user> <state> <txBytes> <txPackets> <rxBytes> <rxPackets> <seconds> <costs>
// CAPI <capi status in hex>"
std::string FormatChannelStatus(int index, const SimChannel& channel);

// "USER <name> <number> <protocol> <ON|OFF>"
std::string FormatUser(const SimUserState& user);

// Answers one request at the simulation's current time. Refusals begin with "TIMEOUT", the one
// failure the monitor recognises, followed by the reason.
std::string HandleRequest(Simulation& simulation, std::string_view request, UserCursor& cursor);

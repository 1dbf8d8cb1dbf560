#pragma once
// Faults the server can be told to make, so that clients are tested against a misbehaving peer.
// Syntax of one fault: KIND[:VALUE][/COMMAND][@FIRST[-[LAST]]]
//   KIND     delay (VALUE ms, default 3000), timeout, short (keep VALUE tokens; default one fewer
//            than the monitor needs), oversize (VALUE bytes, default 300), garbage (VALUE random
//            bytes, default 64), close (hang up instead of answering), vanish (stop serving and
//            remove the socket), crash (stop at once, leaving a socket file nobody answers on),
//            endless (NEXTUSER never ends: made-up users for ever), cp850 (user names get code page
//            850 letters), longname (user names grow until the reply fills 256 bytes), crlf (user
//            names get a CR LF inside), hostile (the server's users are HostileUsers(),
//            whose names try to break a client; no value, command or range)
//   COMMAND  only requests with this first word (any case); default: every request
//   @RANGE   only the FIRST-th to LAST-th request that the fault matches, counted from 1 across
//            all clients; "@3" one request, "@3-" from the third on; default: all of them
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

struct SimFault {
    enum class Kind {
        Delay, Timeout, Short, Oversize, Garbage, Close, Vanish, Crash, Endless, Cp850, LongName, CrLf, Hostile
    };
    Kind kind = Kind::Timeout;
    std::optional<std::int64_t> value;
    std::string command;  // upper case; empty: every command
    std::uint64_t first = 1;
    std::uint64_t last = UINT64_MAX;
    std::uint64_t matched = 0;  // requests matched so far
};

// Parses one fault; on failure returns nothing and puts the reason into error.
std::optional<SimFault> ParseFault(std::string_view text, std::string& error);

// Whether the server is to know the hostile users (sim_users.h).
bool HasHostileUsers(const std::vector<SimFault>& faults);

struct FaultOutcome {
    std::int64_t delayMillis = 0;
    bool closeConnection = false;
    enum class End { None, Vanish, Crash };
    End serverEnd = End::None;  // the server itself goes away instead of answering
    std::string reply;
};

// Applies the faults that fall on this request to the reply the server would give. Delays add
// up; of the faults that change the reply, the first listed wins. A name fault rewrites the user
// name word of USER and STATUS replies the same way each time, so a row and its channel agree.
FaultOutcome ApplyFaults(std::vector<SimFault>& faults, std::string_view request, std::string reply,
                         std::mt19937& random);

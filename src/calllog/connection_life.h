#pragma once
// A connection's life as the polls see it. A connection runs from the first sample of a channel
// that names a user in state 'Y' (dialling) or 'G' (connected) until a sample of that channel
// names another user or shows the channel back in 'R'; then it is one finished record.
//
// A query that fails (the server lost) ends nothing: the line belongs to the server, and a lost
// command pipe says nothing about whether the call still runs. The connection stays open and is
// marked, since its end, when it comes, was not seen as it happened: the first good sample after
// the gap decides (the same user still up: it goes on; 'R' for the user: it ended with that
// sample's counters; another user or a restarted server: it ended with the values seen last).
#include "pipe/server_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LoggedConnection {
    std::int64_t start = 0;  // calendar seconds
    std::int64_t end = 0;
    std::string name;  // code page 850 bytes, as the server sent them
    std::string number;
    std::string protocol;
    std::int64_t bChannel = 0;  // 1 or 2 as the server counts them
    std::int32_t seconds = 0;   // the server's duration
    std::uint32_t rxBytes = 0;
    std::uint32_t txBytes = 0;
    std::uint32_t costs = 0;
    std::int32_t capiStatus = 0;
    bool serverLost = false;    // some polls failed while it ran
    bool monitorEnded = false;  // still running when the monitor ended

    bool operator==(const LoggedConnection&) const = default;
};

class ConnectionLife {
public:
    // A good sample of channel 0 or 1; the connection it ended, if it ended one.
    std::optional<LoggedConnection> Sampled(int channel, const ChannelStatus& sample);
    // The query of channel failed.
    void QueryFailed(int channel);
    // The monitor ends at calendar second now: every connection still running, ended.
    std::vector<LoggedConnection> MonitorEnds(std::int64_t now);

    // The connection running on channel, to add what the samples do not carry (number, protocol).
    LoggedConnection* Running(int channel);

private:
    struct Open {
        LoggedConnection record;
        ChannelStatus last;
    };
    static Open Begin(const ChannelStatus& sample);
    static LoggedConnection Finish(Open& open, const ChannelStatus& values, std::int64_t end);

    std::array<std::optional<Open>, kChannelCount> open_;
};

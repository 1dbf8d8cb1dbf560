#pragma once
// One look at the server for a scrape: both B channels, and the number of users it knows. The
// user list is read at most once a minute, and again whenever the pipe was opened anew (the
// server may be another one), since a list costs one exchange per user.
#include "pipe/command_pipe.h"
#include "pipe/server_records.h"
#include "platform/os/os2_codes.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

struct ServerSnapshot {
    bool up = false;  // every exchange of this look worked
    std::chrono::duration<double> exchangeTime{};  // how long its requests took together
    ChannelSamples channels{};  // only while up
    std::size_t users = 0;      // only while up
    // While down: the request that failed and its result, for the log.
    std::string failedRequest;
    os2::Result failure = os2::NO_ERROR;
};

inline constexpr std::chrono::seconds kUserListInterval{60};

class ServerSampler {
public:
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

    // budget: how long one look may wait for the server in all, the pipe's reply time-out.
    explicit ServerSampler(std::string pipeName, std::chrono::milliseconds budget = kPipeReplyTimeout,
                           SteadyClock now = std::chrono::steady_clock::now);
    ServerSampler(const ServerSampler&) = delete;
    ServerSampler& operator=(const ServerSampler&) = delete;

    ServerSnapshot Sample();
    const std::string& PipeName() const { return pipeName_; }

private:
    // Gives the next request what is left of the budget; false when nothing is.
    bool NarrowTimeout(std::chrono::steady_clock::time_point deadline);
    os2::Result ReadUserList(std::chrono::steady_clock::time_point deadline, std::size_t& users,
                             std::string& failedRequest);

    std::string pipeName_;  // the pipe reads it, zero-terminated, at each open
    std::chrono::milliseconds budget_;
    std::chrono::milliseconds replyTimeout_;
    SteadyClock now_;
    CommandPipe pipe_;
    ChannelSamples samples_{};
    bool usersKnown_ = false;
    std::size_t users_ = 0;
    std::chrono::steady_clock::time_point usersReadAt_{};
    std::uint64_t usersOpening_ = 0;
};

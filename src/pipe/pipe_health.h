#pragma once
// How the command pipe has fared, from the exchanges the monitor makes anyway: when it was last
// opened, how long the replies took, what failed, how often it had to be opened again, how old
// the last good reply is. Nothing here asks the server anything.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

class PipeHealth {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kSlowestSpan{60};

    // One exchange ended: ok when it had a reply; opened when it had to open the pipe first;
    // openAfter when the pipe is still open after it. wallNow: calendar seconds, for
    // "connected since".
    void Exchanged(bool ok, Clock::time_point started, Clock::time_point finished, bool opened, bool openAfter,
                   std::int64_t wallNow);

    std::optional<std::int64_t> ConnectedSince() const { return connectedSince_; }
    std::optional<Clock::duration> LastRoundTrip() const;
    // The slowest reply that came within kSlowestSpan before now.
    std::optional<Clock::duration> SlowestRecently(Clock::time_point now) const;
    std::uint64_t FailedRequests() const { return failed_; }
    std::uint64_t Reconnections() const { return reconnections_; }
    std::optional<Clock::duration> LastGoodReplyAge(Clock::time_point now) const;

private:
    struct Reply {
        Clock::time_point at;
        Clock::duration took;
    };
    std::optional<std::int64_t> connectedSince_;
    bool everOpened_ = false;
    // The replies of the last minute, oldest first; the last good one is always among them.
    std::deque<Reply> recent_;
    std::uint64_t failed_ = 0;
    std::uint64_t reconnections_ = 0;
};

// The pipe lamp's tool tip: one line a figure, German like the window. socketPath empty: the
// name does not lead to a socket.
std::string PipeHealthText(const PipeHealth& health, std::string_view pipeName, std::string_view socketPath,
                           PipeHealth::Clock::time_point now);

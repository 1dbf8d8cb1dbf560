#include "server_sampler.h"

#include "pipe/monitor_protocol.h"
#include "pipe/user_list_bound.h"
#include "platform/os/calendar_clock.h"

#include <span>

ServerSampler::ServerSampler(std::string pipeName, std::chrono::milliseconds budget, SteadyClock now)
    : pipeName_(std::move(pipeName)),
      budget_(budget),
      replyTimeout_(budget),
      now_(std::move(now)),
      pipe_(std::span<const char>(pipeName_.c_str(), pipeName_.size() + 1), &replyTimeout_)
{
    for (auto& sample : samples_)
        sample.state = 'R';
}

bool ServerSampler::NarrowTimeout(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now_());
    if (left <= std::chrono::milliseconds::zero())
        return false;
    replyTimeout_ = left;
    return true;
}

os2::Result ServerSampler::ReadUserList(std::chrono::steady_clock::time_point deadline, std::size_t& users,
                                        std::string& failedRequest)
{
    UserListBound bound;
    std::size_t taken = 0;
    for (bool first = true;; first = false) {
        failedRequest = first ? "FIRSTUSER" : "NEXTUSER";
        if (!NarrowTimeout(deadline))
            return os2::ERROR_TIMEOUT;
        UserEntry entry;
        const os2::Result result = QueryUser(pipe_, first, &entry);
        if (result == os2::ERROR_INVALID_LIST_FORMAT)
            break;  // the end of the list
        if (result != os2::NO_ERROR)
            return result;
        if (!bound.Take(entry))
            break;  // a list that does not end, or starts over, counts as far as it went once
        ++taken;
    }
    failedRequest.clear();
    users = taken;
    return os2::NO_ERROR;
}

ServerSnapshot ServerSampler::Sample()
{
    ServerSnapshot snapshot;
    const auto start = now_();
    const auto deadline = start + budget_;
    auto fail = [&](std::string request, os2::Result result) {
        snapshot.failedRequest = std::move(request);
        snapshot.failure = result;
        snapshot.exchangeTime = now_() - start;
        return snapshot;
    };
    // A server that was restarted since the last scrape has closed the connection that scrape
    // used; that is not a lost server, so the first request is tried once more on a new one.
    bool mayRetry = pipe_.IsOpen();
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        const std::string request = "CHANNELSTATUS " + std::to_string(channel);
        if (!NarrowTimeout(deadline))
            return fail(request, os2::ERROR_TIMEOUT);
        os2::Result result =
            QueryChannelStatus(pipe_, SystemCalendarSeconds, static_cast<std::int32_t>(channel), &samples_[channel]);
        if (result == os2::ERROR_BROKEN_PIPE && mayRetry && NarrowTimeout(deadline))
            result = QueryChannelStatus(pipe_, SystemCalendarSeconds, static_cast<std::int32_t>(channel),
                                        &samples_[channel]);
        mayRetry = false;
        if (result != os2::NO_ERROR)
            return fail(request, result);
    }
    if (!usersKnown_ || pipe_.Opening() != usersOpening_ || now_() - usersReadAt_ >= kUserListInterval) {
        std::size_t users = 0;
        std::string failedRequest;
        const os2::Result result = ReadUserList(deadline, users, failedRequest);
        if (result != os2::NO_ERROR) {
            usersKnown_ = false;
            return fail(failedRequest, result);
        }
        usersKnown_ = true;
        users_ = users;
        usersReadAt_ = now_();
        usersOpening_ = pipe_.Opening();
    }
    snapshot.up = true;
    snapshot.channels = samples_;
    snapshot.users = users_;
    snapshot.exchangeTime = now_() - start;
    return snapshot;
}

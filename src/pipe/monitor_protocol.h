#pragma once
// The four commands the monitor sends to the server, and the records that carry its answers. Each
// comes twice over one set of rules: as a call that waits for its reply (tools, tests), and as a
// request on a PipeRequestQueue whose handler gets the result when the reply is there (the
// monitor window, which never waits).
#include "pipe/command_pipe.h"
#include "pipe/pipe_request_queue.h"
#include "pipe/pipe_transport.h"
#include "pipe/server_records.h"
#include "platform/os/calendar_clock.h"

#include <cstdint>
#include <functional>
#include <string>

inline constexpr std::size_t kRequestBufferSize = 64;  // a request has at most 63 characters

// Each sends one request through PipeTransact on the command pipe and returns 0 or an OS/2 code
// (87, 111, 153, 230, 640, or the transport's code). A record passed in is changed only on
// success. A user name goes out as the bytes it holds; one with a space or a zero byte is refused
// with 87 and a request longer than 63 characters with 111, in both cases before anything is sent.
// A channel sample is stamped with clock's time when its reply arrives, and its rate is reckoned
// against the sample that *status holds before.
[[nodiscard]] os2::Result QueryChannelStatus(CommandPipe& pipe, const CalendarClock& clock, std::int32_t channel,
                                             ChannelStatus* status);
[[nodiscard]] os2::Result QueryUser(CommandPipe& pipe, bool first, UserEntry* entry);
[[nodiscard]] os2::Result ConnectUser(CommandPipe& pipe, const std::string& userName, bool dial);
[[nodiscard]] os2::Result SetUserAutodial(CommandPipe& pipe, const std::string& userName, bool on);

// The same four on a queue: the request is asked (see PipeRequestQueue::Ask for the order) and
// the handler gets the code above once the reply or the failure is there, with the record the
// reply carried (a default one unless the code is 0). A request refused before sending calls the
// handler at once.
using ResultHandler = std::function<void(os2::Result)>;
using ChannelStatusHandler = std::function<void(os2::Result, const ChannelStatus& sample)>;
using UserHandler = std::function<void(os2::Result, UserEntry entry)>;
// previous: the channel's last sample, which the new one's rate is reckoned against.
void AskChannelStatus(PipeRequestQueue& queue, CalendarClock clock, std::int32_t channel, const ChannelStatus& previous,
                      ChannelStatusHandler done);
void AskUser(PipeRequestQueue& queue, bool first, UserHandler done);
void AskConnectUser(PipeRequestQueue& queue, const std::string& userName, bool dial, ResultHandler done = {});
void AskSetUserAutodial(PipeRequestQueue& queue, const std::string& userName, bool on, ResultHandler done = {});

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

// Each sends one request through PipeTransact on the command pipe (its name, handle slot and reply
// time-out) and returns 0 or an OS/2 code (87, 111, 153, 230, 640, or the
// transport's code). A record passed in is changed only on success. A user name goes out as the
// bytes it holds; one with a space or a zero byte is refused with 87 and a request longer than 63
// characters with 111, in both cases before anything is sent.
// A channel sample is stamped with clock's time when its reply arrives.
os2::Result QueryChannelStatus(const CommandPipe& pipe, const CalendarClock& clock, std::int32_t channel,
                               ChannelStatus* status);
os2::Result QueryUser(const CommandPipe& pipe, bool first, UserEntry* entry);
os2::Result ConnectUser(const CommandPipe& pipe, const std::string& userName, bool dial);
os2::Result SetUserAutodial(const CommandPipe& pipe, const std::string& userName, bool on);

// The same four on a queue: the request is asked (see PipeRequestQueue::Ask for the order) and
// done gets the code above once the reply or the failure is there. The record must live until
// then; it is changed only on success. A request refused before sending calls done at once.
using ResultHandler = std::function<void(os2::Result)>;
void AskChannelStatus(PipeRequestQueue& queue, CalendarClock clock, std::int32_t channel, ChannelStatus* status,
                      ResultHandler done);
void AskUser(PipeRequestQueue& queue, bool first, UserEntry* entry, ResultHandler done);
void AskConnectUser(PipeRequestQueue& queue, const std::string& userName, bool dial, ResultHandler done = {});
void AskSetUserAutodial(PipeRequestQueue& queue, const std::string& userName, bool on, ResultHandler done = {});

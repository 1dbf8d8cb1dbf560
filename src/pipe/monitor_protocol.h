#pragma once
// The four commands the monitor sends to the server, and the records that carry its answers. Each
// comes twice over one set of rules: as a call that waits for its reply (tools, tests), and as a
// request on a PipeRequestQueue whose handler gets the result when the reply is there (the
// monitor window, which never waits).
#include "pipe/pipe_request_queue.h"
#include "pipe/pipe_transport.h"
#include "platform/os/calendar_clock.h"

#include <cstdint>
#include <functional>
#include <string>

struct ProgramState;

// One sample of one B channel. Texts are code page 850 bytes as the server sent them.
struct ChannelStatus {
    char state = 0;
    std::string userName;
    std::int32_t channel = 0;
    std::uint32_t rxBytes = 0;
    std::uint32_t txBytes = 0;
    std::uint32_t rxPackets = 0;
    std::uint32_t txPackets = 0;
    std::int32_t seconds = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint32_t costs = 0;
    std::int32_t capiStatus = 0;
    std::int32_t sampleTime = 0;

    bool operator==(const ChannelStatus&) const = default;
};

// One user (connection) the server knows.
struct UserEntry {
    std::string name;
    std::string number;
    std::string protocol;
};

inline constexpr std::size_t kRequestBufferSize = 64;  // a request has at most 63 characters

// Each sends one request through PipeTransact with state.settings.pipeName and
// state.commandPipeHandle and returns 0 or an OS/2 code (87, 111, 153, 230, 640, or the
// transport's code). A record passed in is changed only on success. A user name goes out as the
// bytes it holds; one with a space or a zero byte is refused with 87 and a request longer than 63
// characters with 111, in both cases before anything is sent.
os2::Result QueryChannelStatus(ProgramState& state, std::int32_t channel, ChannelStatus* status);
os2::Result QueryUser(ProgramState& state, bool first, UserEntry* entry);
os2::Result ConnectUser(ProgramState& state, const std::string& userName, bool dial);
os2::Result SetUserAutodial(ProgramState& state, const std::string& userName, bool on);

// The same four on a queue: the request is asked (see PipeRequestQueue::Ask for the order) and
// done gets the code above once the reply or the failure is there. The record must live until
// then; it is changed only on success. A request refused before sending calls done at once.
using ResultHandler = std::function<void(os2::Result)>;
void AskChannelStatus(PipeRequestQueue& queue, CalendarClock clock, std::int32_t channel, ChannelStatus* status,
                      ResultHandler done);
void AskUser(PipeRequestQueue& queue, bool first, UserEntry* entry, ResultHandler done);
void AskConnectUser(PipeRequestQueue& queue, const std::string& userName, bool dial, ResultHandler done = {});
void AskSetUserAutodial(PipeRequestQueue& queue, const std::string& userName, bool on, ResultHandler done = {});

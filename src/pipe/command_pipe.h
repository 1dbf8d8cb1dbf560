#pragma once
// The command pipe as the program shares it: the name it is opened by, the handle while it is open
// and how long an exchange may wait for the server. All three belong to the program; this only
// points at them, so that a new name or time-out counts from the next exchange on.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

using PipeHandle = std::uint32_t;  // 0: not open

// How long one exchange waits for the server. A healthy local server answers in microseconds; one
// that never answers must not hold up the window for good.
inline constexpr std::chrono::milliseconds kPipeReplyTimeout{2000};

struct CommandPipe {
    std::span<const char> name;  // zero-terminated within the span; read whenever the pipe is opened
    PipeHandle* handle = nullptr;
    const std::chrono::milliseconds* replyTimeout = nullptr;

    std::string_view Name() const { return {name.data(), ::strnlen(name.data(), name.size())}; }
    std::chrono::milliseconds ReplyTimeout() const { return replyTimeout ? *replyTimeout : kPipeReplyTimeout; }
};

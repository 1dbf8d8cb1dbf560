#pragma once
// The command pipe as the program shares it: the name it is opened by, the handle while it is open
// and how long an exchange may wait for the server. All three belong to the program; this only
// points at them, so that a new name or time-out counts from the next exchange on.
#include "pipe/pipe_transport.h"

#include <chrono>
#include <cstring>
#include <span>
#include <string_view>

struct CommandPipe {
    std::span<const char> name;  // zero-terminated within the span; read whenever the pipe is opened
    PipeHandle* handle = nullptr;
    const std::chrono::milliseconds* replyTimeout = nullptr;

    std::string_view Name() const { return {name.data(), ::strnlen(name.data(), name.size())}; }
    std::chrono::milliseconds ReplyTimeout() const { return replyTimeout ? *replyTimeout : kPipeReplyTimeout; }
};

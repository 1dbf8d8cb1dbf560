#pragma once
// The command pipe as the program holds it: the name it is opened by, the handle while it is open
// and how long an exchange may wait for the server. The name and the time-out belong to the
// program's settings and are only pointed at, so that a new name or time-out counts from the next
// exchange on; the handle belongs to this object alone, which closes it at the end.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

using PipeHandle = std::uint32_t;  // 0: not open

// How long one exchange waits for the server. A healthy local server answers in microseconds; one
// that never answers must not hold up the window for good.
inline constexpr std::chrono::milliseconds kPipeReplyTimeout{2000};

class CommandPipe {
public:
    // name: zero-terminated within the span, read whenever the pipe is opened. replyTimeout: none
    // is kPipeReplyTimeout.
    explicit CommandPipe(std::span<const char> name, const std::chrono::milliseconds* replyTimeout = nullptr)
        : name_(name), replyTimeout_(replyTimeout)
    {
    }
    ~CommandPipe() { Close(); }
    CommandPipe(const CommandPipe&) = delete;
    CommandPipe& operator=(const CommandPipe&) = delete;

    std::string_view Name() const { return {name_.data(), ::strnlen(name_.data(), name_.size())}; }
    std::chrono::milliseconds ReplyTimeout() const { return replyTimeout_ ? *replyTimeout_ : kPipeReplyTimeout; }

    bool IsOpen() const { return handle_ != 0; }
    // How often the pipe was opened since the start.
    std::uint64_t OpenCount() const { return openCount_; }
    // Which opening is open now (its number in OpenCount's count), 0 while the pipe is closed. Two
    // looks that differ mean the pipe was opened, closed, or closed and opened again in between:
    // the server may be another one, or know other users.
    std::uint64_t Opening() const { return IsOpen() ? openCount_ : 0; }

    // The open handle, opening the pipe by its name first when it is closed; 0 when that fails.
    PipeHandle Open();
    // The handle of the open pipe, 0 while it is closed.
    PipeHandle Handle() const { return handle_; }
    // Closes the pipe, so that the next exchange opens it again (by a new name, perhaps).
    void Close();
    // Closes it only while it is still the pipe that handle names: an exchange that failed late
    // must not close a pipe that was opened again meanwhile.
    void CloseIfStill(PipeHandle handle);

private:
    std::span<const char> name_;
    const std::chrono::milliseconds* replyTimeout_;
    PipeHandle handle_ = 0;
    std::uint64_t openCount_ = 0;
};

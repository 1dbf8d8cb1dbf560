#pragma once
// One exchange on the command pipe, taken apart into steps that never wait: the lazy open and
// the send happen at once, then the exchange waits for its socket (or its deadline) and goes on
// when told. Whoever waits decides how: PipeTransact with poll(), the monitor in its event loop.
// The rules are the transport's: one request and one reply, a failure closes the handle and
// clears it, the reply is cut at its first zero byte and only a success hands it out.
#include "pipe/pipe_transport.h"

#include <chrono>
#include <string>
#include <string_view>

using PipeClock = std::chrono::steady_clock;

class PipeExchange {
public:
    enum class Wait { none, readable, writable };

    // Opens the pipe when it is closed (230 at once when that fails) and sends request. The whole
    // exchange must end within the pipe's reply time-out of now. The pipe outlives the exchange.
    PipeExchange(CommandPipe& pipe, std::string_view request, PipeClock::time_point now = PipeClock::now());
    ~PipeExchange();
    PipeExchange(const PipeExchange&) = delete;
    PipeExchange& operator=(const PipeExchange&) = delete;

    // Goes as far as it can without waiting: after the socket became ready, or at the deadline
    // (no reply by then is ERROR_TIMEOUT). Harmless when nothing has changed.
    void Continue(PipeClock::time_point now = PipeClock::now());
    // Ends an exchange that still waits, as a failed one (ERROR_BROKEN_PIPE): the handle is closed.
    void Abandon();

    bool Finished() const { return wait_ == Wait::none; }
    Wait Waiting() const { return wait_; }
    int Descriptor() const;  // what to wait on while Waiting() is not none
    PipeClock::time_point Deadline() const { return deadline_; }

    // Once finished: the transport's result, and on success the reply.
    [[nodiscard]] os2::Result Result() const { return result_; }
    const std::string& Reply() const { return reply_; }

private:
    void Send(PipeClock::time_point now);
    void Receive(PipeClock::time_point now);
    void Succeed(const char* buffer, std::size_t received);
    void Fail(os2::Result result);

    CommandPipe& pipe_;
    PipeHandle handle_ = 0;
    std::string request_;
    PipeClock::time_point deadline_;
    Wait wait_ = Wait::none;
    os2::Result result_ = os2::NO_ERROR;
    std::string reply_;
};

// Waits with poll() until the exchange has finished.
void RunToEnd(PipeExchange& exchange);

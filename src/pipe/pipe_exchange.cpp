#include "pipe/pipe_exchange.h"

#include "platform/os/named_pipe.h"

#include <poll.h>

#include <cerrno>
#include <cstring>

PipeExchange::PipeExchange(CommandPipe& pipe, std::string_view request, PipeClock::time_point now)
    : pipe_(pipe), request_(request),
      // A wait of zero would be no wait at all; the shortest is one millisecond, as the socket's.
      deadline_(now + std::max(pipe.ReplyTimeout(), std::chrono::milliseconds{1}))
{
    handle_ = pipe_.Open();
    if (handle_ == 0) {
        result_ = os2::ERROR_BAD_PIPE;
        return;
    }
    Send(now);
}

PipeExchange::~PipeExchange() = default;

int PipeExchange::Descriptor() const { return wait_ == Wait::none ? -1 : PipeDescriptor(handle_); }

void PipeExchange::Continue(PipeClock::time_point now)
{
    if (wait_ == Wait::writable)
        Send(now);
    else if (wait_ == Wait::readable)
        Receive(now);
}

void PipeExchange::Abandon()
{
    if (wait_ != Wait::none)
        Fail(os2::ERROR_BROKEN_PIPE);
}

void PipeExchange::Send(PipeClock::time_point now)
{
    const os2::Result result = PipeSendNoWait(handle_, request_);
    if (result == os2::NO_ERROR) {
        wait_ = Wait::readable;
        Receive(now);
    } else if (result != os2::ERROR_NO_DATA) {
        Fail(result);
    } else if (now >= deadline_) {
        Fail(os2::ERROR_TIMEOUT);
    } else {
        wait_ = Wait::writable;
    }
}

void PipeExchange::Receive(PipeClock::time_point now)
{
    char buffer[kPipeReplySize] = {};
    std::size_t received = 0;
    const os2::Result result = PipeReceiveNoWait(handle_, buffer, sizeof buffer, &received);
    if (result == os2::NO_ERROR)
        Succeed(buffer, received);
    else if (result != os2::ERROR_NO_DATA)
        Fail(result);
    else if (now >= deadline_)
        Fail(os2::ERROR_TIMEOUT);
    else
        wait_ = Wait::readable;
}

void PipeExchange::Succeed(const char* buffer, std::size_t received)
{
    wait_ = Wait::none;
    result_ = os2::NO_ERROR;
    // A full buffer has no terminating zero of its own: the reply is at most what was received.
    const void* zero = std::memchr(buffer, 0, received);
    reply_.assign(buffer, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - buffer) : received);
}

void PipeExchange::Fail(os2::Result result)
{
    wait_ = Wait::none;
    result_ = result;
    pipe_.CloseIfStill(handle_);
}

void RunToEnd(PipeExchange& exchange)
{
    while (!exchange.Finished()) {
        const auto left = exchange.Deadline() - PipeClock::now();
        // Rounded up, so that the last poll does not wake just before the deadline.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        pollfd wait{exchange.Descriptor(), static_cast<short>(exchange.Waiting() == PipeExchange::Wait::writable ? POLLOUT : POLLIN), 0};
        if (ms > 0 && ::poll(&wait, 1, static_cast<int>(ms)) < 0 && errno != EINTR)
            exchange.Abandon();
        else
            exchange.Continue();
    }
}

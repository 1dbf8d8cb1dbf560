#pragma once
// The monitor's requests to the server, served one after the other in the order they were asked
// for, each as one exchange on the command pipe. Nothing here waits unless it is told to: an
// ExchangeWaiter (the monitor's event loop) says when the exchange in flight can go on, and its
// reply handler runs then. Without a waiter each exchange is waited for at once, with poll(),
// which is what tools and tests want.
#include "pipe/command_pipe.h"
#include "pipe/pipe_health.h"
#include "pipe/pipe_exchange.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

// Watches one descriptor for the exchange in flight: calls ready once it is ready for the wait
// asked for, or once the deadline has come, whichever is first. Soon calls ready once whatever
// else waits has had its turn. A new Watch or Soon replaces the old one; Unwatch drops it.
class ExchangeWaiter {
public:
    virtual ~ExchangeWaiter() = default;
    virtual void Watch(int descriptor, PipeExchange::Wait wait, PipeClock::time_point deadline,
                       std::function<void()> ready) = 0;
    virtual void Soon(std::function<void()> ready) = 0;
    virtual void Unwatch() = 0;
};

struct PipeRequest {
    std::string text;
    // The transport's result and, on success, the reply (cut at its first zero byte).
    std::function<void(os2::Result result, const std::string& reply)> done;
};

class PipeRequestQueue {
public:
    // The queue owns the command pipe opened by pipeName (zero-terminated within the span, read at
    // each open); replyTimeout as CommandPipe's.
    PipeRequestQueue(std::span<const char> pipeName, const std::chrono::milliseconds* replyTimeout,
                     ExchangeWaiter* waiter = nullptr);
    // An exchange still in flight is abandoned (its handler is not called) and the pipe closed, so
    // that its late reply can never be read as the answer to another request.
    ~PipeRequestQueue();
    PipeRequestQueue(const PipeRequestQueue&) = delete;
    PipeRequestQueue& operator=(const PipeRequestQueue&) = delete;

    // Queues request behind the others. One asked while a reply handler runs continues that
    // handler's run instead: it is served next, before the requests that wait, so that a run such
    // as the user list's FIRSTUSER and NEXTUSERs is never interrupted. Requests asked by one
    // handler keep their order.
    void Ask(PipeRequest request);

    // Nothing in flight and nothing waiting.
    bool Idle() const { return !exchange_ && waiting_.empty(); }

    // Closes the pipe, so that the next request opens it anew (under a new name). An exchange in
    // flight ends as failed (ERROR_BROKEN_PIPE) and its handler runs.
    void ClosePipe();

    // The monitor ends: the exchange in flight is abandoned (its handler is not called), what waits
    // is dropped and the pipe closed. Requests asked after that are dropped too, so that nothing
    // opens the pipe again.
    void Stop();

    // Whether the pipe is open and how often it was opened; requests open and close it.
    const CommandPipe& Pipe() const { return pipe_; }
    // How the exchanges served so far went.
    const PipeHealth& Health() const { return health_; }

private:
    void Pump();
    void Ready();
    void Finish();
    void NoteIfFinished();

    CommandPipe pipe_;
    ExchangeWaiter* waiter_;
    std::deque<PipeRequest> waiting_;
    std::unique_ptr<PipeExchange> exchange_;
    PipeRequest current_;
    bool awaitingTurn_ = false;  // an exchange that ended at once waits for the waiter's Soon
    bool pumping_ = false;
    bool stopped_ = false;
    bool handling_ = false;
    std::deque<PipeRequest> runNext_;  // asked by the handler that runs now
    PipeHealth health_;
    PipeClock::time_point startedAt_{};
    std::optional<PipeClock::time_point> finishedAt_;  // when the exchange in flight ended
    bool openedPipe_ = false;  // the exchange in flight opened the pipe
};

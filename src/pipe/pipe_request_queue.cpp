#include "pipe/pipe_request_queue.h"

#include "platform/os/calendar_clock.h"

#include <utility>

PipeRequestQueue::PipeRequestQueue(std::span<const char> pipeName, const std::chrono::milliseconds* replyTimeout,
                                   ExchangeWaiter* waiter)
    : pipe_(pipeName, replyTimeout), waiter_(waiter)
{
}

PipeRequestQueue::~PipeRequestQueue() { Stop(); }

void PipeRequestQueue::Stop()
{
    stopped_ = true;
    waiting_.clear();
    runNext_.clear();
    if (exchange_) {
        if (waiter_)
            waiter_->Unwatch();
        exchange_->Abandon();
        exchange_.reset();
    }
    pipe_.Close();
}

void PipeRequestQueue::Ask(PipeRequest request)
{
    if (stopped_)
        return;
    if (handling_) {
        runNext_.push_back(std::move(request));
        return;
    }
    waiting_.push_back(std::move(request));
    Pump();
}

void PipeRequestQueue::ClosePipe()
{
    if (exchange_ && !exchange_->Finished()) {
        if (waiter_)
            waiter_->Unwatch();
        exchange_->Abandon();
    }
    pipe_.Close();
    Pump();
}

// One loop serves everything, whoever calls it: a handler that asks or closes from inside runs
// no exchange of its own, so that the order stays the queue's and the stack stays flat.
void PipeRequestQueue::Pump()
{
    if (pumping_ || awaitingTurn_)
        return;
    pumping_ = true;
    for (;;) {
        if (exchange_) {
            if (!exchange_->Finished()) {
                waiter_->Watch(exchange_->Descriptor(), exchange_->Waiting(), exchange_->Deadline(),
                               [this] { Ready(); });
                break;
            }
            Finish();
            continue;
        }
        if (waiting_.empty())
            break;
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        const std::uint64_t opensBefore = pipe_.OpenCount();
        startedAt_ = PipeClock::now();
        finishedAt_.reset();
        exchange_ = std::make_unique<PipeExchange>(pipe_, current_.text);
        openedPipe_ = pipe_.OpenCount() != opensBefore;
        if (!waiter_)
            RunToEnd(*exchange_);
        NoteIfFinished();
        if (waiter_ && exchange_->Finished()) {
            // Answered (or failed) before anything waited: a fast server can do that again and
            // again over a long run, so the handler waits its turn, and the event loop gets one
            // between any two exchanges.
            awaitingTurn_ = true;
            waiter_->Soon([this] {
                awaitingTurn_ = false;
                Pump();
            });
            break;
        }
    }
    pumping_ = false;
}

void PipeRequestQueue::Ready()
{
    if (!exchange_)
        return;
    exchange_->Continue();
    NoteIfFinished();
    Pump();
}

// The round trip ends when the exchange does, not when its handler gets its turn.
void PipeRequestQueue::NoteIfFinished()
{
    if (exchange_ && exchange_->Finished() && !finishedAt_)
        finishedAt_ = PipeClock::now();
}

void PipeRequestQueue::Finish()
{
    const os2::Result result = exchange_->Result();
    health_.Exchanged(result == os2::NO_ERROR, startedAt_, finishedAt_.value_or(PipeClock::now()), openedPipe_,
                      pipe_.IsOpen(), SystemCalendarSeconds());
    const std::string reply = result == os2::NO_ERROR ? exchange_->Reply() : std::string();
    exchange_.reset();
    PipeRequest finished = std::move(current_);
    current_ = {};
    handling_ = true;
    if (finished.done)
        finished.done(result, reply);
    handling_ = false;
    // The run goes on before everything that waits, in the order its handler asked.
    while (!runNext_.empty()) {
        waiting_.push_front(std::move(runNext_.back()));
        runNext_.pop_back();
    }
}

#include "pipe/qt/event_loop_waiter.h"

#include <chrono>

EventLoopWaiter::EventLoopWaiter()
{
    deadline_.setSingleShot(true);
    // A coarse timer may fire early; the exchange would only have to be watched once more.
    deadline_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline_, &QTimer::timeout, [this] { Fire(); });
}

EventLoopWaiter::~EventLoopWaiter() { Unwatch(); }

void EventLoopWaiter::Watch(int descriptor, PipeExchange::Wait wait, PipeClock::time_point deadline,
                            std::function<void()> ready)
{
    const auto type = wait == PipeExchange::Wait::writable ? QSocketNotifier::Write : QSocketNotifier::Read;
    if (!notifier_ || notifier_->socket() != descriptor || notifier_->type() != type) {
        // The old one may be the sender whose signal is being handled right now.
        if (notifier_) {
            notifier_->setEnabled(false);
            notifier_.release()->deleteLater();
        }
        notifier_ = std::make_unique<QSocketNotifier>(descriptor, type);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Fire(); });
    }
    ready_ = std::move(ready);
    watching_ = true;
    notifier_->setEnabled(true);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PipeClock::now());
    deadline_.start(std::max<std::chrono::milliseconds>(left, std::chrono::milliseconds{0}));
}

// The deadline timer at 0: it fires once the event loop has handled what waits already.
void EventLoopWaiter::Soon(std::function<void()> ready)
{
    if (notifier_)
        notifier_->setEnabled(false);
    ready_ = std::move(ready);
    watching_ = false;
    deadline_.start(0);
}

void EventLoopWaiter::Unwatch()
{
    // Disabled before the exchange may close its descriptor: a closed one must not stay watched.
    if (notifier_)
        notifier_->setEnabled(false);
    deadline_.stop();
    ready_ = nullptr;
    watching_ = false;
}

// The notifier stays on while ready runs: when that watches the same descriptor again (the next
// request of a run, asked by the reply's handler), it is not turned off and on again, which
// would wake the event loop twice more. It is off before the loop gets its next turn.
void EventLoopWaiter::Fire()
{
    std::function<void()> ready = std::move(ready_);
    ready_ = nullptr;
    watching_ = false;
    deadline_.stop();
    if (ready)
        ready();
    if (!watching_ && notifier_)
        notifier_->setEnabled(false);
}

#pragma once
// Lets the Qt event loop wait for the exchange in flight: a socket notifier for its descriptor and
// a precise single-shot timer for its deadline, so the window goes on painting and taking input
// while the server thinks, and the exchange goes on as soon as either fires.
#include "pipe/pipe_request_queue.h"

#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>

class EventLoopWaiter : public ExchangeWaiter {
public:
    EventLoopWaiter();
    ~EventLoopWaiter() override;
    EventLoopWaiter(const EventLoopWaiter&) = delete;
    EventLoopWaiter& operator=(const EventLoopWaiter&) = delete;

    void Watch(int descriptor, PipeExchange::Wait wait, PipeClock::time_point deadline,
               std::function<void()> ready) override;
    void Soon(std::function<void()> ready) override;
    void Unwatch() override;

private:
    void Fire();

    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer deadline_;
    std::function<void()> ready_;
    bool watching_ = false;  // a Watch waits for its descriptor
};

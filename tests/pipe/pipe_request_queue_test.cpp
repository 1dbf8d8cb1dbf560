// The request queue with a waiter that the test drives by hand, as an event loop would: which
// request goes out when, what a handler is told, and what becomes of the pipe when an exchange
// fails, is closed under it, or is left behind.
#include "pipe/pipe_request_queue.h"
#include "platform/os/named_pipe.h"
#include "support/scripted_pipe_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Server = ScriptedPipeServer;

// Remembers what the queue asked it to watch; the test says when the moment has come.
class HandDrivenWaiter : public ExchangeWaiter {
public:
    void Watch(int descriptor, PipeExchange::Wait, PipeClock::time_point deadline, std::function<void()> ready) override
    {
        descriptor_ = descriptor;
        deadline_ = deadline;
        ready_ = std::move(ready);
    }
    void Soon(std::function<void()> ready) override
    {
        descriptor_ = -1;
        ready_ = std::move(ready);
    }
    void Unwatch() override { ready_ = nullptr; }

    bool Watching() const { return static_cast<bool>(ready_); }
    // As the event loop: waits until the socket is readable or the deadline is there, then fires.
    void FireWhenReady()
    {
        ASSERT_TRUE(Watching());
        if (descriptor_ < 0) {
            std::function<void()> soon = std::move(ready_);
            soon();
            return;
        }
        pollfd wait{descriptor_, POLLIN, 0};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - PipeClock::now());
        ::poll(&wait, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        // The deadline counts only once it has passed, as a timer would see it.
        while (!(wait.revents & POLLIN) && PipeClock::now() < deadline_)
            ::poll(&wait, 1, 1);
        std::function<void()> ready = std::move(ready_);
        ready();
    }

private:
    int descriptor_ = -1;
    PipeClock::time_point deadline_;
    std::function<void()> ready_;
};

void WaitUntilHeard(const Server& server, std::size_t requests)
{
    const auto until = PipeClock::now() + 2s;
    while (server.Requests().size() < requests && PipeClock::now() < until)
        ::poll(nullptr, 0, 1);
}

class PipeRequestQueueTest : public ::testing::Test {
protected:
    PipeRequest Logged(std::string text, std::function<void()> then = {})
    {
        return {text, [this, text, then = std::move(then)](os2::Result result, const std::string& reply) {
                    answers.push_back(text + "=" + std::to_string(result) + ":" + reply);
                    if (then)
                        then();
                }};
    }

    TempPipeRoot pipeRoot;
    char pipeName[260] = "\\PIPE\\TARVIK.CMD";
    std::chrono::milliseconds timeout = 150ms;
    HandDrivenWaiter waiter;
    PipeRequestQueue queue{pipeName, &timeout, &waiter};
    const CommandPipe& pipe = queue.Pipe();
    std::vector<std::string> answers;
};

TEST_F(PipeRequestQueueTest, RequestsGoOutOneAtATimeAndAHandlersOwnRequestsGoFirst)
{
    Server server;
    server.Push({Server::Text("a"), Server::Text("a1"), Server::Text("a2"), Server::Text("b"), Server::Text("c")});
    queue.Ask(Logged("A", [this] {
        queue.Ask(Logged("A1"));
        queue.Ask(Logged("A2"));
    }));
    queue.Ask(Logged("B"));
    queue.Ask(Logged("C"));
    // Only the first is on the wire while its reply is awaited: anything else would have been
    // sent by now, since nothing has fired.
    WaitUntilHeard(server, 1);
    ::poll(nullptr, 0, 20);
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(queue.Idle());
    while (waiter.Watching())
        waiter.FireWhenReady();
    EXPECT_TRUE(queue.Idle());
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"A", "A1", "A2", "B", "C"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"A=0:a", "A1=0:a1", "A2=0:a2", "B=0:b", "C=0:c"}));
    EXPECT_EQ(server.Connections(), 1u);
}

TEST_F(PipeRequestQueueTest, ASilentServerTimesOutClosesThePipeAndTheNextRequestOpensItAnew)
{
    Server server;
    server.Push({Server::Silence(), Server::Text("later")});
    queue.Ask(Logged("A"));
    queue.Ask(Logged("B"));
    ASSERT_TRUE(pipe.IsOpen());
    const std::uint64_t first = pipe.Opening();
    waiter.FireWhenReady();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "A=640:");
    // B went out on a new connection at once; the old handle is gone.
    EXPECT_TRUE(pipe.IsOpen());
    EXPECT_NE(pipe.Opening(), first);
    waiter.FireWhenReady();
    EXPECT_EQ(answers.back(), "B=0:later");
    EXPECT_EQ(server.Connections(), 2u);

    // The queue's own account of it, for the pipe lamp.
    const PipeHealth& health = queue.Health();
    EXPECT_EQ(health.FailedRequests(), 1u);
    EXPECT_EQ(health.Reconnections(), 1u);
    EXPECT_TRUE(health.ConnectedSince());
    ASSERT_TRUE(health.LastRoundTrip());
    EXPECT_LT(*health.LastRoundTrip(), timeout) << "B's reply, not A's time-out";
    EXPECT_EQ(health.SlowestRecently(PipeClock::now()), health.LastRoundTrip());
}

TEST_F(PipeRequestQueueTest, ClosingThePipeEndsTheExchangeInFlightAndItsLateReplyIsNeverRead)
{
    Server server;
    server.Push({Server::Delayed("late", 50ms), Server::Text("fresh")});
    queue.Ask(Logged("A"));
    WaitUntilHeard(server, 1);
    queue.ClosePipe();
    EXPECT_EQ(answers, (std::vector<std::string>{"A=109:"}));
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_FALSE(waiter.Watching());
    queue.Ask(Logged("B"));
    waiter.FireWhenReady();
    EXPECT_EQ(answers.back(), "B=0:fresh");
}

TEST_F(PipeRequestQueueTest, AnAnswerThatIsThereAtOnceStillWaitsForTheEventLoopsTurn)
{
    // Without a server every open fails at once: each answer is ready before Ask returns.
    queue.Ask(Logged("A"));
    queue.Ask(Logged("B"));
    EXPECT_TRUE(answers.empty());
    waiter.FireWhenReady();
    EXPECT_EQ(answers, (std::vector<std::string>{"A=230:"}));
    waiter.FireWhenReady();
    EXPECT_EQ(answers, (std::vector<std::string>{"A=230:", "B=230:"}));
    EXPECT_TRUE(queue.Idle());
}

TEST_F(PipeRequestQueueTest, WithoutAWaiterEveryRequestIsAnsweredBeforeAskReturns)
{
    Server server;
    server.Push({Server::Text("x"), Server::Text("y")});
    PipeRequestQueue inPlace(pipeName, &timeout);
    inPlace.Ask(Logged("X", [&] { inPlace.Ask(Logged("Y")); }));
    EXPECT_EQ(answers, (std::vector<std::string>{"X=0:x", "Y=0:y"}));
    EXPECT_TRUE(inPlace.Idle());
}

TEST(PipeRequestQueueEnd, AQueueLeftWithARequestInFlightClosesThePipeWithoutAnAnswer)
{
    TempPipeRoot pipeRoot;
    Server server;
    server.Push(Server::Silence());
    char pipeName[260] = "\\PIPE\\TARVIK.CMD";
    std::chrono::milliseconds timeout = 10s;
    HandDrivenWaiter waiter;
    bool answered = false;
    PipeHandle handle = 0;
    {
        PipeRequestQueue queue(pipeName, &timeout, &waiter);
        queue.Ask({"A", [&](os2::Result, const std::string&) { answered = true; }});
        handle = queue.Pipe().Handle();
        ASSERT_NE(handle, 0u);
    }
    EXPECT_FALSE(answered);
    EXPECT_EQ(PipeDescriptor(handle), -1) << "the handle is closed";
}

}  // namespace

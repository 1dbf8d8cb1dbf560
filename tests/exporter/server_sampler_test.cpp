#include "server_sampler.h"

#include "support/scripted_pipe_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A server of three users whose channel 0 is connected; it hangs up after the answer to the
// request named in hangUpAfter, once.
class ThreeUserServer {
public:
    explicit ThreeUserServer(std::chrono::milliseconds delay = 0ms)
        : server_(kTestPipeName, [this, delay](std::string_view request) {
              const std::lock_guard lock(mutex_);
              std::string reply = Answer(request);
              if (!hangUpAfter_.empty() && request == hangUpAfter_) {
                  hangUpAfter_.clear();
                  return ScriptedPipeServer::TextThenHangUp(reply);
              }
              return ScriptedPipeServer::Delayed(reply, delay);
          })
    {
    }

    void HangUpAfter(std::string request)
    {
        const std::lock_guard lock(mutex_);
        hangUpAfter_ = std::move(request);
    }
    // The requests since the last call.
    std::vector<std::string> TakeRequests()
    {
        const auto all = server_.Requests();
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

private:
    std::string Answer(std::string_view request)
    {
        if (request == "CHANNELSTATUS 0")
            return "STATUS 0 Zentrale G 100 2 2000 3 60 2 CAPI 0x0000";
        if (request == "CHANNELSTATUS 1")
            return "STATUS 1 - R 0 0 0 0 0 0 CAPI 0x3490";
        if (request == "FIRSTUSER")
            next_ = 0;
        static const char* const users[] = {"USER Zentrale 030 X.75 OFF", "USER Mailbox 069 HDLC OFF",
                                            "USER Internet 0192 PPP ON"};
        return next_ < 3 ? users[next_++] : "END";
    }

    std::mutex mutex_;
    std::string hangUpAfter_;
    std::size_t next_ = 0;
    std::size_t seen_ = 0;
    ScriptedPipeServer server_;
};

const std::vector<std::string> kChannels = {"CHANNELSTATUS 0", "CHANNELSTATUS 1"};
const std::vector<std::string> kChannelsAndUsers = {"CHANNELSTATUS 0", "CHANNELSTATUS 1", "FIRSTUSER",
                                                    "NEXTUSER",        "NEXTUSER",        "NEXTUSER"};

TEST(ServerSampler, ReadsTheUserListOnceAMinuteAndWhenThePipeWasOpenedAnew)
{
    TempPipeRoot root;
    ThreeUserServer server;
    Clock::time_point now = Clock::now();
    ServerSampler sampler(kTestPipeName, 2000ms, [&] { return now; });

    ServerSnapshot first = sampler.Sample();
    ASSERT_TRUE(first.up) << first.failedRequest << " " << first.failure;
    EXPECT_EQ(first.users, 3u);
    EXPECT_EQ(first.channels[0].state, 'G');
    EXPECT_EQ(first.channels[0].userName, "Zentrale");
    EXPECT_EQ(first.channels[0].rxBytes, 2000u);
    EXPECT_EQ(first.channels[1].capiStatus, 0x3490);
    EXPECT_EQ(server.TakeRequests(), kChannelsAndUsers);

    now += 59s;
    EXPECT_EQ(sampler.Sample().users, 3u);
    EXPECT_EQ(server.TakeRequests(), kChannels);
    now += 1s;
    EXPECT_TRUE(sampler.Sample().up);
    EXPECT_EQ(server.TakeRequests(), kChannelsAndUsers);

    // The server closes the connection between two scrapes (it was restarted, say): the next
    // scrape opens a new one, is not down for it, and reads the list again.
    server.HangUpAfter("CHANNELSTATUS 1");
    EXPECT_TRUE(sampler.Sample().up);
    EXPECT_EQ(server.TakeRequests(), kChannels);
    const ServerSnapshot reopened = sampler.Sample();
    EXPECT_TRUE(reopened.up) << reopened.failedRequest << " " << reopened.failure;
    EXPECT_EQ(server.TakeRequests(), kChannelsAndUsers);
}

TEST(ServerSampler, ALostServerIsDownWithTheRequestThatFailed)
{
    TempPipeRoot root;
    ServerSampler sampler(kTestPipeName);
    const ServerSnapshot snapshot = sampler.Sample();
    EXPECT_FALSE(snapshot.up);
    EXPECT_EQ(snapshot.failedRequest, "CHANNELSTATUS 0");
    EXPECT_EQ(snapshot.failure, os2::ERROR_BAD_PIPE);

    // A list that fails half-way is read whole again on the next scrape.
    ThreeUserServer server;
    server.HangUpAfter("NEXTUSER");
    const ServerSnapshot cut = sampler.Sample();
    EXPECT_FALSE(cut.up);
    EXPECT_EQ(cut.failedRequest, "NEXTUSER");
    server.TakeRequests();
    EXPECT_EQ(sampler.Sample().users, 3u);
    EXPECT_EQ(server.TakeRequests(), kChannelsAndUsers);
}

TEST(ServerSampler, AScrapeWaitsForTheServerNoLongerThanItsBudgetInAll)
{
    TempPipeRoot root;
    // Six requests of 150 ms each would take 900 ms; each alone is well inside the budget.
    ThreeUserServer server(150ms);
    ServerSampler sampler(kTestPipeName, 400ms);
    const auto start = Clock::now();
    const ServerSnapshot snapshot = sampler.Sample();
    const auto took = Clock::now() - start;
    EXPECT_FALSE(snapshot.up);
    EXPECT_EQ(snapshot.failure, os2::ERROR_TIMEOUT);
    EXPECT_LT(took, 800ms);
    EXPECT_GE(snapshot.exchangeTime, 390ms);
}

}  // namespace

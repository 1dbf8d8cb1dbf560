// How many transactions a second tarviksim serves over real sockets, with one or several clients
// each waiting for its reply before it sends the next request, as the monitor does.
#include "support/program_runner.h"
#include "support/raw_pipe_client.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One server for all runs, on a private pipe root.
struct SharedSim {
    TempPipeRoot root;
    SimProcess sim;
};

SharedSim& Sim()
{
    static SharedSim shared;
    return shared;
}

void BM_TarviksimChannelStatus(benchmark::State& state)
{
    if (!Sim().sim.Listening()) {
        state.SkipWithError("tarviksim did not start");
        return;
    }
    RawPipeClient client(Sim().sim.SocketPath());
    if (!client.Connected()) {
        state.SkipWithError("cannot connect");
        return;
    }
    for (auto _ : state) {
        auto reply = client.Transact("CHANNELSTATUS 0");
        if (!reply) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TarviksimChannelStatus)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

void BM_TarviksimUserListRound(benchmark::State& state)
{
    if (!Sim().sim.Listening()) {
        state.SkipWithError("tarviksim did not start");
        return;
    }
    RawPipeClient client(Sim().sim.SocketPath());
    for (auto _ : state) {
        // The monitor's list rebuild: FIRSTUSER, then NEXTUSER until the list ends.
        auto reply = client.Transact("FIRSTUSER");
        std::int64_t transactions = 1;
        while (reply && reply->rfind("USER ", 0) == 0) {
            reply = client.Transact("NEXTUSER");
            ++transactions;
        }
        state.counters["transactions"] = benchmark::Counter(static_cast<double>(transactions));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TarviksimUserListRound)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

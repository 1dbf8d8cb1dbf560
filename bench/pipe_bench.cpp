// What the command pipe client costs on top of the socket it runs on, and what reading a channel
// sample costs without any socket.
#include "pipe/pipe_transport.h"
#include "pipe/reply_parsing.h"
#include "config/program_state.h"
#include "support/scripted_pipe_server.h"
#include "support/temp_dir.h"
#include "bare_connection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

constexpr std::string_view kChannelReply = "CHANNEL 0 M\x81ller G 123456789 4567 987654321 8910 3600 42 CAPI 3490";

void BM_BareSeqpacketRoundTrip(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    ScriptedPipeServer server("\\PIPE\\TARVIK.CMD", false);
    BareConnection connection(server.socketPath());
    for (auto _ : state)
        if (!connection.RoundTrip("CHANNELSTATUS 0"))
            state.SkipWithError("round trip failed");
}
BENCHMARK(BM_BareSeqpacketRoundTrip);

void BM_PipeTransactRoundTrip(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    ScriptedPipeServer server("\\PIPE\\TARVIK.CMD", false);
    CommandPipe pipe(server.pipeName());
    std::string reply;
    for (auto _ : state)
        if (PipeTransact(pipe, "CHANNELSTATUS 0", reply) != 0)
            state.SkipWithError("transaction failed");
}
BENCHMARK(BM_PipeTransactRoundTrip);

// Both round trips, interleaved against one server, so that the ratio sees the same conditions.
void BM_PipeTransactAgainstBareRoundTrip(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    TempPipeRoot pipeRoot;
    ScriptedPipeServer server("\\PIPE\\TARVIK.CMD", false);
    BareConnection connection(server.socketPath());
    CommandPipe pipe(server.pipeName());
    std::string reply;
    Clock::duration bare{};
    Clock::duration transact{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        connection.RoundTrip("CHANNELSTATUS 0");
        const auto t1 = Clock::now();
        (void)PipeTransact(pipe, "CHANNELSTATUS 0", reply);
        const auto t2 = Clock::now();
        bare += t1 - t0;
        transact += t2 - t1;
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double bareNs = std::chrono::duration<double, std::nano>(bare).count() / iterations;
    const double transactNs = std::chrono::duration<double, std::nano>(transact).count() / iterations;
    state.counters["bare_ns"] = bareNs;
    state.counters["transact_ns"] = transactNs;
    state.counters["ratio"] = transactNs / bareNs;
}
BENCHMARK(BM_PipeTransactAgainstBareRoundTrip);

void BM_ChannelStatusParse(benchmark::State& state)
{
    ChannelStatus previous;
    previous.sampleTime = 1000;
    ChannelStatus sample;
    std::int32_t now = 1001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseChannelStatusReply(kChannelReply, now++, previous, &sample));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChannelStatusParse);

void BM_QueryChannelStatus(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    ScriptedPipeServer server("\\PIPE\\TARVIK.CMD", false);
    server.SetDefaultReply(std::string(kChannelReply));
    ProgramState program;
    std::strcpy(program.settings.pipeName, "\\PIPE\\TARVIK.CMD");
    CommandPipe pipe(program.settings.pipeName);
    ChannelStatus sample;
    for (auto _ : state)
        if (QueryChannelStatus(pipe, program.clock, 0, &sample) != 0)
            state.SkipWithError("query failed");
}
BENCHMARK(BM_QueryChannelStatus);

}  // namespace

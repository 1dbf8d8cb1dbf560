// What one poll tick of the real monitor window costs next to the two round trips it is made of,
// and how a list rebuild grows with the number of users.
#include "monitor/qt/monitor_window.h"

#include "bench_support.h"
#include "gui_bench_support.h"
#include "monitor/fake_monitor_view.h"
#include "monitor/scripted_server.h"
#include "pipe/pipe_transport.h"
#include "config/program_state.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// A monitor window on its own, its timers stopped so that the benchmark drives it.
std::unique_ptr<MonitorWindow> QuietWindow(ProgramState& state)
{
    Application();
    auto window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inPlace);
    if (window) {
        window->HoldTimers();
    }
    return window;
}

void BM_TwoBareRoundTrips(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    SimProcess sim;
    ProgramState program = MonitorTestState();
    CommandPipe pipe(program.settings.pipeName);
    std::string reply;
    for (auto _ : state) {
        if (PipeTransact(pipe, "CHANNELSTATUS 0", reply) || PipeTransact(pipe, "CHANNELSTATUS 1", reply))
            state.SkipWithError("round trip failed");
    }
}
BENCHMARK(BM_TwoBareRoundTrips)->Unit(benchmark::kMicrosecond);

// The usual tick: both channels up on the simulated server, samples changing once a second.
void BM_PollTickAgainstSimulator(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    SimProcess sim({"--dial-time", "0"});
    ProgramState program = MonitorTestState();
    auto window = QuietWindow(program);
    if (!window || window->Controller().Rows().size() < 2) {
        state.SkipWithError("no monitor or no users");
        return;
    }
    CommandPipe pipe(program.settings.pipeName);  // the simulated server's own users dial
    (void)ConnectUser(pipe, window->Controller().Rows()[0].name, true);
    (void)ConnectUser(pipe, window->Controller().Rows()[1].name, true);
    for (auto _ : state)
        window->Controller().Poll();
    window.reset();
}
BENCHMARK(BM_PollTickAgainstSimulator)->Unit(benchmark::kMicrosecond);

// The worst tick: both samples change every time, so both rows, LEDs and meters are updated and
// the error text file is read twice.
void BM_PollTickBothChannelsChanging(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    monitor_test::ScriptedServer server;
    server.SetUsers({"anna", "bernd", "carla"});
    if (!server.Start()) {
        state.SkipWithError("no server");
        return;
    }
    ProgramState program = MonitorTestState();
    std::int32_t now = 0;
    program.clock = [&now] { return now; };
    auto window = QuietWindow(program);
    monitor_test::ChannelLine first{.user = "anna", .state = 'G'};
    monitor_test::ChannelLine second{.user = "carla", .state = 'G'};
    for (auto _ : state) {
        state.PauseTiming();
        ++now;
        first.rxBytes += 4000;
        ++first.seconds;
        second.txBytes += 6000;
        ++second.seconds;
        server.SetChannel(0, first);
        server.SetChannel(1, second);
        state.ResumeTiming();
        window->Controller().Poll();
    }
    window.reset();
}
BENCHMARK(BM_PollTickBothChannelsChanging)->Unit(benchmark::kMicrosecond);

// Milliseconds of the fastest of a few rebuilds: the least disturbed by whatever else runs.
template <typename Rebuild>
double FastestRebuildMilliseconds(Rebuild rebuild, int times)
{
    double fastest = 0;
    for (int i = 0; i < times; ++i) {
        const auto start = std::chrono::steady_clock::now();
        rebuild();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        fastest = i == 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
}

// The rebuild with the window, and its ratio to the rows alone (the user enumeration's round trips
// and the records, without a window) against the same server.
void BM_RebuildConnectionList(benchmark::State& state)
{
    const auto users = static_cast<int>(state.range(0));
    SimulatorWithUsers simulator(users);
    ProgramState program = MonitorTestState();
    auto window = QuietWindow(program);
    if (!window || window->Controller().Rows().size() != static_cast<std::size_t>(users)) {
        state.SkipWithError("the list does not hold every user");
        return;
    }
    ProgramState rowsOnlyProgram = MonitorTestState();
    monitor_test::FakeMonitorView view;
    MonitorController rowsOnly(rowsOnlyProgram, view);
    for (auto _ : state)
        window->Controller().RebuildConnectionList();
    const double rowsOnlyMs = FastestRebuildMilliseconds([&] { rowsOnly.RebuildConnectionList(); }, 5);
    const double windowMs = FastestRebuildMilliseconds([&] { window->Controller().RebuildConnectionList(); }, 5);
    state.counters["ratio_to_rows_only"] = windowMs / rowsOnlyMs;
    state.SetComplexityN(users);
    window.reset();
}
BENCHMARK(BM_RebuildConnectionList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

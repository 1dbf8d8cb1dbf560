// What one poll tick of the real monitor window costs next to the two round trips it is made of,
// how a list rebuild grows with the number of users, and how busy the monitor keeps the processor
// while it watches a server with both channels up.
#include "monitor/qt/monitor_window.h"

#include "bench_support.h"
#include "monitor/scripted_server.h"
#include "pipe/pipe_transport.h"
#include "shell/program_state.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "tarvik_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A monitor window on its own, its timers stopped so that the benchmark drives it.
std::unique_ptr<MonitorWindow> QuietWindow(ProgramState& state)
{
    Application();
    auto window = CreateMonitorWindow(state);
    if (window) {
        window->PollTimer()->stop();
        window->BlinkTimer()->stop();
    }
    return window;
}

void BM_TwoBareRoundTrips(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    SimProcess sim;
    ProgramState program;
    UseDefaultPipe(program);
    std::string reply;
    for (auto _ : state) {
        if (PipeTransact(program.settings.pipeName, &program.commandPipeHandle, "CHANNELSTATUS 0", reply) ||
            PipeTransact(program.settings.pipeName, &program.commandPipeHandle, "CHANNELSTATUS 1", reply))
            state.SkipWithError("round trip failed");
    }
    PipeClose(program.commandPipeHandle);
}
BENCHMARK(BM_TwoBareRoundTrips)->Unit(benchmark::kMicrosecond);

// The usual tick: both channels up on the simulated server, samples changing once a second.
void BM_PollTickAgainstSimulator(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    SimProcess sim({"--dial-time", "0"});
    ProgramState program;
    UseDefaultPipe(program);
    auto window = QuietWindow(program);
    if (!window || window->Controller().Rows().size() < 2) {
        state.SkipWithError("no monitor or no users");
        return;
    }
    ConnectUser(CommandPipeOf(program), window->Controller().Rows()[0].name, true);
    ConnectUser(CommandPipeOf(program), window->Controller().Rows()[1].name, true);
    for (auto _ : state)
        window->Controller().Poll();
    window.reset();
    PipeClose(program.commandPipeHandle);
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
    ProgramState program;
    UseDefaultPipe(program);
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
    PipeClose(program.commandPipeHandle);
}
BENCHMARK(BM_PollTickBothChannelsChanging)->Unit(benchmark::kMicrosecond);

void BM_RebuildConnectionList(benchmark::State& state)
{
    const auto users = static_cast<int>(state.range(0));
    SimulatorWithUsers simulator(users);
    ProgramState program;
    UseDefaultPipe(program);
    auto window = QuietWindow(program);
    if (!window || window->Controller().Rows().size() != static_cast<std::size_t>(users)) {
        state.SkipWithError("the list does not hold every user");
        return;
    }
    for (auto _ : state)
        window->Controller().RebuildConnectionList();
    state.SetComplexityN(users);
    window.reset();
    PipeClose(program.commandPipeHandle);
}
BENCHMARK(BM_RebuildConnectionList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The monitor as it runs: its own timers, both channels busy. TARVIK_WATCH_SECONDS sets the span
// (10 s unless given). Reports the monitor's share of one processor.
void BM_WatchBusySimulator(benchmark::State& state)
{
    const char* given = std::getenv("TARVIK_WATCH_SECONDS");
    const int seconds = given ? std::atoi(given) : 10;
    TempPipeRoot pipeRoot;
    SimProcess sim({"--dial-time", "0"});
    ProgramState program;
    UseDefaultPipe(program);
    Application();
    auto window = CreateMonitorWindow(program);
    if (!window || window->Controller().Rows().size() < 2) {
        state.SkipWithError("no monitor or no users");
        return;
    }
    ConnectUser(CommandPipeOf(program), window->Controller().Rows()[0].name, true);
    ConnectUser(CommandPipeOf(program), window->Controller().Rows()[1].name, true);
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        QTimer::singleShot(seconds * 1000, &Application(), [] { QCoreApplication::quit(); });
        QApplication::exec();
        state.counters["cpu_percent"] = 100.0 * (ProcessCpuSeconds() - cpuBefore) / seconds;
    }
    window.reset();
    PipeClose(program.commandPipeHandle);
}
BENCHMARK(BM_WatchBusySimulator)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

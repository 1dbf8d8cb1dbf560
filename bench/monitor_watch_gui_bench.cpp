// How busy the monitor keeps the processor while it watches a server, next to a bare Qt window
// with a tree view that does nothing at all over the same span. TARVIK_WATCH_SECONDS sets the
// span of each (10 s unless given). Each reports its share of one processor in percent and how
// often its main thread woke, the monitor also the ratio to the bare window and its resident
// memory.
#include "monitor/qt/monitor_window.h"

#include "bench_support.h"
#include "gui_bench_support.h"
#include "pipe/pipe_transport.h"
#include "config/program_state.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <QMainWindow>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

int WatchSeconds()
{
    const char* given = std::getenv("TARVIK_WATCH_SECONDS");
    const int seconds = given ? std::atoi(given) : 10;
    return seconds > 0 ? seconds : 10;
}

// How often the kernel put this (the main) thread on a processor: every wake-up from the event
// loop's sleep counts, and on a virtual machine each costs about as much as a small repaint.
long MainThreadTimeslices()
{
    std::ifstream schedstat("/proc/thread-self/schedstat");
    long long onProcessor = 0, waiting = 0, timeslices = 0;
    schedstat >> onProcessor >> waiting >> timeslices;
    return static_cast<long>(timeslices);
}

struct LoopCost {
    double cpuPercent = 0;       // of one processor
    double wakeupsPerSecond = 0;  // of the main thread
};

// What this process uses while the event loop runs for the watch span.
LoopCost CostOfEventLoop()
{
    const int seconds = WatchSeconds();
    const double before = ProcessCpuSeconds();
    const long slicesBefore = MainThreadTimeslices();
    QTimer::singleShot(seconds * 1000, &Application(), [] { QCoreApplication::quit(); });
    QApplication::exec();
    return {100.0 * (ProcessCpuSeconds() - before) / seconds,
            static_cast<double>(MainThreadTimeslices() - slicesBefore) / seconds};
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

// The reference: a shown main window with a tree view of a few rows, nothing changing.
LoopCost BareWindowCost()
{
    static std::optional<LoopCost> measured;
    if (!measured) {
        Application();
        QStandardItemModel model(3, 4);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column)
                model.setItem(row, column, new QStandardItem(QStringLiteral("item %1.%2").arg(row).arg(column)));
        }
        QMainWindow window;
        auto* tree = new QTreeView;
        tree->setModel(&model);
        window.setCentralWidget(tree);
        window.resize(500, 150);
        window.show();
        measured = CostOfEventLoop();
    }
    return *measured;
}

void BM_WatchBareQtWindow(benchmark::State& state)
{
    for (auto _ : state) {
        const LoopCost bare = BareWindowCost();
        state.counters["cpu_percent"] = bare.cpuPercent;
        state.counters["wakeups_per_s"] = bare.wakeupsPerSecond;
    }
}
BENCHMARK(BM_WatchBareQtWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The monitor as it runs, its own timers and settings, against the simulated server; busy: both
// channels up; with the traffic history window open beside it, or without.
void WatchSimulator(benchmark::State& state, bool busy, bool historyOpen = false)
{
    const double bare = BareWindowCost().cpuPercent;
    TempPipeRoot pipeRoot;
    SimProcess sim({"--dial-time", "0"});
    ProgramState program;
    UseDefaultPipe(program);
    program.settings.alwaysOnTop = 1;  // as the program starts without a configuration
    Application();
    auto window = CreateMonitorWindow(program, nullptr, nullptr, ServerWaits::inPlace);
    if (!window || window->Controller().Rows().size() < 2) {
        state.SkipWithError("no monitor or no users");
        return;
    }
    if (busy) {
        CommandPipe pipe(program.settings.pipeName);  // the simulated server's own users dial
        (void)ConnectUser(pipe, window->Controller().Rows()[0].name, true);
        (void)ConnectUser(pipe, window->Controller().Rows()[1].name, true);
    }
    if (historyOpen)
        window->ShowTrafficHistory();
    for (auto _ : state) {
        const LoopCost cost = CostOfEventLoop();
        state.counters["cpu_percent"] = cost.cpuPercent;
        state.counters["wakeups_per_s"] = cost.wakeupsPerSecond;
        state.counters["ratio_to_bare"] = bare > 0 ? cost.cpuPercent / bare : 0;
        state.counters["rss_mb"] = ResidentMegabytes();
    }
    window.reset();
}

void BM_WatchBusySimulator(benchmark::State& state) { WatchSimulator(state, true); }
BENCHMARK(BM_WatchBusySimulator)->Iterations(1)->Unit(benchmark::kSecond);

// The same with the "Verlauf" window open: both charts follow every poll.
void BM_WatchBusySimulatorWithHistory(benchmark::State& state) { WatchSimulator(state, true, true); }
BENCHMARK(BM_WatchBusySimulatorWithHistory)->Iterations(1)->Unit(benchmark::kSecond);

// Nothing changes on the server: every poll finds the same samples.
void BM_WatchIdleSimulator(benchmark::State& state) { WatchSimulator(state, false); }
BENCHMARK(BM_WatchIdleSimulator)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

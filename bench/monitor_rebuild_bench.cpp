// The list rebuild without a window: the user enumeration and the rows, which is what grows with
// the number of users (the window adds a column-width measurement that Qt caps at 1000 rows).
#include "bench_support.h"
#include "monitor/fake_monitor_view.h"
#include "monitor/monitor_controller.h"
#include "monitor/scripted_server.h"
#include "config/program_state.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RebuildRowsWithoutWindow(benchmark::State& state)
{
    const auto users = static_cast<int>(state.range(0));
    SimulatorWithUsers simulator(users);
    ProgramState program = MonitorTestState();
    monitor_test::FakeMonitorView view;
    MonitorController controller(program, view);
    view.controller = &controller;
    for (auto _ : state)
        controller.RebuildConnectionList();
    if (controller.Rows().size() != static_cast<std::size_t>(users))
        state.SkipWithError("the list does not hold every user");
    state.SetComplexityN(users);
}
BENCHMARK(BM_RebuildRowsWithoutWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same against a server whose every answer costs the same, so that only the monitor's own
// share can grow with the list.
void BM_RebuildRowsFromAConstantTimeServer(benchmark::State& state)
{
    const auto users = static_cast<int>(state.range(0));
    TempPipeRoot pipeRoot;
    monitor_test::ScriptedServer server;
    std::vector<std::string> names;
    for (int i = 0; i < users; ++i)
        names.push_back("user" + std::to_string(i));
    server.SetUsers(names);
    if (!server.Start()) {
        state.SkipWithError("no server");
        return;
    }
    ProgramState program = MonitorTestState();
    monitor_test::FakeMonitorView view;
    MonitorController controller(program, view);
    for (auto _ : state) {
        server.ClearRequests();  // its request log would grow without end
        controller.RebuildConnectionList();
    }
    state.SetComplexityN(users);
}
BENCHMARK(BM_RebuildRowsFromAConstantTimeServer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

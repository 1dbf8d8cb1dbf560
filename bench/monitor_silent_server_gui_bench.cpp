// How long input waits while a poll waits for a server that never answers: with the replies
// waited for in the event loop, one turn of the loop; waited for in place, the reply time-out of
// both channel queries.
#include "monitor/qt/monitor_window.h"

#include "bench_support.h"
#include "gui_bench_support.h"
#include "config/program_state.h"
#include "support/scripted_pipe_server.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

void BM_InputDelayWhileAPollWaitsForASilentServer(benchmark::State& state)
{
    Application();
    TempPipeRoot pipeRoot;
    ScriptedPipeServer server("\\PIPE\\TARVIK.CMD",
                              ScriptedPipeServer::Responder([](std::string_view) { return ScriptedPipeServer::Silence(); }),
                              false);
    ProgramState program = MonitorTestState();
    program.pipeReplyTimeout = 100ms;  // short, so that the in-place case ends in reasonable time
    const auto waits = state.range(0) != 0 ? ServerWaits::inEventLoop : ServerWaits::inPlace;
    auto window = CreateMonitorWindow(program, nullptr, nullptr, waits);
    if (!window) {
        state.SkipWithError("no monitor");
        return;
    }
    window->HoldTimers();
    MonitorController& controller = window->Controller();
    const auto settle = [&] {
        while (!controller.Requests().Idle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    settle();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The poll asks; an input event posted right after is handled when the loop next turns.
        controller.Poll();
        bool handled = false;
        QTimer::singleShot(0, [&handled] { handled = true; });
        while (!handled)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        settle();
    }
    state.SetLabel(waits == ServerWaits::inEventLoop ? "waited for in the event loop" : "waited for in place");
    window.reset();
}
BENCHMARK(BM_InputDelayWhileAPollWaitsForASilentServer)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

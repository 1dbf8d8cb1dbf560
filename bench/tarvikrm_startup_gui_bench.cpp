// How long the monitor program takes to start: from its start to its first request at the
// server, and for a second start to hand over to the running monitor and end. The built program
// runs offscreen against tarviksim on a private pipe and runtime directory.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

namespace {

struct StartupScene {
    TempPipeRoot root;
    TempDir dir;
    ScopedEnv platform{"QT_QPA_PLATFORM", "offscreen"};
    std::string log = dir.file("requests");
    SimProcess sim{{"--log", log}};
    std::string program = dir.file("tarvikrm");
    StartupScene() { std::filesystem::copy_file(TARVIKRM_PATH, program); }
};

void BM_TarvikrmStartToFirstRequest(benchmark::State& state)
{
    StartupScene scene;
    if (!scene.sim.Listening()) {
        state.SkipWithError("tarviksim did not start");
        return;
    }
    for (auto _ : state) {
        const std::size_t before = ReadFileBytes(scene.log).size();
        const auto start = std::chrono::steady_clock::now();
        BackgroundProgram monitor;
        if (!monitor.Start(scene.program, {}) ||
            !WaitFor([&] { return ReadFileBytes(scene.log).size() > before; }, 20000)) {
            state.SkipWithError("no request came");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        monitor.Stop(SIGTERM);
    }
}
BENCHMARK(BM_TarvikrmStartToFirstRequest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TarvikrmSecondStart(benchmark::State& state)
{
    StartupScene scene;
    BackgroundProgram first;
    if (!scene.sim.Listening() || !first.Start(scene.program, {}) ||
        !WaitFor([&] { return !ReadFileBytes(scene.log).empty(); }, 20000)) {
        state.SkipWithError("the first monitor did not start");
        return;
    }
    for (auto _ : state) {
        const ProgramResult second = RunProgram(scene.program, {}, 10000);
        if (second.exitCode != 0) {
            state.SkipWithError("the second start did not end with 0");
            break;
        }
    }
    first.Stop(SIGTERM);
}
BENCHMARK(BM_TarvikrmSecondStart)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// How busy the monitor keeps the processor while it watches a server, beside what people run to
// watch their machine on the same desktop: xosview and gkrellm, started in the same run on the
// same display, as installed (each samples its own counters at its own pace). The busy and idle
// runs also start tarvik_watch_floor against a server of its own: the least Qt window that asks
// and shows what the monitor does (qt_floor). All are measured over the same span by the
// scheduler's counters of each of their threads. Where those programs are not installed, or there
// is no X display (offscreen), the monitor is measured alone and the benchmark says so.
// TARVIK_WATCH_SECONDS sets the span (30 s unless given).
//
// The busy and idle runs start the built monitor program as a user does, with a configuration
// of its own beside it; the run with the "Verlauf" window open shows the window in this process.
// A bare Qt window in this process shows what a window costs that is shown and does nothing.
#include "monitor/qt/monitor_window.h"

#include "bench_support.h"
#include "config/program_state.h"
#include "gui_bench_support.h"
#include "pipe/monitor_protocol.h"
#include "pipe/command_pipe.h"
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "thread_cpu.h"

#include <QMainWindow>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

int WatchSeconds()
{
    const char* given = std::getenv("TARVIK_WATCH_SECONDS");
    const int seconds = given ? std::atoi(given) : 30;
    return seconds > 0 ? seconds : 30;
}

// Runs the event loop of this process for the span (the window shown in it keeps working: exit(),
// unlike quit(), closes no window).
void RunEventLoopFor(int seconds)
{
    QTimer::singleShot(seconds * 1000, &Application(), [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

// Sleeps the span while the measured programs run by themselves.
void SleepFor(int seconds) { ::sleep(static_cast<unsigned>(seconds)); }

double ResidentMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

std::optional<std::string> InstalledProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= directories.size();) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string candidate = directories.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

bool OnAnXDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return std::getenv("DISPLAY") && platform && std::string(platform).rfind("xcb", 0) == 0;
}

// xosview and gkrellm as a user starts them, with a home of their own. gkrellm starts there as
// after its first start: its settings file is there (empty: every setting as installed), so it
// shows no introduction window.
class Neighbours {
public:
    struct Running {
        std::string name;
        BackgroundProgram program;
    };

    // With floor, tarvik_watch_floor is started beside them with those arguments.
    explicit Neighbours(std::optional<std::vector<std::string>> floor = std::nullopt)
    {
        if (!OnAnXDisplay()) {
            missing_ = "no X display (QT_QPA_PLATFORM=xcb and DISPLAY): the monitor alone";
            return;
        }
        ScopedEnv home("HOME", home_.path());
        std::filesystem::create_directory(home_.file(".gkrellm2"));
        std::ofstream(home_.file(".gkrellm2/user-config")).flush();
        for (const char* name : {"xosview", "gkrellm"}) {
            const std::optional<std::string> path = InstalledProgram(name);
            if (!path) {
                missing_ += std::string(missing_.empty() ? "" : ", ") + name + " not installed";
                continue;
            }
            Start(name, *path, {});
        }
        if (!missing_.empty())
            missing_ += " (scripts/setup bench installs it)";
        if (floor)
            Start("qt_floor", TARVIK_WATCH_FLOOR_PATH, *floor);
    }

    const std::vector<std::unique_ptr<Running>>& Programs() const { return running_; }
    // Empty when both run beside the monitor; else why not.
    const std::string& Missing() const { return missing_; }

private:
    void Start(const std::string& name, const std::string& path, const std::vector<std::string>& arguments)
    {
        auto& running = running_.emplace_back(std::make_unique<Running>());
        running->name = name;
        if (!running->program.Start(path, arguments))
            running_.pop_back();
    }

    TempDir home_;
    std::vector<std::unique_ptr<Running>> running_;
    std::string missing_;
};

void Report(benchmark::State& state, const Neighbours& neighbours, const std::vector<ProcessUse>& uses,
            pid_t monitorPid)
{
    const ProcessUse& monitor = uses[0];
    state.counters["cpu_percent"] = monitor.cpuPercent;
    state.counters["tick_cpu_percent"] = monitor.tickCpuPercent;
    state.counters["wakeups_per_s"] = monitor.wakeupsPerSecond;
    state.counters["rss_mb"] = ResidentMegabytes(monitorPid);
    for (std::size_t i = 0; i < neighbours.Programs().size(); ++i) {
        const std::string& name = neighbours.Programs()[i]->name;
        const ProcessUse& other = uses[i + 1];
        if (!other.alive) {
            state.SetLabel(name + " ended during the run");
            continue;
        }
        state.counters[name + "_cpu_percent"] = other.cpuPercent;
        state.counters["monitor_per_" + name] = other.cpuPercent > 0 ? monitor.cpuPercent / other.cpuPercent : 0;
    }
    if (!neighbours.Missing().empty()) {
        state.SetLabel(neighbours.Missing());
        static bool said = false;
        if (!said)
            std::fprintf(stderr, "watch benchmarks: %s\n", neighbours.Missing().c_str());
        said = true;
    }
}

std::vector<pid_t> PidsOf(pid_t monitor, const Neighbours& neighbours)
{
    std::vector<pid_t> pids{monitor};
    for (const auto& running : neighbours.Programs())
        pids.push_back(running->program.Pid());
    return pids;
}

// Long enough for every program to have drawn its window and settled into its pace.
constexpr int kSettleSeconds = 3;

// The windows shown in this process, beside the neighbours, while its event loop runs.
void WatchThisProcess(benchmark::State& state)
{
    Neighbours neighbours;
    RunEventLoopFor(kSettleSeconds);
    for (auto _ : state) {
        ThreadCpuSampler sampler(PidsOf(::getpid(), neighbours));
        RunEventLoopFor(WatchSeconds());
        Report(state, neighbours, sampler.Stop(), ::getpid());
    }
}

void BM_WatchBareQtWindow(benchmark::State& state)
{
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
    WatchThisProcess(state);
}
BENCHMARK(BM_WatchBareQtWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The simulated server's users, in its order.
constexpr const char* kUsers = "Zentrale 0301234567 X.75\nMailbox 069987654 HDLC\nInternet 019231760 PPP\n";

// The floor's server: the same simulation on a pipe of its own, so that neither program's
// requests wait for the other's.
constexpr const char* kFloorPipeName = "\\PIPE\\FLOOR.CMD";

// Both channels up on the server at pipeName: the first two users dial.
bool ConnectTwoOn(const char* pipeName)
{
    const std::string name(pipeName);
    CommandPipe pipe(std::span<const char>(name.c_str(), name.size() + 1));
    return ConnectUser(pipe, "Zentrale", true) == os2::NO_ERROR && ConnectUser(pipe, "Mailbox", true) == os2::NO_ERROR;
}

struct WatchedServer {
    TempPipeRoot pipeRoot;
    TempDir dir;
    std::string users = [this] {
        std::ofstream(dir.file("users")) << kUsers;
        return dir.file("users");
    }();
    std::string log = dir.file("requests");
    SimProcess sim{{"--dial-time", "0", "--users", users, "--log", log}};

    bool ConnectTwo() { return ConnectTwoOn(kTestPipeName); }
};

// The built program, started as a user starts it (its configuration beside its copy), against
// the simulated server: busy with both channels up, or idle with nothing changing.
void WatchProgram(benchmark::State& state, bool busy)
{
    WatchedServer server;
    if (!server.sim.Listening() || (busy && !server.ConnectTwo())) {
        state.SkipWithError("tarviksim did not start");
        return;
    }
    TempDir programDir;
    const std::string program = programDir.file("tarvikrm");
    std::filesystem::copy_file(TARVIKRM_PATH, program);
    std::string pipeSwitch = std::string("-p=") + kTestPipeName;
    BackgroundProgram monitor;
    if (!monitor.Start(program, {pipeSwitch}) ||
        !WaitFor([&] { return ReadFileBytes(server.log).find("CHANNELSTATUS") != std::string::npos; }, 20000)) {
        state.SkipWithError("the monitor did not start polling");
        return;
    }
    // The floor is a window too: only on an X display, as the neighbours.
    std::optional<SimProcess> floorServer;
    std::optional<std::vector<std::string>> floor;
    if (OnAnXDisplay()) {
        floorServer.emplace(std::vector<std::string>{"--dial-time", "0", "--users", server.users}, kFloorPipeName);
        if (!floorServer->Listening() || (busy && !ConnectTwoOn(kFloorPipeName))) {
            state.SkipWithError("the floor's tarviksim did not start");
            return;
        }
        floor = std::vector<std::string>{kFloorPipeName};
    }
    Neighbours neighbours(floor);
    SleepFor(kSettleSeconds);
    for (auto _ : state) {
        ThreadCpuSampler sampler(PidsOf(monitor.Pid(), neighbours));
        SleepFor(WatchSeconds());
        const std::vector<ProcessUse> uses = sampler.Stop();
        if (!uses[0].alive) {
            state.SkipWithError("the monitor ended during the run");
            break;
        }
        Report(state, neighbours, uses, monitor.Pid());
    }
    monitor.Stop(SIGTERM);
}

void BM_WatchBusySimulator(benchmark::State& state) { WatchProgram(state, true); }
BENCHMARK(BM_WatchBusySimulator)->Iterations(1)->Unit(benchmark::kSecond);

// Nothing changes on the server: every poll finds the same samples.
void BM_WatchIdleSimulator(benchmark::State& state) { WatchProgram(state, false); }
BENCHMARK(BM_WatchIdleSimulator)->Iterations(1)->Unit(benchmark::kSecond);

// Both channels up and the "Verlauf" window open, both charts following every poll: the window
// in this process, with its own timers and the program's display settings.
void BM_WatchBusySimulatorWithHistory(benchmark::State& state)
{
    WatchedServer server;
    if (!server.sim.Listening() || !server.ConnectTwo()) {
        state.SkipWithError("tarviksim did not start");
        return;
    }
    ProgramState program = MonitorTestState();
    program.settings.alwaysOnTop = 1;  // as the program starts without a configuration
    Application();
    auto window = CreateMonitorWindow(program, nullptr, nullptr, ServerWaits::inEventLoop);
    if (!window) {
        state.SkipWithError("no monitor");
        return;
    }
    window->ShowTrafficHistory();
    WatchThisProcess(state);
    window.reset();
}
BENCHMARK(BM_WatchBusySimulatorWithHistory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

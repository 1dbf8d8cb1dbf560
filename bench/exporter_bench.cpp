// What a Prometheus scrape costs the server: the exporter's look at both channels and the text it
// makes of it, beside a bare round trip to the same simulated server; and a whole scrape over HTTP
// through the built exporter, with the exporter's memory.
#include "bare_connection.h"
#include "exposition.h"
#include "server_sampler.h"
#include "support/exporter_process.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The resident memory of a process, in KiB, from /proc.
double ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6));
    return 0;
}

// Both interleaved against one server, so the ratio sees the same conditions. The user list is
// read before the loop, as a running exporter has read it; after that a scrape is two requests.
void BM_ExporterScrapeAgainstBareRoundTrip(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    SimProcess sim;
    if (!sim.Listening()) {
        state.SkipWithError("the simulated server did not start");
        return;
    }
    BareConnection connection(sim.SocketPath());
    ServerSampler sampler(kTestPipeName);
    (void)sampler.Sample();
    Clock::duration bare{};
    Clock::duration scrape{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        connection.RoundTrip("CHANNELSTATUS 0");
        const auto t1 = Clock::now();
        const ServerSnapshot snapshot = sampler.Sample();
        std::string text = RenderExposition(snapshot, "1.00.3");
        benchmark::DoNotOptimize(text);
        const auto t2 = Clock::now();
        if (!snapshot.up)
            state.SkipWithError("the server was lost");
        bare += t1 - t0;
        scrape += t2 - t1;
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double bareNs = std::chrono::duration<double, std::nano>(bare).count() / iterations;
    const double scrapeNs = std::chrono::duration<double, std::nano>(scrape).count() / iterations;
    state.counters["bare_ns"] = bareNs;
    state.counters["scrape_ns"] = scrapeNs;
    state.counters["ratio"] = scrapeNs / bareNs;
    state.counters["ratio_per_request"] = scrapeNs / bareNs / 2;
}
BENCHMARK(BM_ExporterScrapeAgainstBareRoundTrip);

// GET /metrics on a kept connection; scrapes within a second share one answer, so this is mostly
// the HTTP side and the shared text.
void BM_ExporterHttpScrape(benchmark::State& state)
{
    TempPipeRoot pipeRoot;
    SimProcess sim;
    ExporterProcess exporter;
    if (!sim.Listening() || exporter.Port() == 0) {
        state.SkipWithError("the simulated server or the exporter did not start");
        return;
    }
    httplib::Client client("127.0.0.1", exporter.Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);  // as Prometheus' own client
    for (auto _ : state) {
        const auto result = client.Get("/metrics");
        if (!result || result->status != 200)
            state.SkipWithError("the scrape failed");
    }
    state.counters["exporter_rss_kib"] = ResidentKiB(exporter.Program().Pid());
}
BENCHMARK(BM_ExporterHttpScrape);

}  // namespace

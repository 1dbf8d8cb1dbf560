// Opening the call log window over a large log: reading and parsing the file, the table, the
// totals and the first paint. Goal: 100,000 records in under a second.
#include "gui_bench_support.h"
#include "calllog/call_log_csv.h"
#include "calllog/call_log_table.h"
#include "calllog/qt/call_log_window.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

std::string GeneratedLog(int records)
{
    std::string bytes = CallLogHeader();
    const char* const names[] = {"anna", "bert", "Müller, \"Büro\"", "Großhandel Nord", "carl"};
    for (int i = 0; i < records; ++i) {
        LoggedConnection c;
        c.start = 1766000000 + i * 300;
        c.end = c.start + 240;
        c.name = names[i % 5];
        c.number = "0301234";
        c.protocol = "X.75";
        c.bChannel = 1 + i % 2;
        c.seconds = 240 + i % 97;
        c.rxBytes = static_cast<std::uint32_t>(1024 * (100 + i % 1000));
        c.txBytes = static_cast<std::uint32_t>(1024 * (10 + i % 100));
        c.costs = static_cast<std::uint32_t>(1 + i % 9);
        c.capiStatus = 0x3490;
        bytes += CsvLine(CallLogFields(c, "Normales Ende"));
    }
    return bytes;
}

void BM_ReadCallLog(benchmark::State& state)
{
    TempDir dir;
    WriteFileBytes(dir.file("calls.csv"), GeneratedLog(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        CallLogReader reader;
        benchmark::DoNotOptimize(reader.Read(dir.file("calls.csv")));
    }
}
BENCHMARK(BM_ReadCallLog)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenCallLogWindow(benchmark::State& state)
{
    Application();
    TempDir dir;
    WriteFileBytes(dir.file("calls.csv"), GeneratedLog(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        CallLogWindow window(dir.file("calls.csv"), [] { return std::uint64_t{0}; }, nullptr);
        window.show();
        QApplication::processEvents();
        if (window.Table()->model()->rowCount() != state.range(0))
            state.SkipWithError("not every record is shown");
    }
}
BENCHMARK(BM_OpenCallLogWindow)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

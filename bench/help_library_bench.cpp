// Reading a help library of many panels: the time must grow with the file, not with its square.
#include "platform/help/help_library.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ParseHelpLibraryOfManyPanels(benchmark::State& state)
{
    std::string text;
    for (int id = 0; id < state.range(0); ++id)
        text += "@panel " + std::to_string(id) + " Thema\nText des Themas.\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseHelpLibrary(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseHelpLibraryOfManyPanels)->RangeMultiplier(8)->Range(512, 65536)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

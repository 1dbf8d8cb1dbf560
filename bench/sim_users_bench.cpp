// Reading tarviksim's users file: the time must grow with the number of users, not its square.
#include "sim_users.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ParseUsersFile(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < state.range(0); ++i)
        text += "Benutzer" + std::to_string(i) + " 0301234567 PPP on\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseUsers(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseUsersFile)->RangeMultiplier(10)->Range(100, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

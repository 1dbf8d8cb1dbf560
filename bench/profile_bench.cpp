// What loading and saving a large configuration profile costs: a file of about 10 MB, read whole,
// and written back after one change. Its 200,000 keys stand in one application, in 200 of 1,000
// keys, or each in an application of its own.
#include "config/settings_store.h"
#include "platform/os/profile.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int kKeys = 200000;  // with values of ~40 bytes: about 10 MB in all

// The last application written is "Application <count - 1>", its last key "Key <keysEach - 1>".
std::string WriteLargeProfile(const TempDir& dir, int keysEach)
{
    const int applications = kKeys / keysEach;
    const std::string path = dir.file("large.ini");
    std::ofstream file(path);
    for (int a = 0; a < applications; ++a) {
        file << "[Application " << a << "]\n";
        for (int k = 0; k < keysEach; ++k)
            file << "Key " << k << "=a value of some forty bytes, number " << k << "\n";
        file << "\n";
    }
    return path;
}

void BM_ProfileLoadLarge(benchmark::State& state)
{
    TempDir dir;
    const std::string path = WriteLargeProfile(dir, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const HINI profile = PrfOpenProfile(path);
        if (profile == 0)
            state.SkipWithError("the profile did not open");
        PrfCloseProfile(profile);
    }
}
BENCHMARK(BM_ProfileLoadLarge)->Arg(kKeys)->Arg(1000)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ProfileSaveLarge(benchmark::State& state)
{
    TempDir dir;
    const int keysEach = static_cast<int>(state.range(0));
    const std::string path = WriteLargeProfile(dir, keysEach);
    const std::string application = "Application " + std::to_string(kKeys / keysEach - 1);
    const std::string key = "Key " + std::to_string(keysEach - 1);
    const HINI profile = PrfOpenProfile(path);
    int round = 0;
    for (auto _ : state) {
        const std::string value = std::to_string(++round);
        if (!PrfWriteProfileString(profile, application.c_str(), key.c_str(), value.c_str()))
            state.SkipWithError("the profile was not written");
    }
    PrfCloseProfile(profile);
}
BENCHMARK(BM_ProfileSaveLarge)->Arg(kKeys)->Arg(1000)->Arg(1)->Unit(benchmark::kMillisecond);

// What the program does with such a file: its settings read at the start and all of them
// written back at the end (one rewrite of the file for each setting).
void BM_SettingsLoadAndSaveLarge(benchmark::State& state)
{
    TempDir dir;
    const std::string path = WriteLargeProfile(dir, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Settings settings;
        if (SettingsLoad(settings, path) != 1 || !SettingsSave(settings, path))
            state.SkipWithError("the settings were not loaded and saved");
    }
}
BENCHMARK(BM_SettingsLoadAndSaveLarge)->Arg(1000)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The monitor's configuration file as the monitor reads it at start: every setting from whatever
// the file holds, texts always terminated within their fields, saved placements kept on the
// screen, and what was read (the settings, the extras and the cost day) saved and read again
// unchanged.
#include "fuzz_support.h"

#include "config/extra_settings_store.h"
#include "config/settings_store.h"

#include <cstring>

namespace {

bool TerminatedWithin(const char (&field)[kTextFieldSize])
{
    return std::memchr(field, 0, sizeof field) != nullptr;
}

void CheckFitsTheScreen(const WindowPlacement& placement)
{
    constexpr PmRect kScreen{0, 0, 1024, 768};
    const PmRect fitted = FitToScreen(placement.rect(), kScreen);
    FUZZ_CHECK(fitted.x >= kScreen.x && fitted.y >= kScreen.y);
    FUZZ_CHECK(static_cast<long long>(fitted.x) + fitted.cx <= kScreen.cx);
    FUZZ_CHECK(static_cast<long long>(fitted.y) + fitted.cy <= kScreen.cy);
}

bool SameSettings(const Settings& a, const Settings& b)
{
    return a.versionMajor == b.versionMajor && a.versionMinor == b.versionMinor &&
           std::strcmp(a.logFile, b.logFile) == 0 && std::strcmp(a.pipeName, b.pipeName) == 0 &&
           a.logEnabled == b.logEnabled && a.columns == b.columns && a.alwaysOnTop == b.alwaysOnTop &&
           a.mainPlacement.bytes == b.mainPlacement.bytes &&
           a.productInfoPlacement.bytes == b.productInfoPlacement.bytes &&
           a.pipeDialogPlacement.bytes == b.pipeDialogPlacement.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteScratchFile(AsText(data, size));
    Settings loaded;
    FUZZ_CHECK(SettingsLoad(loaded, ScratchFilePath()) == 1);
    FUZZ_CHECK(TerminatedWithin(loaded.logFile) && TerminatedWithin(loaded.pipeName));
    for (const WindowPlacement* placement :
         {&loaded.mainPlacement, &loaded.productInfoPlacement, &loaded.pipeDialogPlacement})
        CheckFitsTheScreen(*placement);

    Settings saved = loaded;
    FUZZ_CHECK(SettingsSave(saved, ScratchFilePath()));
    Settings reloaded;
    FUZZ_CHECK(SettingsLoad(reloaded, ScratchFilePath()) == 1);
    FUZZ_CHECK(SameSettings(reloaded, saved));

    const ExtraSettings extras = LoadExtraSettings(ScratchFilePath());
    const CostDayRecord costDay = LoadCostDay(ScratchFilePath());
    FUZZ_CHECK(SaveExtraSettings(extras, ScratchFilePath()) && SaveCostDay(costDay, ScratchFilePath()));
    FUZZ_CHECK(LoadExtraSettings(ScratchFilePath()) == extras && LoadCostDay(ScratchFilePath()) == costDay);
    return 0;
}

#include "config/extra_settings_store.h"
#include "config/settings_store.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ExtraSettingsStore, AnOlderProfileLoadsTheDefaultsAndKeepsItsOwnApplications)
{
    TempDir dir;
    const std::string path = dir.file("TARVIKRM.INI");
    Settings settings;
    SettingsLoadDefaults(settings);
    ASSERT_TRUE(SettingsSave(settings, path));
    EXPECT_EQ(LoadExtraSettings(path), ExtraSettings{});
    EXPECT_EQ(LoadCostDay(path), CostDayRecord{});

    ExtraSettings extras;
    extras.notifyConnectionUp = true;
    extras.notifyServerLost = false;
    extras.hideOnClose = true;
    extras.dailyCostLimit = 250;
    ASSERT_TRUE(SaveExtraSettings(extras, path));
    EXPECT_EQ(LoadExtraSettings(path), extras);

    Settings reloaded;
    ASSERT_EQ(SettingsLoad(reloaded, path), 1);
    EXPECT_EQ(std::string(reloaded.pipeName), std::string(settings.pipeName));
    EXPECT_EQ(reloaded.columns, settings.columns);
    EXPECT_EQ(reloaded.mainPlacement.bytes, settings.mainPlacement.bytes);
}

TEST(ExtraSettingsStore, TheCostDayKeepsNamesOfAnyBytes)
{
    TempDir dir;
    const std::string path = dir.file("TARVIKRM.INI");
    CostDayRecord record;
    record.day = 20261218;
    record.closedCosts = 42;
    record.warned = true;
    record.reached = true;
    record.autodialSwitchedOff = {"M\x81nchen", "a=b;c", "[x]"};
    ASSERT_TRUE(SaveCostDay(record, path));
    EXPECT_EQ(LoadCostDay(path), record);

    record.autodialSwitchedOff.clear();
    record.reached = false;
    ASSERT_TRUE(SaveCostDay(record, path));
    EXPECT_EQ(LoadCostDay(path), record);
}

TEST(ExtraSettingsStore, AnUnreadableProfileGivesTheDefaults)
{
    TempDir dir;
    EXPECT_EQ(LoadExtraSettings(dir.path()), ExtraSettings{});  // a directory
    EXPECT_FALSE(SaveExtraSettings(ExtraSettings{}, dir.path()));
}

TEST(ExtraSettingsStore, AFailedSaveGivesTheReasonOfTheFailure)
{
    TempDir dir;
    WriteFileBytes(dir.file("regular"), "");
    EXPECT_EQ(SaveExtraSettings(ExtraSettings{}, dir.path()).error(), EISDIR);
    EXPECT_EQ(SaveCostDay(CostDayRecord{}, dir.path()).error(), EISDIR);
    EXPECT_EQ(SaveExtraSettings(ExtraSettings{}, dir.file("regular/p.ini")).error(), ENOTDIR);
    EXPECT_EQ(SaveCostDay(CostDayRecord{}, dir.file("regular/p.ini")).error(), ENOTDIR);
    EXPECT_TRUE(SaveCostDay(CostDayRecord{}, dir.file("p.ini")).saved());
}

}  // namespace

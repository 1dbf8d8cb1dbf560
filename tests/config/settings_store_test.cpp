#include "config/settings_store.h"
#include "platform/os/profile.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/plain_ini_reader.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Every field's bytes, so that two records compare field by field.
std::string Snapshot(const Settings& s)
{
    std::string bytes;
    const auto add = [&](const auto& field) {
        bytes.append(reinterpret_cast<const char*>(&field), sizeof field);
    };
    add(s.versionMajor);
    add(s.versionMinor);
    add(s.logFile);
    add(s.pipeName);
    add(s.logEnabled);
    add(s.columns);
    add(s.alwaysOnTop);
    add(s.mainPlacement.bytes);
    add(s.productInfoPlacement.bytes);
    add(s.pipeDialogPlacement.bytes);
    return bytes;
}

// A record in which no field holds its default, so that loading must overwrite every one.
Settings Scribbled()
{
    Settings s;
    s.versionMajor = 7;
    s.versionMinor = 9;
    std::strcpy(s.logFile, "old.log");
    std::strcpy(s.pipeName, "\\PIPE\\OLD");
    s.logEnabled = 5;
    s.columns = 0x12345678;
    s.alwaysOnTop = 0;
    s.mainPlacement.bytes.fill(0xAA);
    s.productInfoPlacement.bytes.fill(0xBB);
    s.pipeDialogPlacement.bytes.fill(0xCC);
    return s;
}

void Store(const std::string& path, const char* application, const char* key, const char* text)
{
    const HINI profile = PrfOpenProfile(path);
    ASSERT_NE(profile, 0u);
    ASSERT_TRUE(PrfWriteProfileString(profile, application, key, text));
    PrfCloseProfile(profile);
}

std::string Query(const std::string& path, const char* application, const char* key)
{
    const HINI profile = PrfOpenProfile(path);
    char buffer[512];
    PrfQueryProfileString(profile, application, key, "<missing>", buffer, sizeof buffer);
    PrfCloseProfile(profile);
    return buffer;
}

const WindowPlacement kZeroPlacement {};

TEST(SettingsStore, NewProfileGivesEveryDefaultAndSavesThemReadably)
{
    TempDir dir;
    const std::string path = dir.file("TARVIKRM.INI");
    Settings s = Scribbled();
    ASSERT_EQ(SettingsLoad(s, path), 1);
    EXPECT_EQ(s.versionMajor, 0);
    EXPECT_EQ(s.versionMinor, 0);
    EXPECT_STREQ(s.pipeName, "\\PIPE\\TARVIK.CMD");
    EXPECT_EQ(s.columns, 4294967295u);
    EXPECT_EQ(s.alwaysOnTop, 1u);
    EXPECT_STREQ(s.logFile, "TARVIKRM.LOG");
    EXPECT_EQ(s.logEnabled, 1u);
    EXPECT_EQ(s.mainPlacement.bytes, kZeroPlacement.bytes);
    EXPECT_EQ(s.productInfoPlacement.bytes, kZeroPlacement.bytes);
    EXPECT_EQ(s.pipeDialogPlacement.bytes, kZeroPlacement.bytes);

    ASSERT_TRUE(SettingsSave(s, path));
    EXPECT_EQ(s.versionMajor, 1);
    EXPECT_EQ(s.versionMinor, 0);

    const auto reading = ReadWithPlainIniReader(path);
    if (!reading)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(reading->read) << reading->error;
    const std::string zeros = "hex:" + std::string(240, '0');
    const std::vector<PlainIniEntry> expected = {
        {"Version", "Major", "1"},
        {"Version", "Minor", "0"},
        {"Settings", "Pipe", "\\PIPE\\TARVIK.CMD"},
        {"Settings", "Columns", "4294967295"},
        {"Settings", "Always on top", "TRUE"},
        {"Log", "File", "TARVIKRM.LOG"},
        {"Log", "Enable", "TRUE"},
        {"Window", "Main", zeros},
        {"Window", "Pipename", zeros},
        {"Window", "Productinfo", zeros},
    };
    EXPECT_EQ(reading->entries, expected);
}

TEST(SettingsStore, StoredTextsConvertAsTheirTypeSays)
{
    using Field = std::function<std::uint32_t(const Settings&)>;
    const Field alwaysOnTop = [](const Settings& s) { return s.alwaysOnTop; };
    const Field logEnabled = [](const Settings& s) { return s.logEnabled; };
    const Field columns = [](const Settings& s) { return s.columns; };
    const Field major = [](const Settings& s) { return std::uint32_t{s.versionMajor}; };
    struct Case {
        const char* application;
        const char* key;
        const char* stored;
        const Field& field;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"Settings", "Always on top", "TRUE", alwaysOnTop, 1},
        {"Settings", "Always on top", "true", alwaysOnTop, 1},
        {"Settings", "Always on top", "True", alwaysOnTop, 1},
        {"Settings", "Always on top", "FALSE", alwaysOnTop, 0},
        {"Settings", "Always on top", "1", alwaysOnTop, 0},
        {"Settings", "Always on top", "yes", alwaysOnTop, 0},
        {"Settings", "Always on top", "ON", alwaysOnTop, 0},
        {"Settings", "Always on top", "", alwaysOnTop, 0},
        {"Settings", "Always on top", "TRUE ", alwaysOnTop, 0},
        {"Log", "Enable", "tRuE", logEnabled, 1},
        {"Log", "Enable", "false", logEnabled, 0},
        {"Settings", "Columns", "abc", columns, 0},
        {"Settings", "Columns", "", columns, 0},
        {"Settings", "Columns", "-1", columns, 4294967295u},
        {"Settings", "Columns", "-4294967295", columns, 1},
        {"Settings", "Columns", "4294967295", columns, 4294967295u},
        {"Settings", "Columns", "4294967296", columns, 4294967295u},
        {"Settings", "Columns", "99999999999999999999999", columns, 4294967295u},
        {"Settings", "Columns", "-99999999999", columns, 4294967295u},
        {"Settings", "Columns", " 12", columns, 12},
        {"Settings", "Columns", "+7", columns, 7},
        {"Settings", "Columns", "12abc", columns, 12},
        {"Settings", "Columns", "0x10", columns, 0},
        {"Version", "Major", "7", major, 7},
        {"Version", "Major", "65535", major, 65535},
        {"Version", "Major", "65536", major, 0},
        {"Version", "Major", "65537", major, 1},
        {"Version", "Major", "-1", major, 65535},
        {"Version", "Major", "x", major, 0},
        {"Version", "Major", "99999999999", major, 65535},
    };
    TempDir dir;
    const std::string path = dir.file("p.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.stored + "\"");
        Store(path, c.application, c.key, c.stored);
        Settings s = Scribbled();
        ASSERT_EQ(SettingsLoad(s, path), 1);
        EXPECT_EQ(c.field(s), c.expected);
    }
}

TEST(SettingsStore, StoredTextsAreCutTo259Characters)
{
    const std::size_t lengths[] = {0, 1, 258, 259, 260, 300};
    TempDir dir;
    const std::string path = dir.file("p.ini");
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        const std::string pipe(length, 'p');
        const std::string log(length, 'l');
        Store(path, "Settings", "Pipe", pipe.c_str());
        Store(path, "Log", "File", log.c_str());
        Settings s = Scribbled();
        ASSERT_EQ(SettingsLoad(s, path), 1);
        EXPECT_EQ(std::string(s.pipeName), pipe.substr(0, 259));
        EXPECT_EQ(std::string(s.logFile), log.substr(0, 259));
    }
}

TEST(SettingsStore, SetTextFieldCutsTo259CharactersAndEndsWithAZero)
{
    for (const std::size_t length : {0u, 3u, 259u, 260u, 400u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'x');
        Settings s;
        std::memset(s.pipeName, 'o', sizeof s.pipeName);
        SetTextField(s.pipeName, text);
        EXPECT_EQ(std::string(s.pipeName, strnlen(s.pipeName, sizeof s.pipeName)), text.substr(0, 259));
    }
}

TEST(SettingsStore, PlacementBlocksLoadOnlyWhenWholeAndAreZeroOtherwise)
{
    std::string pattern(120, '\0');
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>(i * 7 + 1);
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // nullopt: the key is missing
        bool expectPattern;
    };
    const Case cases[] = {
        {"120 bytes", pattern, true},
        {"missing", std::nullopt, false},
        {"too short", pattern.substr(0, 10), false},
        {"too long", pattern + pattern, false},
        {"a text", std::string("abc"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("p.ini");
        const HINI profile = PrfOpenProfile(path);
        if (c.stored) {
            ASSERT_TRUE(PrfWriteProfileData(profile, "Window", "Pipename", c.stored->data(),
                                            static_cast<std::uint32_t>(c.stored->size())));
        }
        PrfCloseProfile(profile);

        Settings s = Scribbled();
        ASSERT_EQ(SettingsLoad(s, path), 1);
        const std::string loaded(reinterpret_cast<const char*>(s.pipeDialogPlacement.bytes.data()),
                                 120);
        EXPECT_EQ(loaded, c.expectPattern ? pattern : std::string(120, '\0'));
        EXPECT_EQ(s.mainPlacement.bytes, kZeroPlacement.bytes);
    }
}

TEST(SettingsStore, SaveWritesVersionOneZeroAndEveryFieldReadsBack)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    Store(path, "Version", "Major", "7");
    Store(path, "Version", "Minor", "9");
    Settings s;
    ASSERT_EQ(SettingsLoad(s, path), 1);
    ASSERT_EQ(s.versionMajor, 7);
    ASSERT_EQ(s.versionMinor, 9);

    std::memset(s.pipeName, 0, sizeof s.pipeName);  // no stale bytes behind the new texts
    std::memset(s.logFile, 0, sizeof s.logFile);
    std::strcpy(s.pipeName, "\\PIPE\\\x81" "BER \"x\"");  // code page 850 bytes stay as they are
    std::strcpy(s.logFile, " C:\\LOG\\X.LOG");
    s.columns = 0x80000001;
    s.alwaysOnTop = 0;
    s.logEnabled = 42;
    s.mainPlacement.bytes.fill(0x11);
    s.productInfoPlacement.bytes.fill(0x22);
    s.pipeDialogPlacement.bytes[119] = 0xFF;
    ASSERT_TRUE(SettingsSave(s, path));
    EXPECT_EQ(s.versionMajor, 1);
    EXPECT_EQ(s.versionMinor, 0);
    EXPECT_EQ(Query(path, "Version", "Major"), "1");
    EXPECT_EQ(Query(path, "Version", "Minor"), "0");

    Settings loaded;
    ASSERT_EQ(SettingsLoad(loaded, path), 1);
    s.logEnabled = 1;  // booleans load as exactly 1 or 0
    EXPECT_EQ(Snapshot(loaded), Snapshot(s));
}

TEST(SettingsStore, AFieldThatLostItsTerminatingZeroSavesAt259Characters)
{
    TempDir dir;
    const std::string path = dir.file("p.ini");
    Settings s;
    std::memset(s.pipeName, 'x', sizeof s.pipeName);
    ASSERT_TRUE(SettingsSave(s, path));
    EXPECT_EQ(Query(path, "Settings", "Pipe"), std::string(259, 'x'));
}

TEST(SettingsStore, AProfileThatCannotBeOpenedChangesNothing)
{
    TempDir dir;
    WriteFileBytes(dir.file("regular"), "");
    const std::string paths[] = {dir.file("regular/p.ini"), dir.file("missing/p.ini"), dir.path()};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        Settings s = Scribbled();
        const std::string before = Snapshot(s);
        EXPECT_EQ(SettingsLoad(s, path), 0);
        EXPECT_EQ(Snapshot(s), before);
        EXPECT_FALSE(SettingsSave(s, path));
        EXPECT_EQ(Snapshot(s), before);
    }
}

TEST(SettingsStore, AFailedSaveGivesTheReasonOfTheFailure)
{
    TempDir dir;
    WriteFileBytes(dir.file("regular"), "");
    const struct {
        std::string path;
        int error;
    } unopened[] = {
        {dir.file("regular/p.ini"), ENOTDIR},
        {dir.file("missing/p.ini"), ENOENT},
        {dir.path(), EISDIR},
    };
    for (const auto& c : unopened) {
        SCOPED_TRACE(c.path);
        Settings s;
        const SaveResult result = SettingsSave(s, c.path);
        EXPECT_FALSE(result.saved());
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(result.Reason(), std::strerror(c.error));
    }

    // A write that fails part-way.
    const std::string path = dir.file("p.ini");
    Settings s;
    const SaveResult first = SettingsSave(s, path);
    ASSERT_TRUE(first.saved());
    EXPECT_EQ(first.error(), 0);
    {
        FileSizeLimit limit(10);
        EXPECT_EQ(SettingsSave(s, path).error(), EFBIG);
    }
}

TEST(SettingsStore, SaveIntoAWriteProtectedProfileFailsAndLeavesTheFile)
{
    struct Fault {
        const char* name;
        const char* (*target)(const TempDir&, const std::string&);
        mode_t mode;
    };
    const Fault faults[] = {
        {"read-only file", [](const TempDir&, const std::string& p) { return p.c_str(); }, 0444},
        {"read-only directory",
         [](const TempDir& d, const std::string&) { return d.path().c_str(); }, 0555},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        const std::string path = dir.file("p.ini");
        WriteFileBytes(path, "[Version]\nMajor=3\n\n[Other]\nkept=yes\n");
        const std::string before = ReadFileBytes(path);
        ::chmod(fault.target(dir, path), fault.mode);

        Settings s;
        EXPECT_EQ(SettingsLoad(s, path), 1) << "a profile that cannot be written still loads";
        EXPECT_EQ(s.versionMajor, 3);
        EXPECT_FALSE(SettingsSave(s, path));
        ::chmod(fault.target(dir, path), 0755);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

TEST(SettingsStore, SaveStopsAtTheFirstRowThatCannotBeWritten)
{
    // A profile holding every row but "Window" / "Main": with the file size capped a little above
    // its size, rewriting the rows it holds still fits, adding the 120-byte block does not.
    TempDir dir;
    const std::string path = dir.file("p.ini");
    Settings s;
    ASSERT_EQ(SettingsLoad(s, path), 1);
    s.pipeDialogPlacement.bytes.fill(0xA1);
    s.productInfoPlacement.bytes.fill(0xA1);
    ASSERT_TRUE(SettingsSave(s, path));
    const HINI profile = PrfOpenProfile(path);
    ASSERT_TRUE(PrfWriteProfileData(profile, "Window", "Main", nullptr, 0));
    PrfCloseProfile(profile);

    s.alwaysOnTop = 0;
    s.mainPlacement.bytes.fill(0xB2);
    s.pipeDialogPlacement.bytes.fill(0xB2);
    s.productInfoPlacement.bytes.fill(0xB2);
    {
        FileSizeLimit limit(ReadFileBytes(path).size() + 50);
        EXPECT_FALSE(SettingsSave(s, path));
    }
    EXPECT_EQ(Query(path, "Settings", "Always on top"), "FALSE") << "rows before it are written";
    EXPECT_EQ(Query(path, "Window", "Main"), "<missing>");
    Settings loaded;
    ASSERT_EQ(SettingsLoad(loaded, path), 1);
    EXPECT_EQ(loaded.pipeDialogPlacement.bytes[0], 0xA1) << "rows after it are not tried";
    EXPECT_EQ(loaded.productInfoPlacement.bytes[0], 0xA1);
}

}  // namespace

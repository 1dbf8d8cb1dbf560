#include "config/settings_store.h"

#include "config/profile_session.h"
#include "platform/os/ascii_text.h"
#include "platform/os/number_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

static_assert(std::is_standard_layout_v<Settings>, "rows address fields by offset");

const std::array<SettingsRow, 10> SettingsTable = {{
    {"Version", "Major", kSettingUnsigned16, offsetof(Settings, versionMajor), 0, {0}},
    {"Version", "Minor", kSettingUnsigned16, offsetof(Settings, versionMinor), 0, {0}},
    {"Settings", "Pipe", kSettingText, offsetof(Settings, pipeName), kTextFieldSize,
     {0, "\\PIPE\\TARVIK.CMD"}},
    {"Settings", "Columns", kSettingUnsigned32, offsetof(Settings, columns), 0, {4294967295u}},
    {"Settings", "Always on top", kSettingBoolean, offsetof(Settings, alwaysOnTop), 0, {1}},
    {"Log", "File", kSettingText, offsetof(Settings, logFile), kTextFieldSize, {0, "TARVIKRM.LOG"}},
    {"Log", "Enable", kSettingBoolean, offsetof(Settings, logEnabled), 0, {1}},
    {"Window", "Main", kSettingBlock, offsetof(Settings, mainPlacement), WindowPlacement::kSize,
     {}},
    {"Window", "Pipename", kSettingBlock, offsetof(Settings, pipeDialogPlacement),
     WindowPlacement::kSize, {}},
    {"Window", "Productinfo", kSettingBlock, offsetof(Settings, productInfoPlacement),
     WindowPlacement::kSize, {}},
}};

namespace {

constexpr std::uint32_t kQueryBufferSize = 100;

unsigned char* FieldOf(Settings& settings, const SettingsRow& row)
{
    return reinterpret_cast<unsigned char*>(&settings) + row.field;
}

template <typename T>
void Store(Settings& settings, const SettingsRow& row, T value)
{
    std::memcpy(FieldOf(settings, row), &value, sizeof value);
}

template <typename T>
T Fetch(Settings& settings, const SettingsRow& row)
{
    T value;
    std::memcpy(&value, FieldOf(settings, row), sizeof value);
    return value;
}

// Leading white space, an optional sign ('-' negates modulo 2^32), digits up to the first other
// character; no digits give 0 and a value beyond 32 bits gives the largest one.
std::uint32_t ParseUnsigned32(std::string_view text)
{
    const bool negative = TakeSpaceAndSign(text);
    std::size_t at = 0;
    constexpr std::uint64_t kMax = 4294967295u;
    std::uint64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (value > kMax)
            return static_cast<std::uint32_t>(kMax);
    }
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? 0u - result : result;
}

void LoadRow(HINI profile, const SettingsRow& row, Settings& settings)
{
    char text[kQueryBufferSize];
    switch (row.type & 0xFF) {
    case kSettingBoolean:
        PrfQueryProfileString(profile, row.application, row.key,
                              row.defaultValue.number ? "TRUE" : "FALSE", text, sizeof text);
        Store<std::uint32_t>(settings, row, EqualsIgnoringCase(text, "TRUE") ? 1 : 0);
        break;
    case kSettingUnsigned16: {
        const auto value = PrfQueryProfileInt(profile, row.application, row.key,
                                              static_cast<std::int32_t>(row.defaultValue.number));
        Store(settings, row, static_cast<std::uint16_t>(value));
        break;
    }
    case kSettingUnsigned32: {
        const std::string fallback = std::to_string(row.defaultValue.number);
        PrfQueryProfileString(profile, row.application, row.key, fallback.c_str(), text,
                              sizeof text);
        Store(settings, row, ParseUnsigned32(text));
        break;
    }
    case kSettingText:
        PrfQueryProfileString(profile, row.application, row.key, row.defaultValue.text,
                              reinterpret_cast<char*>(FieldOf(settings, row)), row.size);
        break;
    case kSettingBlock: {
        std::uint32_t length = row.size;
        const bool read = PrfQueryProfileData(profile, row.application, row.key,
                                              FieldOf(settings, row), &length);
        // A block of another length is not a placement this program wrote: treat it as unreadable.
        if (!read || length != row.size)
            std::memset(FieldOf(settings, row), 0, row.size);
        break;
    }
    default:
        break;
    }
}

[[nodiscard]] bool SaveRow(HINI profile, const SettingsRow& row, Settings& settings)
{
    switch (row.type & 0xFF) {
    case kSettingBoolean:
        return PrfWriteProfileString(profile, row.application, row.key,
                                     Fetch<std::uint32_t>(settings, row) ? "TRUE" : "FALSE");
    case kSettingUnsigned16:
        return PrfWriteProfileString(profile, row.application, row.key,
                                     std::to_string(Fetch<std::uint16_t>(settings, row)).c_str());
    case kSettingUnsigned32:
        return PrfWriteProfileString(profile, row.application, row.key,
                                     std::to_string(Fetch<std::uint32_t>(settings, row)).c_str());
    case kSettingText: {
        // Never more than the field's capacity, even when its terminating zero was overwritten.
        const auto* field = reinterpret_cast<const char*>(FieldOf(settings, row));
        const std::string text(field, ::strnlen(field, row.size - 1));
        return PrfWriteProfileString(profile, row.application, row.key, text.c_str());
    }
    case kSettingBlock:
        return PrfWriteProfileData(profile, row.application, row.key, FieldOf(settings, row),
                                   row.size);
    default:
        return true;
    }
}

}  // namespace

void SetTextField(char (&field)[kTextFieldSize], std::string_view text)
{
    const std::size_t length = std::min(text.size(), kTextFieldSize - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

int SettingsLoad(Settings& settings, const std::string& path)
{
    const ProfileSession profile(path);
    if (profile.handle() == 0)
        return 0;
    for (const auto& row : SettingsTable)
        LoadRow(profile.handle(), row, settings);
    return 1;
}

void SettingsLoadDefaults(Settings& settings)
{
    // No profile is open under handle 0, so every query finds its key missing.
    for (const auto& row : SettingsTable)
        LoadRow(0, row, settings);
}

SaveResult SettingsSave(Settings& settings, const std::string& path)
{
    const ProfileSession profile(path);
    if (profile.handle() == 0)
        return SaveResult::FailedWithErrno();
    settings.versionMajor = 1;
    settings.versionMinor = 0;
    for (const auto& row : SettingsTable) {
        if (!SaveRow(profile.handle(), row, settings))
            return SaveResult::FailedWithErrno();
    }
    return SaveResult::Saved();
}

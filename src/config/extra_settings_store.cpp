#include "config/extra_settings_store.h"

#include "config/profile_session.h"
#include "platform/os/ascii_text.h"

#include <string>

namespace {

bool QueryFlag(HINI hini, const char* application, const char* key, bool fallback)
{
    char text[8] = {};
    PrfQueryProfileString(hini, application, key, fallback ? "TRUE" : "FALSE", text, sizeof text);
    return EqualsIgnoringCase(text, "TRUE");
}

std::uint32_t QueryUnsigned(HINI hini, const char* application, const char* key)
{
    const std::int32_t value = PrfQueryProfileInt(hini, application, key, 0);
    return value > 0 ? static_cast<std::uint32_t>(value) : 0;
}

[[nodiscard]] bool WriteFlag(HINI hini, const char* application, const char* key, bool value)
{
    return PrfWriteProfileString(hini, application, key, value ? "TRUE" : "FALSE");
}

[[nodiscard]] bool WriteNumber(HINI hini, const char* application, const char* key, std::int64_t value)
{
    return PrfWriteProfileString(hini, application, key, std::to_string(value).c_str());
}

struct FlagKey {
    const char* key;
    bool ExtraSettings::*field;
};

constexpr FlagKey kExtraFlags[] = {
    {"NotifyConnectionUp", &ExtraSettings::notifyConnectionUp},
    {"NotifyConnectionEnded", &ExtraSettings::notifyConnectionEnded},
    {"NotifyConnectionFailed", &ExtraSettings::notifyConnectionFailed},
    {"NotifyServerLost", &ExtraSettings::notifyServerLost},
    {"NotifyServerBack", &ExtraSettings::notifyServerBack},
    {"HideOnClose", &ExtraSettings::hideOnClose},
};

}  // namespace

ExtraSettings LoadExtraSettings(const std::string& path)
{
    ExtraSettings extras;
    const ProfileSession profile(path);
    if (profile.handle() == 0)
        return extras;
    for (const FlagKey& flag : kExtraFlags)
        extras.*flag.field = QueryFlag(profile.handle(), kExtrasApplication, flag.key, extras.*flag.field);
    extras.dailyCostLimit = QueryUnsigned(profile.handle(), kExtrasApplication, "DailyCostLimit");
    return extras;
}

SaveResult SaveExtraSettings(const ExtraSettings& extras, const std::string& path)
{
    const ProfileSession profile(path);
    if (profile.handle() == 0)
        return SaveResult::FailedWithErrno();
    for (const FlagKey& flag : kExtraFlags)
        if (!WriteFlag(profile.handle(), kExtrasApplication, flag.key, extras.*flag.field))
            return SaveResult::FailedWithErrno();
    if (!WriteNumber(profile.handle(), kExtrasApplication, "DailyCostLimit", extras.dailyCostLimit))
        return SaveResult::FailedWithErrno();
    return SaveResult::Saved();
}

CostDayRecord LoadCostDay(const std::string& path)
{
    CostDayRecord record;
    const ProfileSession profile(path);
    if (profile.handle() == 0)
        return record;
    const HINI hini = profile.handle();
    record.day = PrfQueryProfileInt(hini, kCostDayApplication, "Day", 0);
    record.closedCosts = QueryUnsigned(hini, kCostDayApplication, "Costs");
    record.warned = QueryFlag(hini, kCostDayApplication, "Warned", false);
    record.reached = QueryFlag(hini, kCostDayApplication, "Reached", false);
    // The names, each ended by a zero byte: they are the server's bytes and may hold anything else.
    std::string names(64 * 1024, '\0');
    std::uint32_t length = static_cast<std::uint32_t>(names.size());
    if (PrfQueryProfileData(hini, kCostDayApplication, "AutodialOff", names.data(), &length)) {
        names.resize(length);
        std::size_t start = 0;
        for (std::size_t end = names.find('\0'); end != std::string::npos; end = names.find('\0', start)) {
            record.autodialSwitchedOff.push_back(names.substr(start, end - start));
            start = end + 1;
        }
    }
    return record;
}

SaveResult SaveCostDay(const CostDayRecord& record, const std::string& path)
{
    const ProfileSession profile(path);
    if (profile.handle() == 0)
        return SaveResult::FailedWithErrno();
    const HINI hini = profile.handle();
    std::string names;
    for (const std::string& name : record.autodialSwitchedOff) {
        names += name;
        names.push_back('\0');
    }
    if (!WriteNumber(hini, kCostDayApplication, "Day", record.day) ||
        !WriteNumber(hini, kCostDayApplication, "Costs", record.closedCosts) ||
        !WriteFlag(hini, kCostDayApplication, "Warned", record.warned) ||
        !WriteFlag(hini, kCostDayApplication, "Reached", record.reached))
        return SaveResult::FailedWithErrno();
    if (names.empty()) {
        // No key for nobody; removing a key that is not there may report nothing written.
        (void)PrfWriteProfileData(hini, kCostDayApplication, "AutodialOff", nullptr, 0);
        return SaveResult::Saved();
    }
    if (!PrfWriteProfileData(hini, kCostDayApplication, "AutodialOff", names.data(),
                             static_cast<std::uint32_t>(names.size())))
        return SaveResult::FailedWithErrno();
    return SaveResult::Saved();
}

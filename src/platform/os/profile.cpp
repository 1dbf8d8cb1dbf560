#include "platform/os/profile.h"

#include "platform/os/number_text.h"
#include "platform/os/atomic_file.h"
#include "platform/os/profile_format.h"
#include "platform/os/user_directories.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

struct OpenProfile {
    std::string path;
    ProfileContents contents;
};

std::mutex registryMutex;
std::map<HINI, OpenProfile> openProfiles;
HINI lastHandle = 0;

std::string FilePathFor(const std::string& profilePath)
{
    std::string path = profilePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

std::optional<ProfileContents> ReadSharedProfile()
{
    const std::string path = SharedProfilePath();
    std::string text;
    if (path.empty() || !ReadWholeFile(path, false, text))
        return std::nullopt;
    return ParseProfileText(text);
}

// The value under application/key as the handle sees it now; nothing when it has none.
std::optional<ProfileValue> Lookup(HINI hini, const char* application, const char* key)
{
    if (!application || !key)
        return std::nullopt;
    std::lock_guard lock(registryMutex);
    const ProfileContents* contents = nullptr;
    std::optional<ProfileContents> shared;
    if (hini == HINI_PROFILE) {
        shared = ReadSharedProfile();
        if (shared)
            contents = &*shared;
    } else if (const auto open = openProfiles.find(hini); open != openProfiles.end()) {
        contents = &open->second.contents;
    }
    const ProfileValue* value = contents ? contents->Find(application, key) : nullptr;
    if (!value)
        return std::nullopt;
    return *value;
}

// Applies a change and writes the profile out; when the file was not written, the change is
// taken back, so that what the handle reads stays what the file holds. Only the changed key (or
// application) is kept aside for that: a copy of a large profile on every write would cost more
// than the write itself. False with errno set when nothing was written.
[[nodiscard]] bool Write(HINI hini, const char* application, const char* key, std::optional<ProfileValue> value)
{
    if (!application) {
        errno = EINVAL;
        return false;
    }
    const auto change = [&](ProfileContents& contents) {
        if (!key)
            contents.RemoveApplication(application);
        else if (!value)
            contents.RemoveKey(application, key);
        else
            contents.Set(application, key, std::move(*value));
    };
    std::lock_guard lock(registryMutex);
    if (hini == HINI_PROFILE) {
        const std::string path = SharedProfilePath();
        if (path.empty()) {
            errno = ENOENT;
            return false;
        }
        // The user's configuration is no one else's business, as the base directory rules have it.
        (void)MakePrivateDirectories(SharedProfileDirectory());
        auto shared = ReadSharedProfile();
        if (!shared)
            return false;  // writing over what could not be read would lose it
        change(*shared);
        return ReplaceFileContents(path, shared->Text());
    }
    const auto found = openProfiles.find(hini);
    if (found == openProfiles.end()) {
        errno = EBADF;
        return false;
    }
    OpenProfile& open = found->second;
    auto before = open.contents.Take(application, key ? std::optional<std::string_view>(key) : std::nullopt);
    change(open.contents);
    if (ReplaceFileContents(open.path, open.contents.Text()))
        return true;
    const int failure = errno;
    open.contents.Restore(std::move(before));
    errno = failure;
    return false;
}

std::int32_t ParseProfileInt(std::string_view text)
{
    const bool negative = TakeSpaceAndSign(text);
    std::size_t at = 0;
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        magnitude = std::min(kLimit, magnitude * 10 + (text[at] - '0'));
    const std::int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string SharedProfileDirectory()
{
    const std::string base = ConfigHome();
    return base.empty() ? std::string() : base + "/tarvikrm/";
}

std::string SharedProfilePath()
{
    const std::string directory = SharedProfileDirectory();
    return directory.empty() ? std::string() : directory + "user-profile.ini";
}

HINI PrfOpenProfile(const std::string& path)
{
    if (path.empty()) {
        errno = ENOENT;
        return 0;
    }
    OpenProfile profile;
    profile.path = FilePathFor(path);
    std::string text;
    if (!ReadWholeFile(profile.path, true, text))
        return 0;
    profile.contents = ParseProfileText(text);

    std::lock_guard lock(registryMutex);
    do {
        ++lastHandle;
    } while (lastHandle == 0 || lastHandle == HINI_PROFILE || openProfiles.contains(lastHandle));
    openProfiles.emplace(lastHandle, std::move(profile));
    return lastHandle;
}

bool PrfCloseProfile(HINI hini)
{
    std::lock_guard lock(registryMutex);
    return openProfiles.erase(hini) == 1;
}

std::uint32_t PrfQueryProfileString(HINI hini, const char* application, const char* key,
                                    const char* defaultText, char* buffer,
                                    std::uint32_t bufferLength)
{
    if (!buffer || bufferLength == 0)
        return 0;
    buffer[0] = '\0';
    const auto value = Lookup(hini, application, key);
    std::string_view text;
    if (value)
        text = std::string_view(value->bytes.c_str());  // a text ends at its first zero byte
    else if (defaultText)
        text = defaultText;
    else
        return 0;
    const std::size_t length = std::min<std::size_t>(text.size(), bufferLength - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<std::uint32_t>(length + 1);
}

std::int32_t PrfQueryProfileInt(HINI hini, const char* application, const char* key,
                                std::int32_t defaultValue)
{
    const auto value = Lookup(hini, application, key);
    return value ? ParseProfileInt(value->bytes.c_str()) : defaultValue;
}

bool PrfQueryProfileData(HINI hini, const char* application, const char* key, void* buffer,
                         std::uint32_t* bufferLength)
{
    if (!bufferLength)
        return false;
    const auto value = Lookup(hini, application, key);
    if (!value || !buffer) {
        *bufferLength = 0;
        return false;
    }
    const std::size_t copied = std::min<std::size_t>(value->bytes.size(), *bufferLength);
    std::memcpy(buffer, value->bytes.data(), copied);
    *bufferLength = static_cast<std::uint32_t>(copied);
    return copied == value->bytes.size();
}

bool PrfWriteProfileString(HINI hini, const char* application, const char* key, const char* text)
{
    std::optional<ProfileValue> value;
    if (text)
        value = ProfileValue{text, false};
    return Write(hini, application, key, std::move(value));
}

bool PrfWriteProfileData(HINI hini, const char* application, const char* key, const void* data,
                         std::uint32_t length)
{
    std::optional<ProfileValue> value;
    if (data)
        value = ProfileValue{std::string(static_cast<const char*>(data), length), true};
    return Write(hini, application, key, std::move(value));
}

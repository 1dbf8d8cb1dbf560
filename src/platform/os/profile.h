#pragma once
// The system's profile functions: named applications holding keys with text or binary values.
// A handle from PrfOpenProfile addresses one profile file; HINI_PROFILE addresses the user's
// shared profile. Both are INI files that ordinary INI readers read (docs/profile-format.md).
// Every write rewrites its file in one atomic step; a write that fails leaves the file, and
// what the handle reads, as they were.
#include <cstdint>
#include <string>

using HINI = std::uint32_t;

// The user's shared profile: ${XDG_CONFIG_HOME:-$HOME/.config}/tarvikrm/user-profile.ini, read
// afresh by every call. Not 0, so that the 0 of a failed open is never taken for it.
inline constexpr HINI HINI_PROFILE = 0xFFFFFFFFu;

// Where the shared profile lives for this user; empty when no home directory can be found.
std::string SharedProfilePath();
// Its directory, ${XDG_CONFIG_HOME:-$HOME/.config}/tarvikrm/ with the trailing '/', or empty.
std::string SharedProfileDirectory();

// Opens the profile file at path ('\' taken as '/'), creating it empty when it does not exist.
// A file that exists but cannot be written opens; then its writes fail. Returns 0 when the file
// can be neither read nor created, with errno set.
[[nodiscard]] HINI PrfOpenProfile(const std::string& path);

// Returns false for a handle that is not open.
bool PrfCloseProfile(HINI hini);

// Copies the stored text (up to a zero byte in it) or, when the key is missing, defaultText into
// buffer, cut to bufferLength - 1 bytes and zero-terminated. Returns the number of bytes placed
// including the terminating zero: 0 when nothing was (a missing key and a null default, a null
// buffer or a zero length).
std::uint32_t PrfQueryProfileString(HINI hini, const char* application, const char* key,
                                    const char* defaultText, char* buffer,
                                    std::uint32_t bufferLength);

// The stored text read as a decimal number (leading white space, an optional sign, digits up to
// the first other character; no digits give 0, a value out of range the nearest limit), or
// defaultValue when the key is missing.
std::int32_t PrfQueryProfileInt(HINI hini, const char* application, const char* key,
                                std::int32_t defaultValue);

// Copies the stored bytes into buffer, at most *bufferLength of them, and sets *bufferLength to
// the number copied. True when the whole value was copied; false when the key is missing or the
// value is longer than the buffer.
bool PrfQueryProfileData(HINI hini, const char* application, const char* key, void* buffer,
                         std::uint32_t* bufferLength);

// Stores text under the key. A null text removes the key; a null key removes the whole
// application with all its keys. True when the file was written; false with errno set when not.
[[nodiscard]] bool PrfWriteProfileString(HINI hini, const char* application, const char* key, const char* text);

// Stores length bytes of data under the key, kept in the file in a hex form. Null data removes
// the key; a null key removes the whole application. True when the file was written; false with
// errno set when not.
[[nodiscard]] bool PrfWriteProfileData(HINI hini, const char* application, const char* key, const void* data,
                                       std::uint32_t length);

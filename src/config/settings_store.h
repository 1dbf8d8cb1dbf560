#pragma once
// Loading and saving Settings through one table that names, for every field, its profile
// application and key, how it is stored and its default. Loader and saver walk the same rows.
#include "config/save_result.h"
#include "config/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How a row's field is kept in the profile. Only the low byte of a row's type is looked at.
inline constexpr std::uint32_t kSettingBoolean = 0;   // "TRUE" / "FALSE", 32-bit field
inline constexpr std::uint32_t kSettingUnsigned16 = 2;
inline constexpr std::uint32_t kSettingUnsigned32 = 3;
inline constexpr std::uint32_t kSettingText = 4;      // zero-terminated, in `size` bytes
inline constexpr std::uint32_t kSettingBlock = 6;     // `size` bytes of binary data

struct SettingDefault {
    std::uint32_t number = 0;    // booleans and numbers
    const char* text = nullptr;  // texts
};

struct SettingsRow {
    const char* application;
    const char* key;
    std::uint32_t type;
    std::size_t field;  // offset of the field inside Settings
    std::uint32_t size;  // text capacity including its zero, or block length; 0 otherwise
    SettingDefault defaultValue;
};

extern const std::array<SettingsRow, 10> SettingsTable;

// Puts text into a text field of Settings, cut to the field's 259 characters and ended by a zero.
// Bytes are cut, not characters: a value handed on from outside is taken as it came.
void SetTextField(char (&field)[kTextFieldSize], std::string_view text);

// Loads every row from the profile at path; a missing key gives the row's default. Returns 1 when
// the profile could be opened, 0 when not, and then settings are exactly as they were.
int SettingsLoad(Settings& settings, const std::string& path);

// Every field as a new, empty profile gives it: each row's default, zeros for the blocks.
void SettingsLoadDefaults(Settings& settings);

// Sets the version to 1.0 and writes every row, in table order. Saved when all were written; a
// failure, with its errno, when the profile cannot be opened or a write fails; the rows after a
// failed one are not tried.
[[nodiscard]] SaveResult SettingsSave(Settings& settings, const std::string& path);

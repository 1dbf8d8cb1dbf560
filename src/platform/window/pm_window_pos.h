#pragma once
// A window's position record and its flags, with the original window system's values. A placement
// block keeps the record as it stands, so a stored profile means the same thing on every build.
#include <cstdint>

inline constexpr std::uint32_t SWP_SIZE = 0x0001;
inline constexpr std::uint32_t SWP_MOVE = 0x0002;
inline constexpr std::uint32_t SWP_ZORDER = 0x0004;
inline constexpr std::uint32_t SWP_SHOW = 0x0008;
inline constexpr std::uint32_t SWP_HIDE = 0x0010;
inline constexpr std::uint32_t SWP_ACTIVATE = 0x0080;
inline constexpr std::uint32_t SWP_MINIMIZE = 0x0400;
inline constexpr std::uint32_t SWP_MAXIMIZE = 0x0800;
inline constexpr std::uint32_t SWP_RESTORE = 0x1000;

// The window position record as the window system reports it: nine 32-bit fields.
struct SwpRecord {
    std::uint32_t fl = 0;  // SWP_* flags; a placement block with 0 here holds no position
    std::int32_t cy = 0;
    std::int32_t cx = 0;
    std::int32_t y = 0;
    std::int32_t x = 0;
    std::uint32_t hwndInsertBehind = 0;
    std::uint32_t hwnd = 0;
    std::uint32_t ulReserved1 = 0;
    std::uint32_t ulReserved2 = 0;
    bool operator==(const SwpRecord&) const = default;
};

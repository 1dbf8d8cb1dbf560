#pragma once
// Window position flags with the original window system's values. A placement block keeps them
// in its `fl` word, so a stored profile means the same thing on every build.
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

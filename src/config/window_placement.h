#pragma once
// A window's remembered font, colours, position and size: a 120-byte little-endian block, stored
// as it stands in the configuration profile. Positions are pixels with the origin at the lower
// left of the screen, y upward.
#include <array>
#include <cstdint>

struct WindowPlacement {
    static constexpr std::size_t kSize = 120;
    std::array<std::uint8_t, kSize> bytes{};
};
static_assert(sizeof(WindowPlacement) == WindowPlacement::kSize);

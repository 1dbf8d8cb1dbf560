#pragma once
// A window's remembered font, colours, position and size: a 120-byte little-endian block, stored
// as it stands in the configuration profile. Positions are pixels with the origin at the lower
// left of the screen, y upward.
//
// The accessors read and write single fields in place; bytes that no accessor names (106-107 and
// 116-119) are never touched, so whatever a profile brought in goes back out unchanged.
#include "platform/window/pm_geometry.h"
#include "platform/window/pm_window_pos.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A colour as the block stores it: blue, green, red.
struct BgrColor {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    bool operator==(const BgrColor&) const = default;
};

struct WindowPlacement {
    static constexpr std::size_t kSize = 120;
    static constexpr std::size_t kFontNameSizeOffset = 0;
    static constexpr std::size_t kFontNameSizeLength = 64;  // text and its zero byte
    static constexpr std::size_t kSwpOffset = 64;
    static constexpr std::size_t kForegroundOffset = 100;
    static constexpr std::size_t kBackgroundOffset = 103;
    static constexpr std::size_t kHasForegroundOffset = 108;
    static constexpr std::size_t kHasBackgroundOffset = 112;

    std::array<std::uint8_t, kSize> bytes{};

    // fontNameSize: the text up to its zero byte (at most 63 characters); "" when none is saved.
    std::string fontNameSize() const;
    // Stores text and zero-fills the rest of the 64 bytes. false (and nothing written) when the
    // text is longer than 63 characters or holds a zero byte.
    [[nodiscard]] bool setFontNameSize(std::string_view text);
    void clearFontNameSize();

    SwpRecord swp() const;
    void setSwp(const SwpRecord& swp);
    std::uint32_t fl() const { return swp().fl; }
    // A position was saved (fl non-zero) and its size makes a window: a width or height of 0 or
    // less is what no window had, so such a block counts as holding no position.
    bool holdsPosition() const;
    // x, y, cx and cy of the record; the other five fields are left alone.
    PmRect rect() const;
    void setRect(const PmRect& rect);

    BgrColor foreground() const { return colorAt(kForegroundOffset); }
    BgrColor background() const { return colorAt(kBackgroundOffset); }
    void setForeground(BgrColor color) { setColorAt(kForegroundOffset, color); }
    void setBackground(BgrColor color) { setColorAt(kBackgroundOffset, color); }
    std::uint32_t hasForeground() const { return u32At(kHasForegroundOffset); }
    std::uint32_t hasBackground() const { return u32At(kHasBackgroundOffset); }
    void setHasForeground(std::uint32_t flag) { setU32At(kHasForegroundOffset, flag); }
    void setHasBackground(std::uint32_t flag) { setU32At(kHasBackgroundOffset, flag); }

private:
    std::uint32_t u32At(std::size_t offset) const;
    void setU32At(std::size_t offset, std::uint32_t value);
    BgrColor colorAt(std::size_t offset) const;
    void setColorAt(std::size_t offset, BgrColor color);
};
static_assert(sizeof(WindowPlacement) == WindowPlacement::kSize);

// Keeps a saved rectangle on the screen area, horizontally first, then vertically, each axis in
// the same order: push it back inside the far edge, then inside the near edge, and if it is still
// too large, shrink it to the area. The area's origin is normally 0,0; a screen that does not
// start there is handled the same way relative to its own edges.
PmRect FitToScreen(PmRect rect, const PmRect& screen);

// The decoration a window system puts around a client area, in pixels on each side.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// rect is a frame's top-left corner with the client's size (what a window's position record
// holds): fits the whole frame, decoration included, to the screen area the same way and gives
// back the corner and client size that result. Without margins it is FitToScreen.
PmRect FitFrameToScreen(const PmRect& rect, const FrameMargins& margins, const PmRect& screen);

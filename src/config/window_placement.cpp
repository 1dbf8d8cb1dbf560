#include "config/window_placement.h"

#include <algorithm>

std::uint32_t WindowPlacement::u32At(std::size_t offset) const
{
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

void WindowPlacement::setU32At(std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

BgrColor WindowPlacement::colorAt(std::size_t offset) const
{
    return BgrColor{bytes[offset], bytes[offset + 1], bytes[offset + 2]};
}

void WindowPlacement::setColorAt(std::size_t offset, BgrColor color)
{
    bytes[offset] = color.blue;
    bytes[offset + 1] = color.green;
    bytes[offset + 2] = color.red;
}

std::string WindowPlacement::fontNameSize() const
{
    const auto begin = bytes.begin() + kFontNameSizeOffset;
    const auto end = begin + kFontNameSizeLength;
    const auto zero = std::find(begin, end, std::uint8_t{0});
    if (zero == end)
        return {};  // no terminator: not a text this program wrote, so not a font
    return std::string(begin, zero);
}

bool WindowPlacement::setFontNameSize(std::string_view text)
{
    if (text.size() >= kFontNameSizeLength || text.find('\0') != std::string_view::npos)
        return false;
    clearFontNameSize();
    std::copy(text.begin(), text.end(), bytes.begin() + kFontNameSizeOffset);
    return true;
}

void WindowPlacement::clearFontNameSize()
{
    std::fill_n(bytes.begin() + kFontNameSizeOffset, kFontNameSizeLength, std::uint8_t{0});
}

SwpRecord WindowPlacement::swp() const
{
    auto field = [this](std::size_t index) { return u32At(kSwpOffset + 4 * index); };
    auto signedField = [&field](std::size_t index) { return static_cast<std::int32_t>(field(index)); };
    return SwpRecord{field(0),        signedField(1), signedField(2), signedField(3), signedField(4),
                     field(5),        field(6),       field(7),       field(8)};
}

void WindowPlacement::setSwp(const SwpRecord& swp)
{
    const std::uint32_t fields[] = {swp.fl,
                                    static_cast<std::uint32_t>(swp.cy),
                                    static_cast<std::uint32_t>(swp.cx),
                                    static_cast<std::uint32_t>(swp.y),
                                    static_cast<std::uint32_t>(swp.x),
                                    swp.hwndInsertBehind,
                                    swp.hwnd,
                                    swp.ulReserved1,
                                    swp.ulReserved2};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        setU32At(kSwpOffset + 4 * i, fields[i]);
}

PmRect WindowPlacement::rect() const
{
    const SwpRecord record = swp();
    return PmRect{record.x, record.y, record.cx, record.cy};
}

void WindowPlacement::setRect(const PmRect& rect)
{
    SwpRecord record = swp();
    record.x = rect.x;
    record.y = rect.y;
    record.cx = rect.cx;
    record.cy = rect.cy;
    setSwp(record);
}

bool WindowPlacement::holdsPosition() const
{
    const SwpRecord record = swp();
    return record.fl != 0 && record.cx > 0 && record.cy > 0;
}

namespace {

// One axis of the fit: far edge first, then the near edge, then the size. Stored values come from
// a profile and may be anything, so the sums are taken wide.
void FitAxis(int& position, int& extent, int areaStart, int areaExtent)
{
    long long start = position;
    const long long areaEnd = static_cast<long long>(areaStart) + areaExtent;
    if (start + extent > areaEnd)
        start = areaEnd - extent;
    if (start < areaStart)
        start = areaStart;
    if (start + extent > areaEnd) {
        extent = areaExtent;
        start = areaStart;
    }
    position = static_cast<int>(start);  // now between areaStart and areaEnd
}

}  // namespace

PmRect FitToScreen(PmRect rect, const PmRect& screen)
{
    FitAxis(rect.x, rect.cx, screen.x, screen.cx);
    FitAxis(rect.y, rect.cy, screen.y, screen.cy);
    return rect;
}

PmRect FitFrameToScreen(const PmRect& rect, const FrameMargins& margins, const PmRect& screen)
{
    // Fitted without the decoration first, so that the sums below stay small.
    const PmRect client = FitToScreen(rect, screen);
    const int across = margins.left + margins.right;
    const int upDown = margins.top + margins.bottom;
    const PmRect frame = FitToScreen(PmRect{client.x, client.y - upDown, client.cx + across, client.cy + upDown}, screen);
    return PmRect{frame.x, frame.y + upDown, std::max(1, frame.cx - across), std::max(1, frame.cy - upDown)};
}

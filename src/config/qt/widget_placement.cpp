#include "config/qt/widget_placement.h"

#include "platform/window/qt/presentation_params.h"
#include "platform/window/qt/screen_metrics.h"
#include "platform/window/qt/window_pos.h"

#include <QWidget>

#include <algorithm>
#include <array>

namespace {

// One colour parameter into its three bytes and its flag; the bytes keep what they held when
// the window has no colour of its own.
std::uint32_t SaveColor(const QWidget* window, std::uint32_t id, WindowPlacement& block, std::size_t offset)
{
    std::array<std::uint8_t, 3> bgr{};
    std::uint32_t found = 0;
    const std::size_t copied = WinQueryPresParam(window, id, &found, bgr);
    std::copy_n(bgr.begin(), copied, block.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return copied == bgr.size() && found == id ? 1 : 0;
}

void SaveFont(const QWidget* window, WindowPlacement& block)
{
    std::array<std::uint8_t, WindowPlacement::kFontNameSizeLength> text{};
    std::uint32_t found = 0;
    const std::size_t copied = WinQueryPresParam(window, PP_FONTNAMESIZE, &found, text);
    const bool terminated = std::find(text.begin(), text.begin() + copied, std::uint8_t{0}) != text.begin() + copied;
    // Zero-filled first, so the text is always followed by zero bytes, whatever the block held.
    block.clearFontNameSize();
    if (copied > 0 && found == PP_FONTNAMESIZE && terminated)
        std::copy_n(text.begin(), copied, block.bytes.begin() + WindowPlacement::kFontNameSizeOffset);
}

void RestoreColor(QWidget* window, std::uint32_t id, BgrColor color)
{
    const std::uint8_t bgr[] = {color.blue, color.green, color.red};
    WinSetPresParam(window, id, bgr);
}

// Where the position window has to stay: the screen's work area for a top-level window, its
// parent for a child.
PmRect AreaFor(const QWidget& window, const PmRect& saved)
{
    if (window.isWindow() || !window.parentWidget())
        return QueryScreenAreaFor(saved);
    return PmRect{0, 0, window.parentWidget()->width(), window.parentWidget()->height()};
}

// The decoration around a top-level window's client area: known once the window system has framed
// the window, none before (and none for a child).
FrameMargins FrameMarginsOf(const QWidget& window)
{
    if (!window.isWindow())
        return {};
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return FrameMargins{client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom()};
}

}  // namespace

void SavePlacement(const QWidget* positionWindow, const QWidget* parameterWindow, WindowPlacement& block)
{
    block.setHasForeground(SaveColor(parameterWindow, PP_FOREGROUNDCOLOR, block, WindowPlacement::kForegroundOffset));
    block.setHasBackground(SaveColor(parameterWindow, PP_BACKGROUNDCOLOR, block, WindowPlacement::kBackgroundOffset));
    SaveFont(parameterWindow, block);

    if (!positionWindow)
        return;
    SwpRecord swp = WinQueryWindowPos(positionWindow);
    if (swp.fl & SWP_MINIMIZE) {
        const PmRect restore = QueryRestorePos(positionWindow);
        swp.x = restore.x;
        swp.y = restore.y;
        swp.cx = restore.cx;
        swp.cy = restore.cy;
    }
    block.setSwp(swp);
}

void RestorePlacement(QWidget* positionWindow, QWidget* parameterWindow, WindowPlacement& block, bool sizeToo)
{
    if (block.hasForeground() != 0)
        RestoreColor(parameterWindow, PP_FOREGROUNDCOLOR, block.foreground());
    if (block.hasBackground() != 0)
        RestoreColor(parameterWindow, PP_BACKGROUNDCOLOR, block.background());
    if (block.bytes[WindowPlacement::kFontNameSizeOffset] != 0) {
        const std::string text = block.fontNameSize();
        const auto* begin = reinterpret_cast<const std::uint8_t*>(text.c_str());
        WinSetPresParam(parameterWindow, PP_FONTNAMESIZE, std::span(begin, text.size() + 1));
    }

    if (!positionWindow || !block.holdsPosition())
        return;
    const PmRect area = AreaFor(*positionWindow, block.rect());
    const PmRect fitted = FitFrameToScreen(block.rect(), FrameMarginsOf(*positionWindow), area);
    block.setRect(fitted);
    WinSetWindowPos(positionWindow, fitted.x, fitted.y, fitted.cx, fitted.cy, SWP_MOVE | (sizeToo ? SWP_SIZE : 0));
}

void KeepFrameOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isMinimized() || window->isMaximized() || window->isFullScreen())
        return;
    const SwpRecord swp = WinQueryWindowPos(window);
    const PmRect rect{swp.x, swp.y, swp.cx, swp.cy};
    const PmRect fitted = FitFrameToScreen(rect, FrameMarginsOf(*window), QueryScreenAreaFor(rect));
    if (fitted != rect)
        WinSetWindowPos(window, fitted.x, fitted.y, fitted.cx, fitted.cy, SWP_MOVE | SWP_SIZE);
}

#include "platform/window/qt/window_pos.h"

#include "platform/window/qt/qt_geometry.h"
#include "platform/window/qt/screen_metrics.h"

#include <QWidget>

namespace {

// The height that the window's rectangle is flipped in.
int FlipHeightFor(const QWidget& window)
{
    if (window.isWindow() || !window.parentWidget())
        return ScreenFlipHeight();
    return window.parentWidget()->height();
}

// The Qt rectangle that the window's position record describes: the frame's corner for a
// top-level window, the geometry for a child; the client size in both cases.
QRect PlacedRect(const QWidget& window)
{
    return QRect(window.isWindow() ? window.pos() : window.geometry().topLeft(), window.size());
}

}  // namespace

SwpRecord WinQueryWindowPos(const QWidget* window)
{
    SwpRecord swp;
    if (!window)
        return swp;
    swp.fl = SWP_SIZE | SWP_MOVE | (window->isVisible() ? SWP_SHOW : SWP_HIDE);
    if (window->isMinimized())
        swp.fl |= SWP_MINIMIZE;
    else if (window->isMaximized())
        swp.fl |= SWP_MAXIMIZE;
    const PmRect rect = ToPmRect(PlacedRect(*window), FlipHeightFor(*window));
    swp.x = rect.x;
    swp.y = rect.y;
    swp.cx = rect.cx;
    swp.cy = rect.cy;
    return swp;
}

PmRect QueryRestorePos(const QWidget* window)
{
    if (!window)
        return {};
    QRect placed = PlacedRect(*window);
    if (window->isWindow()) {
        const QRect normal = window->normalGeometry();  // client area; the frame sits around it
        if (normal.isValid()) {
            const QPoint frameOffset = window->geometry().topLeft() - window->pos();
            placed = QRect(normal.topLeft() - frameOffset, normal.size());
        }
    }
    return ToPmRect(placed, FlipHeightFor(*window));
}

bool WinSetWindowPos(QWidget* window, int x, int y, int cx, int cy, std::uint32_t fl)
{
    if (!window || !(fl & (SWP_MOVE | SWP_SIZE)))
        return false;
    if (window->isWindow() &&
        (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    const QSize size = (fl & SWP_SIZE) ? QSize(cx, cy) : window->size();
    const PmRect current = ToPmRect(PlacedRect(*window), FlipHeightFor(*window));
    const PmRect target{(fl & SWP_MOVE) ? x : current.x, (fl & SWP_MOVE) ? y : current.y, size.width(),
                        size.height()};
    const QRect qtTarget = ToQtRect(target, FlipHeightFor(*window));
    if (fl & SWP_SIZE)
        window->resize(size);
    window->move(qtTarget.topLeft());
    return true;
}

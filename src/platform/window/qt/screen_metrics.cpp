#include "platform/window/qt/screen_metrics.h"

#include "platform/window/qt/qt_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {

struct ScreenOverride {
    QRect geometry;
    QRect available;
};
std::optional<ScreenOverride> g_override;

QRect AvailableOf(const QScreen* screen)
{
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

}  // namespace

ScopedScreenOverride::ScopedScreenOverride(const QRect& geometry, const QRect& available)
{
    g_override = ScreenOverride{geometry, available.isNull() ? geometry : available};
}

ScopedScreenOverride::~ScopedScreenOverride()
{
    g_override.reset();
}

int ScreenFlipHeight()
{
    if (g_override)
        return g_override->geometry.y() + g_override->geometry.height();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().y() + primary->geometry().height() : 480;
}

PmRect ScreenRectToPm(const QRect& qtRect)
{
    return ToPmRect(qtRect, ScreenFlipHeight());
}

PmRect QueryScreenArea(const QWidget* window)
{
    if (g_override)
        return ScreenRectToPm(g_override->available);
    const QScreen* screen = window ? window->screen() : nullptr;
    return ScreenRectToPm(AvailableOf(screen ? screen : QGuiApplication::primaryScreen()));
}

PmRect QueryScreenAreaFor(const PmRect& rect)
{
    if (g_override)
        return ScreenRectToPm(g_override->available);
    const QScreen* screen = QGuiApplication::screenAt(QtCentreOf(rect, ScreenFlipHeight()));
    return ScreenRectToPm(AvailableOf(screen ? screen : QGuiApplication::primaryScreen()));
}

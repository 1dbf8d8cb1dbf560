#pragma once
// Every window and control that a template or the program's code names carries its 16-bit id (a
// property of the widget), as windows do in the original window system; code finds controls by
// id, not by pointer bookkeeping. FID_CLIENT and FID_MENU are the ids that window system gives a
// frame's client window and its menu bar.
#include <QVariant>
#include <QWidget>

#include <cstdint>

inline constexpr const char* kWindowIdProperty = "tarvikWindowId";
inline constexpr std::uint16_t FID_CLIENT = 0x8008;
inline constexpr std::uint16_t FID_MENU = 0x8005;

inline void SetWindowId(QWidget* window, std::uint16_t id)
{
    window->setProperty(kWindowIdProperty, QVariant::fromValue<uint>(id));
}

inline std::uint16_t WindowId(const QWidget* window)
{
    return window ? static_cast<std::uint16_t>(window->property(kWindowIdProperty).toUInt()) : 0;
}

// The first direct child of parent with that id (WinWindowFromID), or nullptr.
inline QWidget* WindowFromId(const QWidget* parent, std::uint16_t id)
{
    if (!parent)
        return nullptr;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (WindowId(child) == id)
            return child;
    }
    return nullptr;
}

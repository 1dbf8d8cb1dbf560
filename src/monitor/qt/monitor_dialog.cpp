#include "monitor/qt/monitor_dialog.h"

#include "platform/window/qt/qt_geometry.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/resource_ids.h"

#include <QPaintEvent>
#include <QPainter>

MonitorDialog::MonitorDialog(QWidget* parent) : QWidget(parent) {}

void MonitorDialog::RecordControlPlaces()
{
    designSize_ = size();
    places_.clear();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (WindowId(child) != 0)
            places_.push_back({child, ToPmRect(child->geometry(), height())});
    }
}

void MonitorDialog::PlaceControl(QWidget* control, const PmRect& place)
{
    for (Place& p : places_) {
        if (p.control == control) {
            p.rect = place;
            control->setGeometry(ToQtRect(place, height()));
            return;
        }
    }
    places_.push_back({control, place});
    control->setGeometry(ToQtRect(place, height()));
}

PmRect MonitorDialog::PlaceOf(const QWidget* control) const
{
    for (const Place& p : places_) {
        if (p.control == control)
            return p.rect;
    }
    return ToPmRect(control->geometry(), height());
}

void MonitorDialog::LayOut()
{
    QWidget* list = WindowFromId(this, monitor_control::kList);
    QWidget* meter = WindowFromId(this, monitor_control::kChannel1Meter);
    for (const Place& p : places_) {
        if (p.control != list)
            p.control->setGeometry(ToQtRect(p.rect, height()));
    }
    if (list && meter) {
        const PmRect meterPlace = PlaceOf(meter);
        const int bottom = meterPlace.y + meterPlace.cy;
        list->setGeometry(ToQtRect(PmRect{0, bottom, width(), std::max(0, height() - bottom)}, height()));
    }
}

void MonitorDialog::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QColor dark(128, 128, 128);
    const QColor light(255, 255, 255);
    for (std::uint16_t id : captionIds_) {
        const QWidget* caption = WindowFromId(this, id);
        if (!caption)
            continue;
        // A sunken border two pixels wide just outside the caption (and the LED inside it).
        const QRect box = caption->geometry().adjusted(-2, -2, 2, 2);
        if (!event->region().intersects(box))
            continue;  // a meter or a control elsewhere changed
        for (int i = 0; i < 2; ++i) {
            const QRect r = box.adjusted(i, i, -i - 1, -i - 1);
            painter.setPen(dark);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(light);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
    }
}

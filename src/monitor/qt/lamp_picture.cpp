#include "monitor/qt/lamp_picture.h"

#include <QImage>

#include <vector>

QPixmap WithoutBackground(const QPixmap& picture)
{
    if (picture.isNull())
        return picture;
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = image.pixel(0, 0);
    // A flood fill from every border pixel of the ground's colour.
    std::vector<QPoint> pending;
    for (int x = 0; x < image.width(); ++x)
        pending.insert(pending.end(), {QPoint(x, 0), QPoint(x, image.height() - 1)});
    for (int y = 0; y < image.height(); ++y)
        pending.insert(pending.end(), {QPoint(0, y), QPoint(image.width() - 1, y)});
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        if (!image.rect().contains(p) || image.pixel(p) != ground)
            continue;
        image.setPixel(p, qRgba(0, 0, 0, 0));
        pending.insert(pending.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

#include "monitor/qt/separator_shape.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

// Room around the learned line for caps that reach beyond its ends.
constexpr int kRoom = 4;

}  // namespace

std::optional<QRectF> SeparatorShapes::Covered(const QPainter& painter, int length)
{
    // The scale of what is painted into (a widget's window, or a picture taken of it).
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = target ? target->devicePixelRatioF() : 1;
    const QTransform world = painter.worldTransform();
    const bool wholeSteps = world.type() <= QTransform::TxTranslate && world.dx() == std::floor(world.dx()) &&
                            world.dy() == std::floor(world.dy());
    if (length <= 0 || ratio != std::floor(ratio) || ratio < 1 || !wholeSteps ||
        painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    const std::pair<int, int> key{length, int(ratio)};
    const auto known = known_.constFind(key);
    if (known != known_.constEnd())
        return *known;
    return *known_.insert(key, Learn(length, int(ratio)));
}

std::optional<QRectF> SeparatorShapes::Learn(int length, int scale)
{
    QImage picture(QSize(2 * kRoom + 1, length + 2 * kRoom) * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setPen(QColor(Qt::black));
        painter.drawLine(QPoint(kRoom, kRoom), QPoint(kRoom, kRoom + length - 1));
    }
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    for (int y = top; y <= bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = left; x <= right; ++x) {
            if (qAlpha(line[x]) != 255)
                return std::nullopt;
        }
    }
    const qreal step = 1.0 / scale;
    return QRectF(left * step - kRoom, top * step - kRoom, (right - left + 1) * step, (bottom - top + 1) * step);
}

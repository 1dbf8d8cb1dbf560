#include "monitor/qt/lamp_picture.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>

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

QRegion LogicalShape(const QPixmap& picture)
{
    const int scale = qRound(picture.devicePixelRatio());
    if (scale <= 1) {
        const QBitmap opaque = picture.mask();
        return opaque.isNull() ? QRegion(picture.rect()) : QRegion(opaque);
    }
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QRegion shape;
    for (int y = 0; y < image.height() / scale; ++y) {
        for (int x = 0; x < image.width() / scale; ++x) {
            bool covered = false;
            for (int k = 0; k < scale * scale && !covered; ++k)
                covered = qAlpha(image.pixel(x * scale + k % scale, y * scale + k / scale)) != 0;
            if (covered)
                shape += QRect(x, y, 1, 1);
        }
    }
    return shape;
}

namespace {
// Looks (scales, activation, caption texts) change seldom; a few bitmaps each.
constexpr qsizetype kMostKept = 64;

// What changes how the lamp or the caption behind it looks, besides the window's activation.
bool ChangesTheLook(QEvent::Type type)
{
    switch (type) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        return true;
    default:
        return false;
    }
}

bool ChangesTheActivation(QEvent::Type type)
{
    return type == QEvent::WindowActivate || type == QEvent::WindowDeactivate || type == QEvent::ActivationChange;
}
}  // namespace

KeptLampPictures::KeptLampPictures(QLabel* lamp, QWidget* caption, QList<QPixmap> bitmaps)
    : QObject(lamp), lamp_(lamp), caption_(caption), captionLabel_(qobject_cast<const QLabel*>(caption)),
      bitmaps_(std::move(bitmaps))
{
    for (const QPixmap& bitmap : bitmaps_)
        shapes_.insert(bitmap.cacheKey(), LogicalShape(bitmap));
    lamp_->installEventFilter(this);
    if (caption_)
        caption_->installEventFilter(this);
    PaintItself();
}

KeptLampPictures::Look KeptLampPictures::LookFor(const QPixmap& bitmap) const
{
    return {bitmap.cacheKey(), lamp_->devicePixelRatioF(), lamp_->isActiveWindow(),
            captionLabel_ ? captionLabel_->text() : QString()};
}

QRegion KeptLampPictures::ShapeOf(const QPixmap& bitmap) const
{
    const auto shape = shapes_.constFind(bitmap.cacheKey());
    return shape != shapes_.constEnd() ? *shape : LogicalShape(bitmap);
}

void KeptLampPictures::Show(const QPixmap& bitmap)
{
    lamp_->setPixmap(bitmap);
    if (!fromPictures_) {
        const QRegion shape = ShapeOf(bitmap);
        if (lamp_->mask() != shape)
            lamp_->setMask(shape);
    } else if (!kept_.contains(LookFor(bitmap))) {
        PaintItself();
    }
}

void KeptLampPictures::SetKeeping(bool on)
{
    keeping_ = on;
    if (on)
        TakeLater();
    else
        PaintItself();
}

// The lamp as it used to be: its background within its shape, so that a blink repaints the lamp
// alone, and the caption showing around the shape.
void KeptLampPictures::PaintItself()
{
    fromPictures_ = false;
    lamp_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    lamp_->setAutoFillBackground(true);
    lamp_->setMask(ShapeOf(lamp_->pixmap()));
    TakeLater();
}

void KeptLampPictures::PaintFromPictures()
{
    fromPictures_ = true;
    lamp_->clearMask();
    lamp_->setAutoFillBackground(false);
    lamp_->setAttribute(Qt::WA_OpaquePaintEvent, true);
    lamp_->update();
}

void KeptLampPictures::TakeLater()
{
    if (pending_ || !keeping_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { Take(); });
}

// Taken outside any painting: painting the window into a picture while it is being painted (or
// grabbed) would interfere with that painting.
void KeptLampPictures::Take()
{
    pending_ = false;
    if (!keeping_ || fromPictures_ || !lamp_->isVisible() || lamp_->size().isEmpty())
        return;
    const QPixmap shown = lamp_->pixmap();
    if (!kept_.contains(LookFor(shown))) {
        if (kept_.size() + bitmaps_.size() > kMostKept)
            kept_.clear();
        taking_ = true;
        const qreal scale = lamp_->devicePixelRatioF();
        QPixmap behind(lamp_->size() * scale);
        behind.setDevicePixelRatio(scale);
        behind.fill(Qt::transparent);
        // What the window paints where the lamp stands, without the lamp.
        QWidget* window = lamp_->window();
        lamp_->setAutoFillBackground(false);
        lamp_->clearMask();
        hidden_ = true;
        window->render(&behind, QPoint(), QRegion(QRect(lamp_->mapTo(window, QPoint()), lamp_->size())),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        hidden_ = false;
        // The lamp on top as it paints itself within its shape: its background and the label's
        // painting of the bitmap.
        lamp_->setAutoFillBackground(true);
        for (const QPixmap& bitmap : bitmaps_) {
            QPixmap picture = behind.copy();
            picture.setDevicePixelRatio(scale);
            lamp_->setPixmap(bitmap);
            const QRegion shape = ShapeOf(bitmap);
            lamp_->render(&picture, shape.boundingRect().topLeft(), shape, QWidget::RenderFlags());
            // Every pixel is painted: kept without alpha, so that painting it is a plain copy.
            QPixmap opaque = QPixmap::fromImage(picture.toImage().convertToFormat(QImage::Format_RGB32));
            opaque.setDevicePixelRatio(scale);
            kept_.insert(LookFor(bitmap), opaque);
        }
        lamp_->setPixmap(shown);
        taking_ = false;
    }
    PaintFromPictures();
}

void KeptLampPictures::LookChanged(bool onlyActivation)
{
    if (!onlyActivation)
        kept_.clear();
    if (fromPictures_ && !kept_.contains(LookFor(lamp_->pixmap())))
        PaintItself();
}

bool KeptLampPictures::eventFilter(QObject* watched, QEvent* event)
{
    if (taking_) {
        if (hidden_ && watched == lamp_ && event->type() == QEvent::Paint)
            return true;
        return QObject::eventFilter(watched, event);
    }
    // The window minimised or restored shows or hides its widgets without changing how they look.
    const bool looks = ChangesTheLook(event->type()) &&
                       !(event->spontaneous() && (event->type() == QEvent::Show || event->type() == QEvent::Hide));
    if (looks || ChangesTheActivation(event->type())) {
        LookChanged(!looks);
        return QObject::eventFilter(watched, event);
    }
    if (watched != lamp_ || event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    if (!fromPictures_) {
        TakeLater();
        return QObject::eventFilter(watched, event);
    }
    const auto kept = kept_.constFind(LookFor(lamp_->pixmap()));
    if (kept == kept_.constEnd()) {
        // A change no event told of (a new caption text): the label paints the bitmap over what
        // the last picture left there, and the lamp goes back to painting itself at once.
        QTimer::singleShot(0, this, [this] { LookChanged(true); });
        return QObject::eventFilter(watched, event);
    }
    QPainter painter(lamp_);
    painter.drawPixmap(0, 0, *kept);
    return true;
}

#pragma once
// The LED bitmaps are drawn on a light grey ground of their own; in the status bar the lamp
// stands on its caption box instead, so the ground around the lamp is made transparent, and the
// lamp is painted from pictures of it as it shows on that box.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QRegion>
#include <QString>

class QLabel;

// picture with the area of its top-left pixel's colour that touches the border made transparent;
// the same colour inside the lamp stays.
QPixmap WithoutBackground(const QPixmap& picture);

// The pixels of the window a picture covers at all: a picture of more device pixels to the pixel
// covers a logical pixel where any of its device pixels is opaque, so that the shape never cuts
// off the finer edge it was drawn with.
QRegion LogicalShape(const QPixmap& picture);

// A lamp painted from one opaque picture of its square for each bitmap, as the screen would show
// it: what lies behind the square (its caption and the caption's box), the lamp's background
// within the bitmap's shape and the label's own painting of the bitmap on top. A blink then
// repaints one rectangle with one drawPixmap. Without a picture of the look it has now (before the
// first one is taken, after a change of palette, style, font, scale, place, size or of its caption)
// the lamp paints itself as a label masked to the shape over its caption, until the pictures of
// the new look are taken, outside any painting.
class KeptLampPictures : public QObject {
public:
    // Paints lamp, a label that stands on caption (or none), from pictures of these bitmaps from
    // now on; owned by the lamp.
    KeptLampPictures(QLabel* lamp, QWidget* caption, QList<QPixmap> bitmaps);

    // Shows bitmap, one of the lamp's.
    void Show(const QPixmap& bitmap);

    // Off, the lamp paints itself masked over its caption, as the pictures show it (for tests).
    void SetKeeping(bool on);
    bool PaintsFromPictures() const { return fromPictures_; }  // for tests

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Look {
        qint64 bitmap;
        qreal scale;
        bool active;
        QString caption;
        bool operator==(const Look&) const = default;
        friend size_t qHash(const Look& look, size_t seed = 0)
        {
            return qHashMulti(seed, look.bitmap, look.scale, look.active, look.caption);
        }
    };
    Look LookFor(const QPixmap& bitmap) const;
    QRegion ShapeOf(const QPixmap& bitmap) const;
    void PaintItself();
    void PaintFromPictures();
    void TakeLater();
    void Take();
    void LookChanged(bool onlyActivation);

    QLabel* lamp_;
    QWidget* caption_;
    const QLabel* captionLabel_;  // the caption when it is a label: its text is part of the look
    QList<QPixmap> bitmaps_;
    QHash<qint64, QRegion> shapes_;
    QHash<Look, QPixmap> kept_;
    bool keeping_ = true;
    bool fromPictures_ = false;
    bool pending_ = false;  // pictures are to be taken
    bool taking_ = false;   // the lamp or the window paints into a picture
    bool hidden_ = false;   // the lamp paints nothing, so that the window shows what lies behind it
};

#pragma once
// Figures drawn from a picture of each glyph as the painter draws it on a ground of one colour,
// taken once for each glyph, scale, place between pixels and pair of colours: a counter's new text is then one picture
// put together from those, drawn at once, where drawing its glyphs blended each of them anew.
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRgb>

class QPainter;

class GlyphTiles {
public:
    // Draws run at origin as painter->drawGlyphRun() would, in pen on what is all ground there,
    // within the rectangle within; false, having drawn nothing, where it could not be the same
    // pixels (glyphs between pixels, a turned or scaled painter, glyphs that would overlap, a
    // picture that would reach beyond within).
    bool Draw(QPainter* painter, const QGlyphRun& run, const QPointF& origin, QRgb pen, QRgb ground,
              const QRect& within);
    void Clear() { tiles_.clear(); }

private:
    struct Key {
        quint32 glyph;
        int scale;
        int partX, partY;  // where between pixels, in 64ths
        QRgb pen, ground;
        int format;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.glyph, key.scale, key.partX, key.partY, key.pen, key.ground, key.format);
        }
    };
    struct Tile {
        QImage picture;  // in the screen's pixels; null: this glyph cannot be drawn so
        QPoint offset;   // of its top left from the pixel the glyph's pen position lies in
    };
    static Tile Take(const QGlyphRun& run, quint32 glyph, int scale, const QPointF& part, QRgb pen, QRgb ground,
                     QImage::Format format);

    QHash<Key, Tile> tiles_;
};

#include "monitor/qt/glyph_tiles.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QVarLengthArray>

#include <cmath>

namespace {

// Room around a glyph's outline for what antialiasing and hinting colour beyond it.
constexpr int kSpill = 3;
// Glyphs are few: a list shows a handful of figures in two or three colours.
constexpr qsizetype kMostTiles = 512;

bool Whole(qreal value) { return value == std::floor(value); }

}  // namespace

GlyphTiles::Tile GlyphTiles::Take(const QGlyphRun& run, quint32 glyph, int scale, const QPointF& part, QRgb pen,
                                  QRgb ground, QImage::Format format)
{
    const QRawFont font = run.rawFont();
    const QRectF outline = font.boundingRect(glyph);
    const QPoint offset(int(std::floor(outline.left() * scale)) - kSpill * scale,
                        int(std::floor(outline.top() * scale)) - kSpill * scale);
    const QSize size(int(std::ceil(outline.right() * scale)) - offset.x() + kSpill * scale,
                     int(std::ceil(outline.bottom() * scale)) - offset.y() + kSpill * scale);
    if (size.isEmpty())
        return {};
    QImage picture(size, format);
    picture.setDevicePixelRatio(scale);
    picture.fill(ground);
    {
        QPainter painter(&picture);
        painter.setPen(QColor::fromRgba(pen));
        QGlyphRun one;
        one.setRawFont(font);
        one.setGlyphIndexes({glyph});
        one.setPositions({QPointF(0, 0)});
        one.setFlags(run.flags());
        painter.drawGlyphRun((QPointF(-offset) + part) / scale, one);
    }
    // The glyph must lie inside its picture, with ground all round.
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const bool edge = y == 0 || y + 1 == picture.height();
        for (int x = 0; x < picture.width(); x += (edge ? 1 : picture.width() - 1)) {
            if (line[x] != ground)
                return {};
        }
    }
    return {picture, offset};
}

bool GlyphTiles::Draw(QPainter* painter, const QGlyphRun& run, const QPointF& origin, QRgb pen, QRgb ground,
                      const QRect& within)
{
    QPaintEngine* engine = painter->paintEngine();
    const auto* target = engine ? dynamic_cast<const QImage*>(engine->paintDevice()) : nullptr;
    // The scale of the picture painted into (a widget's window, or a picture taken of it).
    const qreal ratio = target ? target->devicePixelRatio() : 1;
    const QTransform world = painter->worldTransform();
    if (!target || (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied) ||
        !Whole(ratio) || ratio < 1 || world.type() > QTransform::TxTranslate || !Whole(world.dx()) ||
        !Whole(world.dy()) || qAlpha(pen) != 255 || qAlpha(ground) != 255)
        return false;
    const int scale = int(ratio);
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || glyphs.size() != positions.size())
        return false;
    if (tiles_.size() >= kMostTiles)
        tiles_.clear();

    // Each glyph's picture and where it goes, in the screen's pixels.
    struct Placed {
        QImage picture;  // shared with the kept one, which a later insertion may move
        QPoint at;
    };
    QVarLengthArray<Placed, 16> placed;
    QRect strip;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF pen_position = (origin + positions[i]) * scale;
        // A glyph between pixels is drawn shifted by its part of a pixel: a picture for each part.
        const QPoint whole(int(std::floor(pen_position.x())), int(std::floor(pen_position.y())));
        const QPointF part = pen_position - QPointF(whole);
        if (!Whole(part.x() * 64) || !Whole(part.y() * 64))
            return false;
        const Key key{glyphs[i], scale, int(part.x() * 64), int(part.y() * 64), pen, ground, int(target->format())};
        auto found = tiles_.find(key);
        if (found == tiles_.end())
            found = tiles_.insert(key, Take(run, glyphs[i], scale, part, pen, ground, target->format()));
        if (found->picture.isNull())
            return false;
        const QPoint at = whole + found->offset;
        placed.append({found->picture, at});
        strip |= QRect(at, found->picture.size());
    }
    if (!QRect(within.topLeft() * scale, within.size() * scale).contains(strip))
        return false;

    // Clear where no glyph colours a pixel: what lies there stays as it is (a neighbour's selection
    // may reach into the cell's edge).
    QImage picture(strip.size(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    for (const Placed& glyph : placed) {
        const QImage& tile = glyph.picture;
        const QPoint at = glyph.at - strip.topLeft();
        for (int y = 0; y < tile.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(picture.scanLine(at.y() + y)) + at.x();
            for (int x = 0; x < tile.width(); ++x) {
                if (from[x] == ground)
                    continue;
                // Where two glyphs colour one pixel, the painter blends the second over the first.
                if (to[x] != 0)
                    return false;
                to[x] = from[x] | 0xff000000;
            }
        }
    }
    painter->drawImage(QPointF(strip.topLeft()) / scale, picture);
    return true;
}

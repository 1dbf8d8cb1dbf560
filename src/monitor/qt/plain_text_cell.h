#pragma once
// List cells that show nothing but one line of text, painted as the style paints them, from text
// laid out once and kept while it is unchanged. The style's own item painting lays the same text
// out four times on every paint (twice to place it, once to see whether it must be cut short, once
// to draw it); the monitor repaints its changing cells every second, so that was most of what
// watching a server cost.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRgb>
#include <QString>

#include <optional>

class QPainter;
class QStyleOptionViewItem;

class PlainTextCells {
public:
    // Paints the cell described by an option that the delegate has already filled in. Gives
    // false, having painted nothing, for a cell the style must draw itself: one with a check box
    // or an icon, wrapped, cut short or on several lines, being edited, showing the focus frame,
    // or selected with the selection drawn behind its text only.
    // painterIsOwn: the caller paints nothing else with painter that a changed pen would spoil
    // (a pane painting its own cells), so its state is not saved and restored around the text.
    bool Paint(QPainter* painter, const QStyleOptionViewItem& cell, bool painterIsOwn = false);

    // The width the style gives a cell that shows text in font (its natural width, whole pixels),
    // for the counters' texts, which are put together from kept glyphs; nothing for any other
    // text, which the style must lay out.
    std::optional<int> NaturalWidth(const QFont& font, const QString& text);

    // How many laid out texts are kept (for tests: a text is laid out once).
    qsizetype KeptTexts() const { return kept_.size(); }

    // What the style draws of a cell besides its text: the row's panel behind it, and the item
    // without its text (its background, a selection).
    enum class Part { rowPanel, textlessItem };
    // Whether the style draws anything for that part of the cell: for most cells of a list it
    // draws nothing at all (not selected, no background of their own), which is asked once for
    // each look and size of cell; the cell's text does not count.
    bool StyleDraws(Part part, const QStyleOptionViewItem& cell);

private:
    struct Key {
        QString text;
        int width;
        int alignment;
        int direction;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.alignment, key.direction);
        }
    };
    struct Layout {
        QList<QGlyphRun> runs;  // placed as the line is placed in a box of the key's width
        int height = 0;         // of the line's box, for placing it in the cell
        bool fits = false;      // one line, not wider than the box
        QRectF ink;             // where the glyphs may paint, from the box's top left; empty: unknown
    };
    const Layout& LaidOut(const QStyleOptionViewItem& cell, int width);

    // The counters' texts, put together from glyphs laid out once for the font: the characters
    // of numbers and durations, where the font shapes each of them alike wherever it stands (no
    // kerning, no ligatures, one font for all); found by laying out every pair of them once.
    struct Figures {
        bool usable = false;
        QRawFont font;
        QList<quint32> glyphs;        // of each character of kFigures
        QList<qint64> advances;       // in 64ths of a pixel, as the layout counts
        QList<QRectF> inks;           // where each glyph may paint, from its pen position
        qreal baseline = 0;
        int height = 0;
        QGlyphRun::GlyphRunFlags flags;
    };
    static Figures FiguresOf(const QFont& font);
    void UseFont(const QFont& font);
    // The text's advance in 64ths of a pixel, when it is made of figures alone.
    std::optional<qint64> FiguresAdvance(const QString& text) const;
    std::optional<Layout> PutTogether(const QString& text, int width, Qt::Alignment alignment) const;

    struct Look {
        int part;
        quintptr style;
        uint state, features;
        int position, width, height, colourGroup, brushStyle, direction;
        bool decorationSelected;
        qint64 palette;
        QRgb brushColour;
        bool operator==(const Look&) const = default;
        friend size_t qHash(const Look& look, size_t seed = 0)
        {
            return qHashMulti(seed, look.part, look.style, look.state, look.features, look.position, look.width, look.height,
                              look.colourGroup, look.brushStyle, look.direction, look.decorationSelected,
                              look.palette, look.brushColour);
        }
    };

    QFont font_;  // the font of every kept layout
    Figures figures_;
    QHash<Key, Layout> kept_;
    QHash<Look, bool> styleDraws_;
};

#include "monitor/qt/plain_text_cell.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr QStyleOptionViewItem::ViewItemFeatures kStyleOnlyFeatures =
    QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;

// The counters of a busy line show a new text every second, so the texts of cells gone by are let
// go of now and then; a list shows far fewer at once.
constexpr qsizetype kMostKeptTexts = 2048;

constexpr QStringView kFigures = u"0123456789:.,-";

// Antialiasing and hinting may colour pixels a little beyond a glyph's outline.
constexpr qreal kInkSpill = 2;

QRectF InkOf(const QRawFont& font, quint32 glyph)
{
    return font.boundingRect(glyph).adjusted(-kInkSpill, -kInkSpill, kInkSpill, kInkSpill);
}

QRectF InkOf(const QList<QGlyphRun>& runs)
{
    QRectF ink;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            ink |= InkOf(font, glyphs[i]).translated(positions[i]);
    }
    return ink;
}

// The pen the style writes a cell's text with.
QColor TextColour(const QStyleOptionViewItem& cell)
{
    QPalette::ColorGroup group = (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    return cell.palette.color(group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
}

}  // namespace

PlainTextCells::Figures PlainTextCells::FiguresOf(const QFont& font)
{
    QString pairs;
    for (const QChar first : kFigures) {
        for (const QChar second : kFigures)
            pairs.append(first).append(second);
    }
    QTextLayout layout(pairs, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    Figures figures;
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != pairs.size())
        return figures;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    figures.glyphs.fill(0, kFigures.size());
    figures.advances.fill(-1, kFigures.size());
    for (qsizetype i = 0; i + 1 < positions.size(); ++i) {
        const qsizetype figure = kFigures.indexOf(pairs[i]);
        const auto advance = qRound64((positions[i + 1].x() - positions[i].x()) * 64);
        if (figures.advances[figure] < 0) {
            figures.glyphs[figure] = glyphs[i];
            figures.advances[figure] = advance;
        }
        // Each glyph in each neighbourhood as the first one: nothing shaped apart.
        if (figures.glyphs[figure] != glyphs[i] || figures.advances[figure] != advance ||
            positions[i].y() != positions[0].y() || positions[i].x() * 64 != std::floor(positions[i].x() * 64))
            return figures;
    }
    // The last character's advance is the one it has anywhere else: the pairs end on the last
    // figure, which stood first in the pairs before.
    figures.usable = std::none_of(figures.advances.cbegin(), figures.advances.cend(), [](qint64 a) { return a < 0; });
    figures.font = runs[0].rawFont();
    for (const quint32 glyph : figures.glyphs)
        figures.inks.append(InkOf(figures.font, glyph));
    figures.baseline = positions[0].y();
    figures.height = layout.boundingRect().size().toSize().height();
    figures.flags = runs[0].flags();
    return figures;
}

std::optional<qint64> PlainTextCells::FiguresAdvance(const QString& text) const
{
    if (!figures_.usable)
        return std::nullopt;
    qint64 x = 0;
    for (const QChar c : text) {
        const qsizetype figure = kFigures.indexOf(c);
        if (figure < 0)
            return std::nullopt;
        x += figures_.advances[figure];
    }
    return x;
}

std::optional<PlainTextCells::Layout> PlainTextCells::PutTogether(const QString& text, int width,
                                                                  Qt::Alignment alignment) const
{
    const std::optional<qint64> advance = FiguresAdvance(text);
    if (!advance)
        return std::nullopt;
    const qint64 x = *advance;
    Layout laidOut;
    laidOut.fits = x <= qint64(width) * 64;
    if (!laidOut.fits)
        return laidOut;
    // Where the layout puts the line in its box: what is left over, at the right or half of it.
    qint64 start = 0;
    if (alignment & Qt::AlignRight)
        start = qint64(width) * 64 - x;
    else if (alignment & Qt::AlignHCenter)
        start = (qint64(width) * 64 - x) / 2;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    QRectF ink;
    qint64 left = start;
    for (const QChar c : text) {
        const qsizetype figure = kFigures.indexOf(c);
        glyphs.append(figures_.glyphs[figure]);
        const QPointF position(qreal(left) / 64, figures_.baseline);
        positions.append(position);
        ink |= figures_.inks[figure].translated(position);
        left += figures_.advances[figure];
    }
    QGlyphRun run;
    run.setRawFont(figures_.font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setFlags(figures_.flags);
    laidOut.runs = {run};
    laidOut.height = figures_.height;
    laidOut.ink = ink;
    return laidOut;
}

void PlainTextCells::UseFont(const QFont& font)
{
    if (font == font_ && kept_.size() < kMostKeptTexts)
        return;
    if (font != font_)
        figures_ = FiguresOf(font);
    kept_.clear();
    font_ = font;
}

std::optional<int> PlainTextCells::NaturalWidth(const QFont& font, const QString& text)
{
    UseFont(font);
    const std::optional<qint64> advance = FiguresAdvance(text);
    if (!advance)
        return std::nullopt;
    return int((*advance + 63) / 64);
}

const PlainTextCells::Layout& PlainTextCells::LaidOut(const QStyleOptionViewItem& cell, int width)
{
    UseFont(cell.font);
    const Key key{cell.text, width, static_cast<int>(cell.displayAlignment), static_cast<int>(cell.direction)};
    const auto known = kept_.constFind(key);
    if (known != kept_.constEnd())
        return *known;

    const Qt::Alignment alignment = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
    if (cell.direction == Qt::LeftToRight) {
        if (const std::optional<Layout> together = PutTogether(cell.text, width, alignment))
            return *kept_.insert(key, *together);
    }
    // One unwrapped line as wide as the text's place, aligned within it as the cell asks: the
    // layout the style makes.
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(alignment);
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    const bool moreLines = layout.createLine().isValid();
    layout.endLayout();
    Layout laidOut;
    laidOut.fits = !moreLines && line.naturalTextWidth() <= width;
    if (laidOut.fits) {
        laidOut.runs = layout.glyphRuns();
        laidOut.height = layout.boundingRect().size().toSize().height();
        laidOut.ink = InkOf(laidOut.runs);
    }
    return *kept_.insert(key, laidOut);
}

namespace {

QStyleOptionViewItem Textless(const QStyleOptionViewItem& cell)
{
    QStyleOptionViewItem textless = cell;
    textless.text.clear();
    textless.features &= ~QStyleOptionViewItem::HasDisplay;
    return textless;
}

void DrawPart(PlainTextCells::Part part, const QStyleOptionViewItem& cell, QPainter* painter)
{
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    if (part == PlainTextCells::Part::rowPanel) {
        style->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, painter, widget);
        return;
    }
    const QStyleOptionViewItem textless = Textless(cell);
    style->drawControl(QStyle::CE_ItemViewItem, &textless, painter, widget);
}

}  // namespace

bool PlainTextCells::StyleDraws(Part part, const QStyleOptionViewItem& cell)
{
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QStyleOptionViewItem::ViewItemFeatures features =
        part == Part::textlessItem ? cell.features & ~QStyleOptionViewItem::HasDisplay : cell.features;
    const Look look{int(part),
                    quintptr(style),
                    uint(cell.state),
                    uint(features),
                    int(cell.viewItemPosition),
                    cell.rect.width(),
                    cell.rect.height(),
                    int(cell.palette.currentColorGroup()),
                    int(cell.backgroundBrush.style()),
                    int(cell.direction),
                    cell.showDecorationSelected,
                    cell.palette.cacheKey(),
                    cell.backgroundBrush.color().rgba()};
    const auto known = styleDraws_.constFind(look);
    if (known != styleDraws_.constEnd())
        return *known;
    if (styleDraws_.size() >= kMostKeptTexts)
        styleDraws_.clear();
    QImage picture(cell.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        QStyleOptionViewItem atOrigin = cell;
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        DrawPart(part, atOrigin, &painter);
    }
    bool draws = false;
    for (int y = 0; y < picture.height() && !draws; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        draws = std::any_of(line, line + picture.width(), [](QRgb pixel) { return pixel != 0; });
    }
    return *styleDraws_.insert(look, draws);
}

bool PlainTextCells::Paint(QPainter* painter, const QStyleOptionViewItem& cell, bool painterIsOwn)
{
    if (cell.text.isEmpty() || (cell.features & kStyleOnlyFeatures) ||
        (cell.state & (QStyle::State_HasFocus | QStyle::State_Editing)))
        return false;
    // A selection shown behind the text alone is as wide as the text: the style must place it.
    if ((cell.state & QStyle::State_Selected) && !cell.showDecorationSelected)
        return false;
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();

    // The text's place as the style finds it: inside the focus frame's margin.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    const Layout& layout = LaidOut(cell, textRect.width());
    if (!layout.fits)
        return false;

    if (StyleDraws(Part::textlessItem, cell))
        DrawPart(Part::textlessItem, cell, painter);

    const int top = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                        QSize(textRect.width(), layout.height), textRect)
                        .top();
    const QPointF origin(textRect.x(), top);
    // The style clips the text to the cell; a text whose glyphs stay well inside it needs none,
    // and setting a clip cost as much as drawing the figures.
    const bool clip = layout.ink.isEmpty() || !QRectF(cell.rect).contains(layout.ink.translated(origin));
    if (!painterIsOwn || clip)
        painter->save();
    if (clip)
        painter->setClipRect(cell.rect);
    painter->setPen(TextColour(cell));
    for (const QGlyphRun& run : layout.runs)
        painter->drawGlyphRun(origin, run);
    if (!painterIsOwn || clip)
        painter->restore();
    return true;
}

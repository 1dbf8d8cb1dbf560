#include "monitor/qt/plain_text_cell.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QTextOption>

namespace {

constexpr QStyleOptionViewItem::ViewItemFeatures kStyleOnlyFeatures =
    QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;

// The pen the style writes a cell's text with.
QColor TextColour(const QStyleOptionViewItem& cell)
{
    QPalette::ColorGroup group = (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    return cell.palette.color(group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
}

}  // namespace

bool PaintPlainTextCell(QPainter* painter, const QStyleOptionViewItem& cell)
{
    if (cell.text.isEmpty() || (cell.features & kStyleOnlyFeatures) ||
        (cell.state & (QStyle::State_HasFocus | QStyle::State_Editing)))
        return false;
    // A selection shown behind the text alone is as wide as the text: the style must place it.
    if ((cell.state & QStyle::State_Selected) && !cell.showDecorationSelected)
        return false;
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();

    // The text's place as the style finds it: inside the focus frame's margin, one unwrapped line
    // as wide as that, aligned within it as the cell asks.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(textRect.width());
    line.setPosition(QPointF(0, 0));
    const bool moreLines = layout.createLine().isValid();
    layout.endLayout();
    if (moreLines || line.naturalTextWidth() > textRect.width())
        return false;

    QStyleOptionViewItem textless = cell;
    textless.text.clear();
    textless.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &textless, painter, widget);

    const QRect layoutRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setPen(TextColour(cell));
    layout.draw(painter, QPointF(textRect.x(), layoutRect.top()));
    painter->restore();
    return true;
}

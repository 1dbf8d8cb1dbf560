#pragma once
// A list cell that shows nothing but one line of text, painted as the style paints it, with its
// text laid out once. The style's own item painting lays the same text out four times (twice to
// place it, once to see whether it must be cut short, once to draw it); the monitor repaints its
// changing cells every second, so that is most of what watching a server costs.
class QPainter;
class QStyleOptionViewItem;

// Paints the cell described by an option that the delegate has already filled in. Gives false,
// having painted nothing, for a cell the style must draw itself: one with a check box or an icon,
// wrapped, cut short or on several lines, being edited, showing the focus frame, or selected
// with the selection drawn behind its text only.
bool PaintPlainTextCell(QPainter* painter, const QStyleOptionViewItem& cell);

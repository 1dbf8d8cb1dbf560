#pragma once
// Which pixels a one-pixel pen's line down a column of pixels covers, learned once for each
// length and scale by drawing it, so that the line can be filled as the rectangle it is: stroking
// it through the pen cost more than drawing the text of the cell it ends.
#include <QHash>
#include <QRectF>

#include <optional>
#include <utility>

class QPainter;

class SeparatorShapes {
public:
    // What a painter draws for drawLine(QPoint(0, 0), QPoint(0, length - 1)) with a pen of one
    // colour and width 1, as a rectangle to fill; nothing where no rectangle covers exactly the
    // same pixels (a scale that is no whole number, a turned painter, a line drawn partly).
    std::optional<QRectF> Covered(const QPainter& painter, int length);

private:
    static std::optional<QRectF> Learn(int length, int scale);
    QHash<std::pair<int, int>, std::optional<QRectF>> known_;
};

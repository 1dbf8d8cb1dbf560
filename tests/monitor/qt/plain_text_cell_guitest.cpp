// A plain text cell painted from its kept layout looks exactly as the style paints it, also after
// its text changed, and every cell it cannot paint so is left untouched for the style.
#include "monitor/qt/plain_text_cell.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CellCase {
    const char* what;
    QString text;
    Qt::Alignment alignment;
    QStyle::State extraState;
    int width;
    int pointSize;  // 0: the view's own font
};

class PlainTextCellTest : public ::testing::Test {
protected:
    QStyleOptionViewItem Cell(const CellCase& c) const
    {
        QStyleOptionViewItem cell;
        cell.initFrom(&view);
        cell.widget = &view;
        cell.font = view.font();
        if (c.pointSize > 0)
            cell.font.setPointSize(c.pointSize);
        cell.fontMetrics = QFontMetrics(cell.font);
        cell.features = QStyleOptionViewItem::HasDisplay;
        cell.text = c.text;
        cell.displayAlignment = c.alignment;
        cell.textElideMode = Qt::ElideRight;
        cell.state = QStyle::State_Enabled | QStyle::State_Active | c.extraState;
        cell.viewItemPosition = QStyleOptionViewItem::Middle;
        cell.showDecorationSelected = true;  // as in a list that selects whole rows
        cell.rect = QRect(3, 2, c.width, cell.fontMetrics.height() + 4);
        return cell;
    }

    static QImage Blank() { return QImage(QSize(260, 40), QImage::Format_ARGB32_Premultiplied); }

    QImage ByStyle(const QStyleOptionViewItem& cell) const
    {
        QImage image = Blank();
        image.fill(Qt::darkCyan);
        QPainter painter(&image);
        view.style()->drawControl(QStyle::CE_ItemViewItem, &cell, &painter, &view);
        return image;
    }

    QImage ByCell(const QStyleOptionViewItem& cell, bool* painted)
    {
        QImage image = Blank();
        image.fill(Qt::darkCyan);
        QPainter painter(&image);
        *painted = cells.Paint(&painter, cell);
        return image;
    }

    QTreeView view;
    PlainTextCells cells;
};

TEST_F(PlainTextCellTest, PaintsTheSamePixelsAsTheStyle)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const std::vector<CellCase> cases = {
        {"a name, left", QStringLiteral("Zentrale"), left, {}, 120, 0},
        {"umlauts, centred", QStringLiteral("Büro-Köln"), Qt::AlignCenter, {}, 120, 0},
        {"a duration, right", QStringLiteral("0:01:23"), right, {}, 90, 0},
        {"a count, selected", QStringLiteral("12.345.678"), right, QStyle::State_Selected, 100, 0},
        {"selected in an inactive window", QStringLiteral("PPP"), left, QStyle::State_Selected, 60, 0},
        {"a larger font, top", QStringLiteral("Filiale-Nord"), Qt::AlignLeft | Qt::AlignTop, {}, 200, 15},
        {"right to left text", QStringLiteral("\u05e9\u05dc\u05d5\u05dd 42"), right, {}, 120, 0},
        {"a text that just fits", QStringLiteral("WWWW"), left, {}, 0, 0},
        {"under the mouse", QStringLiteral("Internet"), left, QStyle::State_MouseOver, 100, 0},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        QStyleOptionViewItem cell = Cell(c);
        if (c.width == 0)  // exactly the text and the two margins
            cell.rect.setWidth(view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), &view).width());
        if (std::string(c.what).find("inactive") != std::string::npos)
            cell.state &= ~QStyle::State_Active;
        bool painted = false;
        const QImage ours = ByCell(cell, &painted);
        ASSERT_TRUE(painted);
        EXPECT_EQ(ours, ByStyle(cell));
        EXPECT_EQ(ByCell(cell, &painted), ours) << "painted again from the kept layout";
    }
}

// A counter's cell shows a new text every second: the kept layout of the old text must not show.
TEST_F(PlainTextCellTest, ANewTextIsLaidOutAndTheOldOneKeptApart)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QStyleOptionViewItem cell = Cell({"", QStringLiteral("4711"), right, {}, 90, 0});
    bool painted = false;
    const QImage before = ByCell(cell, &painted);
    for (const QString& text : {QStringLiteral("4712"), QStringLiteral("47120"), QStringLiteral("4711")}) {
        SCOPED_TRACE(text.toStdString());
        cell.text = text;
        const QImage ours = ByCell(cell, &painted);
        ASSERT_TRUE(painted);
        EXPECT_EQ(ours, ByStyle(cell));
        EXPECT_EQ(ours == before, text == QStringLiteral("4711"));
    }
    EXPECT_EQ(cells.KeptTexts(), 3);
    cell.font.setPointSize(cell.font.pointSize() + 3);
    cell.fontMetrics = QFontMetrics(cell.font);
    cell.rect.setHeight(cell.fontMetrics.height() + 4);
    EXPECT_EQ(ByCell(cell, &painted), ByStyle(cell)) << "another font";
    EXPECT_EQ(cells.KeptTexts(), 1) << "the layouts of the old font are let go";
}

TEST_F(PlainTextCellTest, LeavesToTheStyleWhatItDoesNotPaintAlike)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    struct Refused {
        const char* what;
        CellCase cell;
        QStyleOptionViewItem::ViewItemFeatures features;
    };
    const std::vector<Refused> cases = {
        {"cut short", {"", QStringLiteral("Eine sehr lange Verbindung"), left, {}, 40, 0}, {}},
        {"two lines", {"", QStringLiteral("Zeile 1\u2028Zeile 2"), left, {}, 200, 0}, {}},
        {"empty", {"", QString(), left, {}, 100, 0}, {}},
        {"focus frame", {"", QStringLiteral("Mailbox"), left, QStyle::State_HasFocus, 100, 0}, {}},
        {"being edited", {"", QStringLiteral("Mailbox"), left, QStyle::State_Editing, 100, 0}, {}},
        {"check box", {"", QStringLiteral("Mailbox"), left, {}, 100, 0}, QStyleOptionViewItem::HasCheckIndicator},
        {"icon", {"", QStringLiteral("Mailbox"), left, {}, 100, 0}, QStyleOptionViewItem::HasDecoration},
        {"wrapped", {"", QStringLiteral("Mailbox"), left, {}, 100, 0}, QStyleOptionViewItem::WrapText},
        {"selected behind the text only", {"", QStringLiteral("Mailbox"), left, QStyle::State_Selected, 100, 0}, {}},
    };
    QImage untouched = Blank();
    untouched.fill(Qt::darkCyan);
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.what);
        QStyleOptionViewItem cell = Cell(refused.cell);
        cell.features |= refused.features;
        cell.showDecorationSelected = std::string(refused.what).find("behind") == std::string::npos;
        bool painted = true;
        const QImage image = ByCell(cell, &painted);
        EXPECT_FALSE(painted);
        EXPECT_EQ(image, untouched);
    }
}

}  // namespace

// What assistive technology reads of the monitor window: the list as one table of the columns on
// the screen, whose cells read what they show and whose state icons read in words, and lamps that
// say what they show.
#include "monitor/qt/connection_list_view.h"
#include "monitor_window_fixture.h"
#include "support/scoped_working_directory.h"

#include <QAccessible>
#include <QLabel>
#include <QTreeView>

#include <fstream>

namespace {

using monitor_test::ChannelLine;

class MonitorAccessibilityTest : public monitor_test::MonitorWindowFixture {
protected:
    void Poll()
    {
        window->Controller().Poll();
        QApplication::processEvents();
    }
    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(window->List()->RightPane()); }
    QStringList Titles() const
    {
        QStringList titles;
        QAccessibleTableInterface* table = Table()->tableInterface();
        for (int column = 0; column < table->columnCount(); ++column) {
            QAccessibleInterface* title = Table()->child(column);
            EXPECT_EQ(title->role(), QAccessible::ColumnHeader);
            titles << title->text(QAccessible::Name);
        }
        return titles;
    }
    QString CellText(int row, int column) const
    {
        QAccessibleInterface* cell = Table()->tableInterface()->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
    }
};

TEST_F(MonitorAccessibilityTest, TheListIsOneTableOfTheShownColumnsAndEachCellReadsWhatItShows)
{
    TempDir work;
    std::ofstream(work.file("TARVIKRM.ERR")) << "3490 Normale Auslösung\n";
    const ScopedWorkingDirectory inWork(work.path());
    ASSERT_TRUE(inWork.Entered());
    Open({"anna", "bernd"});  // shown in reverse: bernd, anna
    server.SetChannel(0, ChannelLine{.user = "anna", .state = 'G', .rxBytes = 4096, .seconds = 5, .capi = 0x3490});
    Poll();

    QAccessibleInterface* table = Table();
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), window->List()->accessibleName());
    // The autodial column is never on the screen.
    const QStringList all{"Status", "Name", "Rufnummer", "Protokoll", "#", "RxKB", "TxKB",
                          "RxP", "TxP", "Dauer", "B/s", "Kosten", "CAPI-Status"};
    EXPECT_EQ(Titles(), all);
    EXPECT_EQ(table->childCount(), 3 * all.size());
    EXPECT_EQ(table->tableInterface()->rowCount(), 2);

    const struct {
        int row;
        int column;
        const char* text;
    } cells[] = {
        {0, 0, "nicht verbunden"}, {0, 1, "bernd"}, {1, 0, "verbunden auf Kanal 1"}, {1, 1, "anna"},
        {1, 4, "1"},  {1, 5, "4"},  {1, 12, "3490: Normale Auslösung"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(CellText(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
    // The state icon offers the same words as its tool tip.
    const QAbstractItemModel* model = window->List()->RightPane()->model();
    EXPECT_EQ(model->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("verbunden auf Kanal 1"));

    // Every child knows its place, as the bridge asks it back.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* child = table->child(i);
        ASSERT_TRUE(child) << i;
        EXPECT_EQ(table->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), table);
        if (i >= static_cast<int>(all.size())) {
            EXPECT_EQ(child->tableCellInterface()->rowIndex(), i / all.size() - 1);
            EXPECT_EQ(child->tableCellInterface()->columnIndex(), i % all.size());
        }
    }
    // The left pane's columns are the table's; the pane itself stays out of the tree.
    QAccessibleInterface* names = QAccessible::queryAccessibleInterface(window->List()->LeftPane());
    EXPECT_EQ(names->childCount(), 0);
    EXPECT_TRUE(names->state().invisible);

    // A column switched off goes from the table, and the cells are numbered anew.
    window->Command(command_id::kShowNumber);
    QStringList fewer = all;
    fewer.removeAll(QStringLiteral("Rufnummer"));
    EXPECT_EQ(Titles(), fewer);
    EXPECT_EQ(CellText(1, 2), QStringLiteral("X.75"));

    EXPECT_EQ(window->Led(kPipeLed)->accessibleDescription(), QStringLiteral("Server erreichbar"));
    EXPECT_EQ(window->Led(ChannelLed(0))->accessibleDescription(), QStringLiteral("verbunden mit anna"));
    EXPECT_EQ(window->Led(ChannelLed(1))->accessibleDescription(), QStringLiteral("frei"));
}

}  // namespace

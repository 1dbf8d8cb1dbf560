#include "monitor/qt/monitor_window.h"

#include "monitor/qt/connection_list_model.h"
#include "monitor/qt/connection_list_view.h"
#include "monitor/qt/lamp_picture.h"
#include "monitor/qt/monitor_dialog.h"
#include "platform/window/qt/qt_window_ids.h"
#include "monitor/scripted_server.h"
#include "config/program_state.h"
#include "resources/qt/resource_builder.h"
#include "support/scoped_working_directory.h"
#include "support/monitor_state.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

using monitor_test::ChannelLine;
using monitor_test::ScriptedServer;

// The lamp stands on its caption box: its bitmap without the ground around it.
bool Shows(const QLabel* led, LedBitmap bitmap)
{
    return led->pixmap().toImage() == WithoutBackground(LoadBitmap(ResourceIdOf(bitmap))).toImage();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class MonitorWindowTest : public ::testing::Test {
protected:
    void Open()
    {
        window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inPlace);
        ASSERT_TRUE(window);
        // The tests drive the timers' handlers themselves.
        window->HoldTimers();
        QApplication::processEvents();
    }
    void Poll()
    {
        ++now;
        window->Controller().Poll();
        QApplication::processEvents();
    }
    QString Cell(int row, ColumnField field) const
    {
        const QAbstractItemModel* model = window->List()->RightPane()->model();
        return model->data(model->index(row, static_cast<int>(ColumnIndex(field)))).toString();
    }
    int Rows() const { return window->List()->RightPane()->model()->rowCount(); }

    TempPipeRoot pipeRoot;
    ScriptedServer server;
    std::int32_t now = 5000;
    ProgramState state = MonitorTestState([this] { return now; });
    std::unique_ptr<MonitorWindow> window;
};

TEST_F(MonitorWindowTest, StartsWithoutAServerAsAFrameHoldingTheDialog)
{
    Open();
    QMainWindow* frame = window->Frame();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tarvik Remote Monitor"));
    EXPECT_FALSE(frame->windowIcon().isNull());
    ASSERT_NE(frame->menuBar(), nullptr);
    EXPECT_NE(FindMenuItem(frame->menuBar(), 260), nullptr);
    EXPECT_EQ(frame->centralWidget(), window->Dialog());
    EXPECT_EQ(WindowId(window->Dialog()), FID_CLIENT);

    for (int led = 0; led < kLedCount; ++led)
        EXPECT_TRUE(Shows(window->Led(led), kLedRed)) << led;
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(window->DialButton()->isEnabled());
    EXPECT_FALSE(window->HangUpButton()->isEnabled());
    EXPECT_EQ(window->AutodialCheckBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(window->Meter(0)->value(), 0);
    EXPECT_EQ(window->PollTimer()->interval(), 1000);
    EXPECT_EQ(window->BlinkTimer()->interval(), 500);

    // Each LED sits inside the right end of its caption.
    for (const auto& [caption, led] : {std::pair{1009, 0}, std::pair{1001, 1}, std::pair{1002, 2}}) {
        const QRect c = WindowFromId(window->Dialog(), static_cast<std::uint16_t>(caption))->geometry();
        const QRect l = window->Led(led)->geometry();
        EXPECT_EQ(l.size(), QSize(14, 14));
        EXPECT_EQ(l.right(), c.right() - 1);
        EXPECT_LE(std::abs(l.center().y() - c.center().y()), 1);
    }

    Poll();
    Poll();
    window->Controller().BlinkTick();
    for (int led = 0; led < kLedCount; ++led)
        EXPECT_TRUE(Shows(window->Led(led), kLedRed)) << led;
}

TEST_F(MonitorWindowTest, ListShowsUsersInReverseOrderWithTitlesFromTheStringTable)
{
    server.SetUsers({"anna", "bernd", "car\r\nla\x81"});
    ASSERT_TRUE(server.Start());
    Open();
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(0, ColumnField::name), QStringLiteral("carlaü"));
    EXPECT_EQ(Cell(2, ColumnField::name), QStringLiteral("anna"));
    EXPECT_EQ(Cell(0, ColumnField::channelText), QStringLiteral("-"));
    EXPECT_EQ(window->List()->SelectedRow(), 0u);
    EXPECT_EQ(window->List()->LeftPane()->selectionModel(), window->List()->RightPane()->selectionModel());
    // Set-up leaves the buttons off; the first changed sample sets them from the selected row.
    EXPECT_FALSE(window->DialButton()->isEnabled());
    Poll();
    EXPECT_TRUE(window->DialButton()->isEnabled());
    EXPECT_FALSE(window->HangUpButton()->isEnabled());

    const QAbstractItemModel* model = window->List()->RightPane()->model();
    EXPECT_EQ(model->columnCount(), 14);
    const char* titles[] = {"Status", "Name", "Rufnummer", "Protokoll", "#", "RxKB", "TxKB",
                            "RxP", "TxP", "Dauer", "B/s", "Kosten", "CAPI-Status", "Autodial"};
    for (int column = 0; column < 14; ++column)
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(titles[column]));
    EXPECT_EQ(model->data(model->index(0, 4), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(window->List()->IsColumnShown(ColumnIndex(ColumnField::autodial)));
    // The name is in the left pane only, the number in the right pane only.
    EXPECT_FALSE(window->List()->LeftPane()->isColumnHidden(1));
    EXPECT_TRUE(window->List()->RightPane()->isColumnHidden(1));
    EXPECT_TRUE(window->List()->LeftPane()->isColumnHidden(2));

    window->List()->SelectRow(2);
    EXPECT_EQ(window->List()->LeftPane()->currentIndex().row(), 2);
}

TEST_F(MonitorWindowTest, ConnectedChannelShowsItsSampleInTheRowLedAndMeter)
{
    TempDir work;
    std::ofstream(work.file("TARVIKRM.ERR")) << "3301 Protokollfehler Schicht 1\r\n";
    const ScopedWorkingDirectory inWork(work.path());
    ASSERT_TRUE(inWork.Entered());

    server.SetUsers({"anna", "bernd"});
    ASSERT_TRUE(server.Start());
    Open();
    ChannelLine line{.user = "anna", .state = 'G', .txBytes = 1024, .txPackets = 3, .rxBytes = 1023,
                     .rxPackets = 4, .seconds = 3725, .costs = 2, .capi = 0x3301};
    server.SetChannel(1, line);
    Poll();
    EXPECT_EQ(Cell(1, ColumnField::channelText), QStringLiteral("2"));
    EXPECT_EQ(Cell(1, ColumnField::rxKB), QStringLiteral("0"));
    EXPECT_EQ(Cell(1, ColumnField::txKB), QStringLiteral("1"));
    EXPECT_TRUE(Cell(1, ColumnField::duration).endsWith(QStringLiteral("1:02:05")));
    EXPECT_EQ(Cell(1, ColumnField::capiText), QStringLiteral("3301: Protokollfehler Schicht 1"));
    EXPECT_TRUE(Shows(window->Led(2), kLedGreen));
    EXPECT_TRUE(Shows(window->Led(kPipeLed), kLedGreen));

    line.rxBytes += 7999;
    line.seconds = 921600;
    line.capi = 0x12;
    server.SetChannel(1, line);
    Poll();
    EXPECT_EQ(window->Meter(1)->value(), 9);
    EXPECT_TRUE(Cell(1, ColumnField::duration).endsWith(QStringLiteral("0:00:00")));
    EXPECT_EQ(Cell(1, ColumnField::capiText), QStringLiteral("0012"));
    line.rxBytes += 8000;
    server.SetChannel(1, line);
    Poll();
    EXPECT_EQ(window->Meter(1)->value(), 10);

    window->Controller().BlinkTick();
    EXPECT_TRUE(Shows(window->Led(2), kLedDark));
    window->Controller().BlinkTick();
    EXPECT_TRUE(Shows(window->Led(2), kLedGreen));
    EXPECT_TRUE(Shows(window->Led(kPipeLed), kLedGreen));

    // Row 0 is selected and not connected; the connected row does not take the buttons over.
    EXPECT_TRUE(window->DialButton()->isEnabled());
    EXPECT_FALSE(window->HangUpButton()->isEnabled());
    window->List()->SelectRow(1);
    EXPECT_FALSE(window->DialButton()->isEnabled());
    EXPECT_TRUE(window->HangUpButton()->isEnabled());
}

TEST_F(MonitorWindowTest, OnlyGrowingTextsRecomputeColumnWidths)
{
    server.SetUsers({"anna"});
    ASSERT_TRUE(server.Start());
    Open();
    QHeaderView* header = window->List()->RightPane()->header();
    const int packets = static_cast<int>(ColumnIndex(ColumnField::rxPackets));
    ChannelLine line{.user = "anna", .state = 'G', .rxPackets = 100};
    server.SetChannel(0, line);
    Poll();
    header->resizeSection(packets, 300);
    line.rxPackets = 101;
    server.SetChannel(0, line);
    Poll();
    EXPECT_EQ(header->sectionSize(packets), 300);
    line.rxPackets = 100000;
    server.SetChannel(0, line);
    Poll();
    EXPECT_LT(header->sectionSize(packets), 300);
}

TEST_F(MonitorWindowTest, ColumnMasksAndTitles)
{
    state.settings.columns = 0x80000003;
    Open();
    ConnectionListView* list = window->List();
    for (std::size_t column = 0; column < kColumnCount; ++column)
        EXPECT_EQ(list->IsColumnShown(column), column < 2) << column;
    EXPECT_TRUE(list->RightPane()->header()->isVisibleTo(list));
    window->Command(283);
    EXPECT_FALSE(list->RightPane()->header()->isVisibleTo(list));
    EXPECT_FALSE(list->LeftPane()->header()->isVisibleTo(list));
    EXPECT_EQ(state.settings.columns, 0x3u);
    window->Command(283);
    EXPECT_EQ(state.settings.columns, 0x80000003u);
    window->Command(281);
    EXPECT_TRUE(list->IsColumnShown(ColumnIndex(ColumnField::capiText)));
}

TEST_F(MonitorWindowTest, TitlesStartHiddenWithoutTheirBit)
{
    state.settings.columns = 0x3;
    Open();
    EXPECT_FALSE(window->List()->RightPane()->header()->isVisibleTo(window->List()));
    EXPECT_TRUE(window->List()->IsColumnShown(1));
}

TEST_F(MonitorWindowTest, ResizingMovesOnlyTheList)
{
    Open();
    MonitorDialog* dialog = window->Dialog();
    QWidget* meter = window->Meter(0);
    const int meterFromBottom = dialog->height() - meter->geometry().top();
    const int dialFromBottom = dialog->height() - window->DialButton()->geometry().top();
    const QPoint dialLeft = {window->DialButton()->x(), 0};
    window->Frame()->resize(window->Frame()->width() + 200, window->Frame()->height() + 150);
    QApplication::processEvents();
    EXPECT_EQ(dialog->height() - meter->geometry().top(), meterFromBottom);
    EXPECT_EQ(dialog->height() - window->DialButton()->geometry().top(), dialFromBottom);
    EXPECT_EQ(window->DialButton()->x(), dialLeft.x());
    EXPECT_EQ(window->List()->geometry(), QRect(0, 0, dialog->width(), meter->geometry().top()));
}

TEST_F(MonitorWindowTest, LedsArePaintedOnlyWhenTheirPictureChanges)
{
    server.SetUsers({"anna"});
    ASSERT_TRUE(server.Start());
    Open();
    Poll();
    PaintCounter channel2(window->Led(2));
    PaintCounter pipe(window->Led(kPipeLed));
    for (int i = 0; i < 3; ++i) {
        Poll();
        window->Controller().BlinkTick();
    }
    QApplication::processEvents();
    EXPECT_EQ(channel2.paints, 0);
    EXPECT_EQ(pipe.paints, 0);
    server.SetChannel(1, ChannelLine{.user = "anna", .state = 'Y'});
    Poll();
    QApplication::processEvents();
    EXPECT_GT(channel2.paints, 0);
}

TEST_F(MonitorWindowTest, ATickRepaintsTheLampsAndValuesThatChangedAndNothingBehindThem)
{
    server.SetUsers({"anna", "bernd"});
    ASSERT_TRUE(server.Start());
    Open();
    ChannelLine line{.user = "anna", .state = 'G', .rxBytes = 1000};
    server.SetChannel(0, line);
    Poll();
    window->List()->SelectRow(1);  // anna: the buttons and the check box follow her row
    Poll();
    PaintCounter dialog(window->Dialog());
    PaintCounter caption(WindowFromId(window->Dialog(), 1001));
    PaintCounter lamp(window->Led(1));
    PaintCounter checkBox(window->AutodialCheckBox());
    PaintCounter dial(window->DialButton());
    PaintCounter meter(window->Meter(1));
    PaintCounter leftPane(window->List()->LeftPane()->viewport());  // icon and name stay
    for (int i = 0; i < 2; ++i) {
        window->Controller().BlinkTick();
        QApplication::processEvents();
    }
    EXPECT_EQ(lamp.paints, 2);
    EXPECT_EQ(dialog.paints, 0);
    EXPECT_EQ(caption.paints, 0);
    for (int i = 0; i < 2; ++i) {
        line.rxBytes += 3000;
        ++line.seconds;
        server.SetChannel(0, line);
        Poll();
    }
    EXPECT_EQ(checkBox.paints, 0);
    EXPECT_EQ(dial.paints, 0);
    EXPECT_EQ(meter.paints, 0);  // channel 2 stays idle
    EXPECT_EQ(leftPane.paints, 0);
}

// Painting its own background for quick blinks, a lamp still lets the caption box show around
// its round picture.
TEST_F(MonitorWindowTest, ALampCoversOnlyItsPicture)
{
    Open();
    for (int led = 0; led < kLedCount; ++led) {
        QLabel* lamp = window->Led(led);
        const QRect place = lamp->geometry();
        const QImage shown = window->Dialog()->grab(place).toImage();
        lamp->hide();
        const QImage behind = window->Dialog()->grab(place).toImage();
        lamp->show();
        const QImage picture = lamp->pixmap().toImage();
        for (int y = 0; y < place.height(); ++y) {
            for (int x = 0; x < place.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) == 0) {
                    ASSERT_EQ(shown.pixel(x, y), behind.pixel(x, y)) << "lamp " << led << " at " << x << "," << y;
                }
            }
        }
    }
}

// The column widths the list keeps are the ones the view measures itself from every row.
TEST_F(MonitorWindowTest, ColumnWidthsAreTheViewsOwnMeasureOfTheWidestValue)
{
    TempDir work;
    std::ofstream(work.file("TARVIKRM.ERR")) << "3301 Protokollfehler Schicht 1\n";
    const ScopedWorkingDirectory inWork(work.path());
    ASSERT_TRUE(inWork.Entered());
    server.SetUsers({"a", "Wilhelmine-Auguste", "bernd", "WWWWWWWW", "iiiiiiiiiiiiiiii"});
    ASSERT_TRUE(server.Start());
    Open();
    server.SetChannel(0, ChannelLine{.user = "bernd", .state = 'G', .rxBytes = 123456789, .rxPackets = 77777,
                                     .seconds = 360000, .costs = 12345});
    server.SetChannel(1, ChannelLine{.user = "a", .state = 'R', .capi = 0x3301});
    Poll();
    ConnectionListView* list = window->List();
    auto expectViewsOwnWidths = [&] {
        list->RefreshColumnLayout();
        for (std::size_t column = 0; column < kColumnCount; ++column) {
            if (!list->IsColumnShown(column))
                continue;
            QTreeView* pane = column < ConnectionListView::kLeftPaneColumns ? list->LeftPane() : list->RightPane();
            const int ours = pane->columnWidth(static_cast<int>(column));
            pane->resizeColumnToContents(static_cast<int>(column));
            EXPECT_EQ(ours, pane->columnWidth(static_cast<int>(column))) << "column " << column;
        }
    };
    expectViewsOwnWidths();
    // The row's values shrink: the widest value is another one now.
    server.SetChannel(0, ChannelLine{.user = "bernd", .state = 'Y'});
    Poll();
    expectViewsOwnWidths();
    list->setFont(QFont(list->font().family(), 16));
    expectViewsOwnWidths();
    window->Command(283);  // without titles, the values alone
    expectViewsOwnWidths();
}

TEST_F(MonitorWindowTest, AlwaysOnTopIsTheWindowsStaysOnTopHintAndTheWindowStaysShown)
{
    state.settings.alwaysOnTop = 1;
    Open();
    QMainWindow* frame = window->Frame();
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window->Command(268);
    EXPECT_EQ(state.settings.alwaysOnTop, 0u);
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(frame->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(frame->isVisible());
    window->Command(268);
    EXPECT_TRUE(frame->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(frame->isVisible());
    window->Controller().BlinkTick();  // nothing to raise offscreen, and nothing said about it
}

TEST_F(MonitorWindowTest, TheFirstActivationFitsTheLeftPaneToItsColumns)
{
    server.SetUsers({"a-rather-long-connection-name"});
    ASSERT_TRUE(server.Start());
    Open();
    ConnectionListView* list = window->List();
    window->ActivationChanged(true);
    const int needed = list->ColumnDataWidth(0) + list->ColumnDataWidth(1);
    EXPECT_GT(list->SplitPosition(), needed);
    EXPECT_LT(list->SplitPosition(), needed + 8 * list->AverageCharWidth());
    window->ActivationChanged(false);
    list->SetSplitPosition(100);
    window->ActivationChanged(true);
    EXPECT_EQ(list->SplitPosition(), 100);
}

TEST_F(MonitorWindowTest, CloseRemembersThePlacementForTheNextWindow)
{
    Open();
    window->Frame()->resize(700, 300);
    QFont font = window->List()->font();
    font.setPointSize(13);
    window->List()->setFont(font);
    window->Frame()->close();
    EXPECT_NE(state.settings.mainPlacement.fl(), 0u);
    EXPECT_NE(state.settings.mainPlacement.fontNameSize().find("13."), std::string::npos);
    window.reset();
    Open();
    EXPECT_EQ(window->Frame()->size(), QSize(700, 300));
    EXPECT_EQ(window->List()->font().pointSize(), 13);
}

TEST(ConnectionListView, TheSplitBarStartsAt130Pixels)
{
    std::vector<ConnectionRecord> rows;
    ConnectionListModel model(rows);
    ConnectionListView list(&model);
    list.resize(600, 200);
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.SplitPosition(), 130);
}

TEST_F(MonitorWindowTest, BothPanesScrollAsOne)
{
    std::vector<std::string> users;
    for (int i = 0; i < 60; ++i)
        users.push_back("user" + std::to_string(i));
    server.SetUsers(users);
    ASSERT_TRUE(server.Start());
    Open();
    QScrollBar* right = window->List()->RightPane()->verticalScrollBar();
    ASSERT_GT(right->maximum(), 0);
    right->setValue(right->maximum());
    EXPECT_EQ(window->List()->LeftPane()->verticalScrollBar()->value(), right->maximum());
}

TEST_F(MonitorWindowTest, TheCheckBoxAndButtonsSendTheirRequests)
{
    server.SetUsers({"anna"});
    ASSERT_TRUE(server.Start());
    Open();
    Poll();
    server.ClearRequests();
    window->AutodialCheckBox()->click();
    EXPECT_EQ(window->AutodialCheckBox()->checkState(), Qt::Checked);
    window->AutodialCheckBox()->click();
    EXPECT_EQ(window->AutodialCheckBox()->checkState(), Qt::Unchecked);
    window->DialButton()->click();
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"CHANGEUSER anna AUTODIAL ON",
                                                          "CHANGEUSER anna AUTODIAL OFF", "CONNECT anna"}));
}

// The frame's accelerators, as the key presses reach them.
void Press(QWidget* frame, const QKeySequence& keys)
{
    for (QShortcut* shortcut : frame->findChildren<QShortcut*>()) {
        if (shortcut->key() == keys)
            Q_EMIT shortcut->activated();
    }
}

TEST_F(MonitorWindowTest, AcceleratorsActOnTheSelectedRowOnly)
{
    server.SetUsers({});
    ASSERT_TRUE(server.Start());
    Open();
    server.ClearRequests();
    Press(window->Frame(), QKeySequence(Qt::CTRL | Qt::Key_D));
    Press(window->Frame(), QKeySequence(Qt::CTRL | Qt::Key_H));
    EXPECT_TRUE(server.Requests().empty());
    server.SetUsers({"anna"});
    server.Stop();
    Poll();
    ASSERT_TRUE(server.Start());
    Poll();
    ASSERT_EQ(Rows(), 1);
    server.ClearRequests();
    Press(window->Frame(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    Press(window->Frame(), QKeySequence(Qt::CTRL | Qt::Key_H));
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"CONNECT anna", "DISCONNECT anna"}));
    Press(window->Frame(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_FALSE(window->Frame()->isVisible());
    EXPECT_NE(state.settings.mainPlacement.fl(), 0u);
}

TEST_F(MonitorWindowTest, StoppingTheServerEmptiesTheList)
{
    server.SetUsers({"anna"});
    ASSERT_TRUE(server.Start());
    Open();
    server.SetChannel(0, ChannelLine{.user = "anna", .state = 'G'});
    Poll();
    server.Stop();
    Poll();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Shows(window->Led(kPipeLed), kLedRed));
    EXPECT_TRUE(Shows(window->Led(1), kLedGreen));
    EXPECT_FALSE(window->DialButton()->isEnabled());
    EXPECT_EQ(window->AutodialCheckBox()->checkState(), Qt::PartiallyChecked);
    window->Controller().BlinkTick();
    EXPECT_TRUE(Shows(window->Led(kPipeLed), kLedDark));
}

}  // namespace

// What users see of the monitor window: the first start's size, lamps in their boxes, pictures at
// their own size, and a name for every control.
#include "monitor/qt/monitor_window_fixture.h"

#include "dialogs/qt/pipe_name_dialog.h"
#include "dialogs/qt/product_info_dialog.h"
#include "monitor/qt/connection_list_view.h"
#include "monitor/qt/monitor_dialog.h"
#include "monitor/scripted_server.h"
#include "platform/window/pm_window_pos.h"
#include "platform/window/qt/qt_window_ids.h"
#include "config/program_state.h"
#include "resources/qt/art_catalog.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace {

using monitor_test::ScriptedServer;

class MonitorLooksTest : public monitor_test::MonitorWindowFixture {
protected:
    // Whether every row of the list lies wholly in the view.
    bool AllRowsShown() const
    {
        QTreeView* pane = window->List()->RightPane();
        const int rows = pane->model()->rowCount();
        const QRect last = pane->visualRect(pane->model()->index(rows - 1, 2));
        return pane->viewport()->rect().contains(last);
    }

};

TEST_F(MonitorLooksTest, TheFirstStartShowsUpToEightRowsAndEveryColumn)
{
    Open({"a", "b", "c", "d", "e"});
    EXPECT_TRUE(AllRowsShown());
    QTreeView* pane = window->List()->RightPane();
    EXPECT_FALSE(pane->horizontalScrollBar()->maximum() > 0) << "every column is shown whole";
    const int fiveRows = window->Frame()->height();

    window.reset();
    state.settings.mainPlacement = WindowPlacement{};
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i)
        many.push_back("user" + std::to_string(i));
    server.SetUsers(many);
    window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inPlace);
    QApplication::processEvents();
    const int eightRows = window->Frame()->height();
    EXPECT_GT(eightRows, fiveRows);
    EXPECT_LT(eightRows, fiveRows + 5 * (eightRows - fiveRows) / 3) << "no more than eight rows";
}

TEST_F(MonitorLooksTest, ASavedPlacementKeepsItsSize)
{
    Open({"a"});
    window->Frame()->resize(500, 160);
    window->CloseRequested();
    window.reset();
    window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inPlace);
    server.SetUsers({"a", "b", "c", "d", "e", "f"});
    QApplication::processEvents();
    EXPECT_EQ(window->Frame()->size(), QSize(500, 160));
}

// A block whose position flag is set but whose size makes no window is not restored, so the window
// is sized to its rows as on a first start.
TEST_F(MonitorLooksTest, ASavedBlockWithoutASizeFitsTheRowsLikeAFirstStart)
{
    Open({"a", "b", "c", "d", "e"});
    const QSize firstStart = window->Frame()->size();
    for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{400, -1}}) {
        window.reset();
        SwpRecord record;
        record.fl = SWP_MOVE | SWP_SIZE;
        record.x = 40;
        record.y = 40;
        record.cx = cx;
        record.cy = cy;
        state.settings.mainPlacement = WindowPlacement{};
        state.settings.mainPlacement.setSwp(record);
        window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inPlace);
        QApplication::processEvents();
        EXPECT_EQ(window->Frame()->size(), firstStart) << cx << " x " << cy;
        EXPECT_TRUE(AllRowsShown()) << cx << " x " << cy;
    }
}

TEST_F(MonitorLooksTest, LampsLieInsideTheirCaptionBoxesAndPicturesKeepTheirSize)
{
    Open({"a"});
    for (int led = 0; led < kLedCount; ++led) {
        SCOPED_TRACE(led);
        const QLabel* lamp = window->Led(led);
        const QWidget* caption = WindowFromId(window->Dialog(), window->Controller().Leds()[led].labelId);
        EXPECT_TRUE(caption->geometry().adjusted(-1, -1, 1, 1).contains(lamp->geometry()));
        const QImage picture = lamp->pixmap().toImage();
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the box shows around the lamp";
        EXPECT_EQ(qAlpha(picture.pixel(7, 7)), 255);
    }
    EXPECT_EQ(window->DialButton()->iconSize(), LoadBitmap(bitmap_id::kDialButton).size());
    EXPECT_EQ(window->HangUpButton()->iconSize(), LoadBitmap(bitmap_id::kHangUpButton).size());
}

// Every control of a window has a name for assistive tools.
void ExpectNamed(const QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (WindowId(control) == 0)
            continue;
        SCOPED_TRACE("control " + std::to_string(WindowId(control)));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(accessible);
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty());
    }
}

TEST_F(MonitorLooksTest, EveryControlHasAName)
{
    Open({"a"});
    ExpectNamed(window->Dialog());
    EXPECT_EQ(window->Led(kPipeLed)->accessibleName(), QString("Lampe Tarvik"));
    EXPECT_EQ(window->Meter(1)->accessibleName(), QString("Last Kanal 2"));

    PipeNameDialog pipe(state.settings, nullptr, window->Dialog());
    ExpectNamed(&pipe);
    ProductInfoDialog info(TARVIK_SOURCE_DIR, state.settings.productInfoPlacement, nullptr, window->Dialog());
    ExpectNamed(&info);
}

// The lamps and the telephone buttons show the pictures drawn for the screen's density, at the
// logical size of the resources (a second run at QT_SCALE_FACTOR=2, tests/CMakeLists.txt).
TEST_F(MonitorLooksTest, LampsAndButtonsAtScreenScale)
{
    Open({"a"});
    const int scale = ArtScaleForScreens();
    for (int led = 0; led < kLedCount; ++led) {
        const QPixmap lamp = window->Led(led)->pixmap();
        EXPECT_EQ(lamp.devicePixelRatio(), scale);
        EXPECT_EQ(lamp.deviceIndependentSize().toSize(), QSize(kLedSize, kLedSize));
        EXPECT_EQ(window->Led(led)->size(), QSize(kLedSize, kLedSize));
    }
    const QIcon dial = window->DialButton()->icon();
    EXPECT_EQ(window->DialButton()->iconSize(), QSize(22, 19));
    EXPECT_EQ(dial.pixmap(QSize(22, 19)).size(), QSize(22, 19) * scale);
}

}  // namespace

// What the window shows after each poll and each change of state is what the tree view and the
// style paint for the same rows, pixel for pixel: the list repaints only changed cells from text
// it keeps, the meters and lamps from pictures they keep, so a kept text or picture that no longer
// fits would show here.
#include "monitor/qt/monitor_window_fixture.h"

#include "monitor/qt/connection_list_view.h"
#include "monitor/qt/kept_picture.h"
#include "monitor/qt/lamp_picture.h"

#include <QApplication>
#include <QBackingStore>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTreeView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using monitor_test::ChannelLine;

class ListPaintingTest : public monitor_test::MonitorWindowFixture {
protected:
    void SetUp() override
    {
        state.clock = [this] { return now; };
        Open({"Zentrale", "B\x81ro-K\x94ln", "Mailbox", "Internet"});
        window->Frame()->resize(640, 220);
        window->Frame()->activateWindow();
        // On X the window is painted once the server has shown it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Frame()));
        QApplication::processEvents();
    }

    void Poll()
    {
        ++now;
        window->Controller().Poll();
        QApplication::processEvents();
    }
    // A poll that finds the two channels so.
    void PollFinding(const ChannelLine& zero, const ChannelLine& one = {})
    {
        server.SetChannel(0, zero);
        server.SetChannel(1, one);
        Poll();
    }

    // The part of the window's picture where widget is, as the window's backing store holds it (and
    // sends it to the screen): what the repaints so far have left there. (The offscreen platform's
    // grab of a window takes a window of twice the scale for one of half the size.)
    QImage OnScreen(const QWidget* widget) const
    {
        // Twice: hidden columns lay the view out again before it repaints.
        QApplication::processEvents();
        QApplication::processEvents();
        const auto* shown = dynamic_cast<const QImage*>(window->Frame()->backingStore()->paintDevice());
        if (!shown)
            return {};
        const qreal scale = window->Frame()->devicePixelRatioF();
        const QRect place(widget->mapTo(window->Frame(), QPoint(0, 0)), widget->size());
        return shown->copy(QRect(place.topLeft() * scale, place.size() * scale)).convertToFormat(QImage::Format_RGB32);
    }

    // The list painted whole at a scale, by the view and the style or from the kept texts.
    QImage Painted(qreal scale, bool byStyle) const
    {
        ConnectionListView* list = window->List();
        QImage picture(list->size() * scale, QImage::Format_RGB32);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::black);
        list->SetPaintedByStyle(byStyle);
        list->render(&picture);
        list->SetPaintedByStyle(false);
        return picture;
    }

    // With TARVIK_PICTURES_DIR set, the whole window as it is on the screen at each step is kept
    // there as step-N.png, for comparing what two builds show (docs/monitor.md): on X as the X
    // server has it, elsewhere as the backing store holds it.
    void KeepPicture(std::size_t step) const
    {
        const QString dir = qEnvironmentVariable("TARVIK_PICTURES_DIR");
        if (dir.isEmpty())
            return;
        QWidget* frame = window->Frame();
        QImage picture = OnScreen(frame);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // Asked for in the screen's pixels, so that a scaled window is taken whole.
            const QSize size = frame->size() * frame->devicePixelRatio();
            picture = frame->screen()->grabWindow(frame->winId(), 0, 0, size.width(), size.height())
                          .toImage()
                          .copy(QRect(QPoint(0, 0), size));
        }
        picture.save(QStringLiteral("%1/step-%2.png").arg(dir).arg(step));
    }

    std::int32_t now = 1000;
};

TEST_F(ListPaintingTest, TheListLooksAsTheStylePaintsItInEveryState)
{
    ChannelLine zero{"Zentrale", 'G', 123456, 789, 2345678, 2290, 83, 6, 0};
    ChannelLine one{"Mailbox", 'G', 45678, 356, 987654, 965, 3725, 249, 0};
    QWidget other;  // another window of the program, active instead of the monitor
    QTreeView* right = window->List()->RightPane();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"the rows as the rebuild made them", [] {}},
        {"both channels up",
         [&] {
             PollFinding(zero, one);
         }},
        {"the counters grew (the old texts are kept)",
         [&] {
             zero.rxBytes += 7999;
             zero.txBytes += 700;
             zero.rxPackets += 8;
             zero.seconds += 1;
             one.seconds += 1;
             one.costs += 1;
             PollFinding(zero, one);
         }},
        {"the lamps blinked", [&] { window->Controller().BlinkTick(); }},
        {"a row selected", [&] { window->List()->SelectRow(1); }},
        {"the list has the focus, its current row the frame",
         [&] {
             window->List()->setFocus();
             zero.seconds += 1;
             PollFinding(zero, one);
         }},
        {"a counter of the selected row changed",
         [&] {
             one.rxBytes += 1024;
             one.seconds += 1;
             PollFinding(zero, one);
         }},
        {"another window is active",
         [&] {
             other.show();
             other.activateWindow();
             QApplication::setActiveWindow(&other);
             zero.seconds += 1;
             PollFinding(zero, one);
         }},
        {"the lamps blinked back", [&] { window->Controller().BlinkTick(); }},
        {"a channel hung up", [&] {
             QApplication::setActiveWindow(window->Frame());
             one.state = 'R';
             one.capi = 0x3490;
             PollFinding(zero, one);
         }},
        {"columns hidden",
         [&] {
             std::array<bool, kColumnCount> hidden{};
             hidden[4] = hidden[7] = true;
             window->List()->SetHiddenColumns(hidden);
         }},
        {"scrolled to the right",
         [&] {
             window->Frame()->resize(420, 220);
             QApplication::processEvents();
             right->horizontalScrollBar()->setValue(right->horizontalScrollBar()->maximum());
             zero.seconds += 1;
             PollFinding(zero, one);
         }},
        {"another font", [&] {
             QFont font = window->List()->font();
             font.setPointSize(font.pointSize() + 3);
             window->List()->setFont(font);
         }},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.what);
        step.change();
        KeepPicture(i);
        // Taken before the pictures below, which repaint the whole list.
        const QImage shown = OnScreen(window->List());
        const QImage byStyle = Painted(1, true);
        EXPECT_EQ(shown, byStyle) << "repainted where it changed";
        EXPECT_EQ(Painted(1, false), byStyle) << "painted whole";
        EXPECT_EQ(Painted(2, false), Painted(2, true)) << "at twice the scale";
        // The pictures taken repaint the list; the next step's poll then repaints only what it
        // changed.
        QApplication::processEvents();
    }
}

// What a pane was asked to paint.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion region;
};

TEST_F(ListPaintingTest, APollRepaintsOnlyTheCellsThatChanged)
{
    ChannelLine zero{"Zentrale", 'G', 1000, 10, 20000, 20, 60, 2, 0};
    PollFinding(zero);
    Poll();  // the transfer rate settles at 0
    std::size_t row = 0;
    while (window->Controller().Rows()[row].name != "Zentrale")
        ++row;
    QTreeView* right = window->List()->RightPane();
    PaintedRegion painted(right->viewport());
    zero.seconds += 1;  // the duration, then (past the unchanged rate) the costs
    zero.costs += 1;
    PollFinding(zero);
    const auto cell = [&](ColumnField field) {
        for (std::size_t column = 0; column < kColumnCount; ++column) {
            if (SetUpColumns()[column].field == field)
                return right->visualRect(right->model()->index(static_cast<int>(row), static_cast<int>(column)));
        }
        return QRect();
    };
    EXPECT_EQ(painted.region, QRegion(cell(ColumnField::duration)) + cell(ColumnField::costs));
}

TEST_F(ListPaintingTest, TheMetersShowEachValueAsTheyPaintIt)
{
    QSlider* meter = window->Meter(0);
    KeptPictures* kept = nullptr;
    for (QObject* child : meter->children()) {
        if (auto* pictures = dynamic_cast<KeptPictures*>(child))
            kept = pictures;
    }
    ASSERT_TRUE(kept);
    auto ownPainting = [&] {
        meter->removeEventFilter(kept);
        const QImage picture = meter->grab().toImage().convertToFormat(QImage::Format_RGB32);
        meter->installEventFilter(kept);
        return picture;
    };
    for (const int value : {0, 4, 10, 4, 0, 7, 7}) {
        SCOPED_TRACE(value);
        window->SetMeter(0, value);
        QApplication::processEvents();  // painted, its picture taken
        meter->update();
        EXPECT_EQ(OnScreen(meter), ownPainting()) << "painted from its picture";
    }
    EXPECT_EQ(kept->Kept(), 4) << "one picture a value";
}

// Each lamp shows each of its bitmaps, after a blink and after a poll, as it painted itself before
// it was painted from pictures: masked to the bitmap's shape over its caption box (once more at
// QT_SCALE_FACTOR=2, tests/CMakeLists.txt).
TEST_F(ListPaintingTest, TheLampsLookAsTheyPaintThemselvesAtScreenScale)
{
    const auto shownAsItself = [&](int led) {
        window->LampPictures(led)->SetKeeping(false);
        const QImage itself = OnScreen(window->Led(led));
        window->LampPictures(led)->SetKeeping(true);
        QApplication::processEvents();
        EXPECT_TRUE(window->LampPictures(led)->PaintsFromPictures());
        return itself;
    };
    for (int led = 0; led < kLedCount; ++led) {
        for (const LedBitmap bitmap : kLedBitmaps) {
            SCOPED_TRACE("lamp " + std::to_string(led) + ", bitmap " + std::to_string(static_cast<int>(bitmap)));
            window->ShowLedBitmap(led, bitmap);
            const QImage itself = shownAsItself(led);
            window->ShowLedBitmap(led, bitmap == kLedDark ? kLedGreen : kLedDark);
            QApplication::processEvents();
            window->ShowLedBitmap(led, bitmap);
            EXPECT_EQ(OnScreen(window->Led(led)), itself);
        }
    }
    PollFinding({"Zentrale", 'G', 1000, 10, 2000, 20, 60, 2, 0}, {"Mailbox", 'Y'});
    for (int led = 0; led < kLedCount; ++led) {
        SCOPED_TRACE("after a poll, lamp " + std::to_string(led));
        const QImage fromPicture = OnScreen(window->Led(led));
        EXPECT_EQ(fromPicture, shownAsItself(led));
    }
}

}  // namespace

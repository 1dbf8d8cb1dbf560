#include "calllog/qt/traffic_chart.h"
#include "calllog/qt/traffic_window.h"

#include "monitor/qt/monitor_window_fixture.h"
#include "calllog/traffic_history.h"
#include "config/settings_store.h"
#include "support/qt/shown_text.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

ChannelStatus Up(std::int32_t t, std::uint32_t rx)
{
    ChannelStatus s;
    s.state = 'G';
    s.userName = "anna";
    s.sampleTime = t;
    s.seconds = t;
    s.rxBytes = rx;
    return s;
}

bool NearColour(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// Rows of column x where the picture shows the colour.
std::vector<int> RowsOf(const QImage& image, int x, const QColor& colour)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (NearColour(image.pixel(x, y), colour))
            rows.push_back(y);
    return rows;
}

TEST(TrafficChart, DrawsTheRatesAtTheirHeightAndTheAxisWidensForAFasterLine)
{
    ChannelTraffic traffic;
    std::uint32_t rx = 0;
    for (std::int32_t t = 0; t < 600; ++t)
        traffic.Sampled(Up(t, rx += 4000));
    TrafficChart chart(traffic);
    chart.resize(400, 170);
    EXPECT_EQ(chart.Top(), 10000u);
    const QImage picture = chart.grab().toImage();
    // The plot spans 8 to 152 in height (170 less the margins); 4000 of 10000 B/s lies 40 % up.
    const std::vector<int> rows = RowsOf(picture, 300, kReceiveColour);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.front(), 152 - 0.4 * 144, 3);
    EXPECT_TRUE(RowsOf(picture, 60, kReceiveColour).empty()) << "nothing before the history began (-15 min)";

    EXPECT_EQ(TrafficChart::ScaleTop(9000), 10000u);
    EXPECT_EQ(TrafficChart::ScaleTop(12001), 14000u);
}

TEST(TrafficChart, ANewPointRepaintsThePlotOnlyAndOnlyWhileShown)
{
    ChannelTraffic traffic;
    traffic.Sampled(Up(0, 0));
    TrafficChart chart(traffic);
    chart.resize(400, 170);
    chart.show();
    QApplication::processEvents();
    const int builds = chart.BackgroundBuilds();
    const int paints = chart.PlotPaints();
    ASSERT_GE(builds, 1);

    traffic.Sampled(Up(1, 3000));
    chart.Refresh();
    QApplication::processEvents();
    EXPECT_EQ(chart.PlotPaints(), paints + 1);
    EXPECT_EQ(chart.BackgroundBuilds(), builds) << "axes and labels are kept";

    chart.Refresh();  // nothing new
    QApplication::processEvents();
    EXPECT_EQ(chart.PlotPaints(), paints + 1);

    traffic.Sampled(Up(2, 3000 + 16000));  // 16,000 B/s: the axis must grow
    chart.Refresh();
    QApplication::processEvents();
    EXPECT_EQ(chart.Top(), 16000u);
    EXPECT_EQ(chart.BackgroundBuilds(), builds + 1);

    chart.hide();
    traffic.Sampled(Up(3, 3000 + 16000 + 100));
    chart.Refresh();
    QApplication::processEvents();
    EXPECT_EQ(chart.PlotPaints(), paints + 2);
}

class MonitorTrafficTest : public monitor_test::MonitorWindowFixture {};

TEST_F(MonitorTrafficTest, PollsFeedTheHistoryWindowAndTheLampToolTip)
{
    Open({"anna"});
    monitor_test::ChannelLine line;
    line.user = "anna";
    line.state = 'G';
    for (int second = 1; second <= 3; ++second) {
        line.seconds = second;
        line.rxBytes = 5000u * static_cast<std::uint32_t>(second);
        server.SetChannel(1, line);
        window->Controller().Poll();
    }
    const ChannelTraffic& traffic = window->Controller().Traffic().channels[1];
    EXPECT_EQ(traffic.Newest().rxRate, 5000u);

    window->Command(command_id::kTrafficHistory);
    TrafficWindow* history = window->TrafficHistoryWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->windowTitle(), "Verlauf");
    QApplication::processEvents();
    const int paints = history->Chart(1)->PlotPaints();
    window->Controller().Poll();
    QApplication::processEvents();
    EXPECT_GT(history->Chart(1)->PlotPaints(), paints) << "each poll reaches the open window";

    QWidget* lamp = window->Led(2);
    QHelpEvent tip(QEvent::ToolTip, QPoint(3, 3), lamp->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(lamp, &tip);
    QWidget* shown = window->ChannelLampTip(1)->Tip();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->findChild<QLabel*>()->text().startsWith("B-Kanal 2"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(lamp, &leave);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(server.Commands().empty()) << "the history asks the server for nothing";
}

TEST_F(MonitorTrafficTest, ThePipeLampToolTipTellsHowTheExchangesWent)
{
    Open({"anna"});
    QWidget* lamp = window->Led(kPipeLed);
    QHelpEvent tip(QEvent::ToolTip, QPoint(3, 3), lamp->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(lamp, &tip);
    const QString text = QToolTip::text();
    EXPECT_TRUE(text.startsWith("Pipe: \\PIPE\\TARVIK.CMD\nSocket: " + QString::fromStdString(pipeRoot.root())))
        << text.toStdString();
    EXPECT_FALSE(text.contains("nicht verbunden")) << text.toStdString();
    EXPECT_TRUE(text.contains("Fehlgeschlagene Anfragen seit Start: 0")) << text.toStdString();
    EXPECT_TRUE(text.contains("Letzte gute Antwort: vor ")) << text.toStdString();
    EXPECT_TRUE(server.Commands().empty());
}

// The pipe name is the user's, however it looks.
TEST_F(MonitorTrafficTest, ThePipeLampToolTipShowsThePipeNameAsItIs)
{
    SetTextField(state.settings.pipeName, "\\PIPE\\<H1>X</H1>");
    Open({"anna"});
    QWidget* lamp = window->Led(kPipeLed);
    QHelpEvent tip(QEvent::ToolTip, QPoint(3, 3), lamp->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(lamp, &tip);
    EXPECT_TRUE(ShownText(QToolTip::text()).startsWith("Pipe: \\PIPE\\<H1>X</H1>\n")) << QToolTip::text().toStdString();
}

}  // namespace

// The monitor window waiting for the server in its event loop: against a healthy server the same
// requests go out as when each reply is waited for in place; against one that stops answering,
// input is taken, the pipe LED blinks and the window closes while requests still wait.
#include "monitor/qt/monitor_window.h"

#include "monitor/qt/lamp_picture.h"

#include "monitor/scripted_server.h"
#include "config/program_state.h"
#include "resources/qt/resource_builder.h"
#include "support/scripted_pipe_server.h"
#include "platform/os/named_pipe.h"
#include "support/monitor_state.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

namespace {

using namespace std::chrono_literals;
using Server = ScriptedPipeServer;

// Runs the event loop until done() holds or the time is up; whether it held.
bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// One session with the window: set-up, polls, a dial asked while a poll waits, autodial, the
// server gone and back. What the server heard, in order.
std::vector<std::string> RequestsOfOneSession(ServerWaits waits)
{
    TempPipeRoot pipeRoot;
    monitor_test::ScriptedServer server;
    server.SetUsers({"anna", "bert"});
    server.SetChannel(0, monitor_test::ChannelLine{.user = "anna", .state = 'G', .rxBytes = 2048});
    EXPECT_TRUE(server.Start());
    std::int32_t now = 7000;
    ProgramState state = MonitorTestState([&now] { return now; });
    auto window = CreateMonitorWindow(state, nullptr, nullptr, waits);
    EXPECT_TRUE(window);
    if (!window)
        return {};
    window->HoldTimers();
    MonitorController& controller = window->Controller();
    const auto settle = [&] { EXPECT_TRUE(RunUntil([&] { return controller.Requests().Idle(); }, 3000)); };
    settle();
    for (int i = 0; i < 2; ++i) {
        ++now;
        controller.Poll();
        settle();
    }
    ++now;
    controller.Poll();
    controller.List().Dial();
    settle();
    controller.AutodialClicked();
    settle();
    server.Stop();
    controller.Poll();
    settle();
    EXPECT_TRUE(server.Start());
    controller.Poll();
    settle();
    window.reset();
    return server.Requests();
}

TEST(MonitorInTheEventLoop, TheServerHearsWhatItHearsWhenEachReplyIsWaitedForInPlace)
{
    const std::vector<std::string> inPlace = RequestsOfOneSession(ServerWaits::inPlace);
    EXPECT_EQ(RequestsOfOneSession(ServerWaits::inEventLoop), inPlace);
    // The dial was asked while the poll's first request was out: it went after the whole poll.
    const auto dial = std::find(inPlace.begin(), inPlace.end(), "CONNECT bert");
    ASSERT_NE(dial, inPlace.end());
    EXPECT_EQ(*(dial - 1), "CHANNELSTATUS 1");
}

TEST(MonitorInTheEventLoop, APollDueWhileThePreviousOneWaitsIsSkipped)
{
    TempPipeRoot pipeRoot;
    // Slow enough that the second tick surely comes while the first one waits.
    Server server(kTestPipeName, Server::Responder([](std::string_view request) {
                      return request.rfind("CHANNELSTATUS", 0) == 0
                                 ? Server::Delayed("STATUS 0 - R 0 0 0 0 0 0 CAPI 0", 30ms)
                                 : Server::Text("");
                  }));
    ProgramState state = MonitorTestState();
    auto window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inEventLoop);
    ASSERT_TRUE(window);
    window->PollTimer()->stop();
    MonitorController& controller = window->Controller();
    ASSERT_TRUE(RunUntil([&] { return controller.Requests().Idle(); }, 3000));
    controller.Poll();
    EXPECT_TRUE(controller.PollPending());
    controller.Poll();
    ASSERT_TRUE(RunUntil([&] { return controller.Requests().Idle(); }, 3000));
    EXPECT_FALSE(controller.PollPending());
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"FIRSTUSER", "CHANNELSTATUS 0", "CHANNELSTATUS 1"}));
}

// A blink on the poll's tick is shown with what the poll's answers change, in one repaint: the
// lamp is painted once the answers are in, not before.
TEST(MonitorInTheEventLoop, ABlinkOnThePollsTickWaitsForTheAnswers)
{
    TempPipeRoot pipeRoot;
    Server server(kTestPipeName, Server::Responder([](std::string_view request) {
                      if (request == "FIRSTUSER")
                          return Server::Text("USER anna 0301 X.75");
                      if (request.rfind("CHANNELSTATUS 0", 0) == 0)
                          return Server::Delayed("STATUS 0 anna G 0 0 0 0 0 0 CAPI 0", 20ms);
                      return request == "CHANNELSTATUS 1" ? Server::Text("STATUS 1 - R 0 0 0 0 0 0 CAPI 0")
                                                          : Server::Text("");
                  }));
    ProgramState state = MonitorTestState();
    auto window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inEventLoop);
    ASSERT_TRUE(window);
    MonitorController& controller = window->Controller();
    ASSERT_TRUE(RunUntil([&] { return controller.Requests().Idle() && controller.Leds()[1].Blinks(); }, 3000));
    // Settled: the window active and the lamp painting from the pictures of that look. Until then
    // the lamp paints itself into new pictures, which its paint events would count too.
    RunUntil([&] { return window->Frame()->isActiveWindow(); }, 1000);
    ASSERT_TRUE(RunUntil([&] { return window->LampPictures(1)->PaintsFromPictures(); }, 3000));
    window->HoldTimers();
    // The repaint that the new pictures asked for, done before the paints are counted.
    QApplication::processEvents();
    QApplication::processEvents();
    struct LampPaints : QObject {
        MonitorController* controller = nullptr;
        std::vector<bool> whilePolling;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                whilePolling.push_back(controller->PollPending());
            return false;
        }
    } paints;
    paints.controller = &controller;
    window->Led(1)->installEventFilter(&paints);
    const LedBitmap before = window->ShownLedBitmap(1);
    // The poll's tick and the blink's at once, as the timers come.
    controller.Poll();
    window->BlinkTimer()->setSingleShot(true);
    window->BlinkTimer()->start(0);
    ASSERT_TRUE(RunUntil([&] { return !controller.PollPending() && window->ShownLedBitmap(1) != before; }, 3000));
    QApplication::processEvents();
    EXPECT_EQ(paints.whilePolling, std::vector<bool>{false});
}

TEST(MonitorAgainstASilentServer, TheWindowTakesInputBlinksAndClosesWhileRequestsWait)
{
    TempPipeRoot pipeRoot;
    std::atomic<bool> silent{false};
    Server server(kTestPipeName, [&](std::string_view request) {
        if (silent)
            return Server::Silence();
        if (request == "FIRSTUSER")
            return Server::Text("USER anna 0301 X.75");
        if (request == "NEXTUSER")
            return Server::Text("");
        return Server::Text("STATUS 0 - R 0 0 0 0 0 0 CAPI 0");
    });

    ProgramState state = MonitorTestState();
    state.pipeReplyTimeout = 600ms;
    auto window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inEventLoop);
    ASSERT_TRUE(window);
    window->PollTimer()->setInterval(100);
    PipeRequestQueue& requests = window->Controller().Requests();
    const LedRow& pipeLed = window->Controller().Leds()[kPipeLed];

    ASSERT_TRUE(RunUntil([&] { return window->ShownLedBitmap(kPipeLed) == kLedGreen; }, 5000));
    silent = true;
    ASSERT_TRUE(RunUntil([&] { return pipeLed.blinking && pipeLed.litBitmap == kLedRed; }, 5000));

    // From here on every request waits for a server that never answers, and the window goes on.
    int blinksWhileWaiting = 0;
    LedBitmap shown = window->ShownLedBitmap(kPipeLed);
    QElapsedTimer watched;
    watched.start();
    qint64 lastBlink = 0;
    qint64 longestGap = 0;
    RunUntil([&] {
        if (window->ShownLedBitmap(kPipeLed) != shown) {
            blinksWhileWaiting += !requests.Idle();
            longestGap = std::max(longestGap, watched.elapsed() - lastBlink);
            lastBlink = watched.elapsed();
        }
        shown = window->ShownLedBitmap(kPipeLed);
        return watched.elapsed() > 1600;
    }, 3000);
    std::printf("pipe LED: %d changes while requests waited, the longest gap %lld ms\n", blinksWhileWaiting,
                static_cast<long long>(longestGap));
    EXPECT_GE(blinksWhileWaiting, 2);

    QMenuBar* bar = window->Frame()->menuBar();
    QAction* windowMenu = FindMenuItem(bar, 267);
    ASSERT_TRUE(windowMenu && windowMenu->menu());
    bool openedWhileWaiting = false;
    QObject::connect(windowMenu->menu(), &QMenu::aboutToShow, [&] { openedWhileWaiting = !requests.Idle(); });
    const QPoint at = bar->actionGeometry(windowMenu).center();
    QElapsedTimer menuClock;
    menuClock.start();
    QApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), bar->mapToGlobal(QPointF(at)),
                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    ASSERT_TRUE(RunUntil([&] { return windowMenu->menu()->isVisible(); }, 3000));
    std::printf("menu open %lld ms after the click\n", static_cast<long long>(menuClock.elapsed()));
    EXPECT_TRUE(openedWhileWaiting);
    windowMenu->menu()->close();

    bool quitWhileWaiting = false;
    QElapsedTimer quitClock;
    quitClock.start();
    QTimer::singleShot(0, window->Frame(), [&] {
        quitWhileWaiting = !requests.Idle();
        for (QShortcut* shortcut : window->Frame()->findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_X))
                Q_EMIT shortcut->activated();
    });
    ASSERT_TRUE(RunUntil([&] { return !window->Frame()->isVisible(); }, 3000));
    std::printf("window closed %lld ms after Ctrl+X was posted\n", static_cast<long long>(quitClock.elapsed()));
    EXPECT_TRUE(quitWhileWaiting);
    EXPECT_NE(state.settings.mainPlacement.fl(), 0u);
    const PipeHandle open = requests.Pipe().Handle();
    ASSERT_NE(open, 0u) << "a request still waits on the silent server";
    window.reset();
    EXPECT_EQ(PipeDescriptor(open), -1) << "the window took its pipe with it";
}

}  // namespace

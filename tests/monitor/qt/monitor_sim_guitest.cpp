// The monitor window against the simulated server, as a user runs them.
#include "monitor/qt/monitor_window.h"

#include "monitor/qt/connection_list_view.h"
#include "config/program_state.h"
#include "resources/qt/resource_builder.h"
#include "support/program_runner.h"
#include "support/monitor_state.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

TEST(MonitorAgainstTheSimulator, DialAndHangUpShowOnTheRowTheLedAndTheMeter)
{
    TempPipeRoot pipeRoot;
    SimProcess sim({"--dial-time", "0"});
    ASSERT_TRUE(sim.Listening());

    ProgramState state = MonitorTestState();
    auto window = CreateMonitorWindow(state, nullptr, nullptr, ServerWaits::inPlace);
    ASSERT_TRUE(window);
    window->HoldTimers();
    MonitorController& controller = window->Controller();
    ASSERT_FALSE(controller.Rows().empty());
    controller.Poll();

    const std::string user = controller.Rows()[0].name;
    window->DialButton()->click();
    // Counters grow once a second; give the connection a few of them.
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        controller.Poll();
        QApplication::processEvents();
    }
    const ConnectionRecord& row = controller.Rows()[0];
    EXPECT_EQ(row.name, user);
    EXPECT_EQ(row.stateIcon, kRowIconGreen);
    EXPECT_NE(row.channelText, "-");
    EXPECT_GT(row.duration.seconds + row.duration.minutes, 0);
    EXPECT_GT(window->Meter(row.channelText == "1" ? 0 : 1)->value(), 0);
    EXPECT_TRUE(window->HangUpButton()->isEnabled());
    EXPECT_FALSE(window->DialButton()->isEnabled());

    window->HangUpButton()->click();
    controller.Poll();
    EXPECT_EQ(controller.Rows()[0].stateIcon, kRowIconRed);
    EXPECT_EQ(controller.Rows()[0].capiText.substr(0, 4), "3490");
    EXPECT_TRUE(window->DialButton()->isEnabled());
}

}  // namespace

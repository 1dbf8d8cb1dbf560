#pragma once
// A monitor window beside a scripted server on a private pipe root, its timers stopped so that a
// test drives the poll itself.
#include "monitor/qt/monitor_window.h"

#include "monitor/scripted_server.h"
#include "config/program_state.h"
#include "support/temp_dir.h"
#include "support/monitor_state.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

namespace monitor_test {

class MonitorWindowFixture : public ::testing::Test {
protected:

    // Starts the server with these users and opens the window, which has polled once.
    void Open(std::vector<std::string> users, HelpInstance* help = nullptr)
    {
        server.SetUsers(std::move(users));
        ASSERT_TRUE(server.Start());
        window = CreateMonitorWindow(state, help, nullptr, ServerWaits::inPlace);
        ASSERT_TRUE(window);
        window->HoldTimers();
        window->Controller().Poll();
        QApplication::processEvents();
        server.ClearRequests();
    }

    TempPipeRoot pipeRoot;
    ScriptedServer server;
    ProgramState state = MonitorTestState();
    std::unique_ptr<MonitorWindow> window;
};

}  // namespace monitor_test

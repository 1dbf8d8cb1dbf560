// The monitor program: settings from the profile beside the program, the monitor window, the
// event loop, and the settings saved back at the end, also when a signal asks the program to end.
#include "config/config_location.h"
#include "config/settings_store.h"
#include "monitor/qt/monitor_window.h"
#include "pipe/pipe_transport.h"
#include "platform/help/qt/help_instance.h"
#include "platform/os/program_path.h"
#include "platform/os/qt/unix_signal_bridge.h"
#include "shell/program_state.h"
#include "shell/resources.h"
#include "shell/qt/screenshot_option.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    const ScreenshotOption screenshot = TakeScreenshotOption(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("tarvikrm");
    QApplication::setDesktopFileName("tarvikrm");

    ProgramState state;
    state.programPath = QueryProgramPath();
    if (state.programPath.empty() && argc > 0)
        state.programPath = argv[0];
    state.configFilePath = DefaultConfigFilePath(state.programPath);
    SettingsLoad(state.settings, state.configFilePath);
    state.ResetChannelSamples();

    HelpInit helpInit;
    helpInit.helpTable = HelpTable();
    const std::unique_ptr<HelpInstance> help = CreateHelpInstance(helpInit);

    std::unique_ptr<MonitorWindow> monitor = CreateMonitorWindow(state, help.get(), nullptr, ServerWaits::inEventLoop);
    if (!monitor)
        return 1;

    // A signal closes the window as the user would, so the close handling stores the placement.
    UnixSignalBridge signalBridge([&monitor](int) { monitor->Frame()->close(); });
    if (screenshot.requested())
        ScheduleScreenshot(screenshot, monitor->Frame());

    QApplication::exec();

    PipeClose(state.commandPipeHandle);
    SettingsSave(state.settings, state.configFilePath);
    return 0;
}

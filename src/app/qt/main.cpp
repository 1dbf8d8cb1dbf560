// The monitor program: one per user and desktop. Start-up runs once, in this order: the check
// for a running monitor, the window system, the window data record, the help instance, the
// configuration (found, loaded and proved writable), the command line, the channel samples and
// the monitor window; then the event loop. Shutdown follows the loop: close the pipe, save, let
// a new start run, drop help, the window and the window system.
#include "config/config_location.h"
#include "config/extra_settings_store.h"
#include "config/open_config_directory.h"
#include "dialogs/qt/config_path_dialog.h"
#include "config/settings_store.h"
#include "dialogs/window_data_record.h"
#include "desktop/qt/desktop_extras.h"
#include "monitor/qt/monitor_window.h"
#include "pipe/pipe_transport.h"
#include "platform/os/atomic_file.h"
#include "platform/help/qt/help_instance.h"
#include "platform/os/program_path.h"
#include "platform/os/run_marker.h"
#include "platform/os/signal_pipe.h"
#include "platform/os/qt/unix_signal_bridge.h"
#include "app/command_line.h"
#include "app/program_info.h"
#include "config/program_state.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/qt/ui_translations.h"
#include "desktop/tray_choices.h"
#include "app/qt/screenshot_option.h"
#include "app/qt/switch_listener.h"
#include "app/qt/window_system.h"

#include <QApplication>
#include <QMainWindow>
#include <QSystemTrayIcon>

#include <cstdio>
#include <memory>

namespace {

// --help and --version answer before anything else and touch nothing.
bool AnswerInfoRequest(int argc, char** argv)
{
    switch (FindInfoRequest(argc, argv)) {
    case InfoRequest::help:
        std::fputs(UsageText().c_str(), stdout);
        return true;
    case InfoRequest::version:
        std::fputs(VersionText().c_str(), stdout);
        return true;
    case InfoRequest::none:
        return false;
    }
    return false;
}

void ApplyCommandLine(const CommandLineSwitches& switches, ProgramState& state)
{
    if (switches.pipeName)
        SetTextField(state.settings.pipeName, *switches.pipeName);
    if (switches.iconify)
        state.iconify = 1;
}

// Single instance, before the window system: a running monitor comes to the front, and this
// start ends (false).
bool ClaimTheRunMarker(RunMarker& runMarker)
{
    switch (runMarker.OpenOrCreate()) {
    case RunMarkerStatus::anotherRuns:
        // Whether the running monitor heard it or not, this start ends without a word.
        (void)runMarker.SwitchToRunning();
        return false;
    case RunMarkerStatus::unguarded:
        std::fprintf(
            stderr, "tarvikrm: %s\n",
            FillIn(UiText("Main", "läuft ohne Schutz vor einem zweiten Monitor: %1"), {runMarker.Reason()}).c_str());
        break;
    case RunMarkerStatus::created:
        break;
    }
    return true;
}

// The window system, and the program's names on the desktop.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, RunMarker& runMarker)
{
    std::unique_ptr<QApplication> application = StartWindowSystem(argc, argv, [&runMarker] { runMarker.Release(); });
    QApplication::setApplicationName("tarvikrm");
    QApplication::setDesktopFileName(TARVIK_APP_ID);
    return application;
}

// The help instance, also kept in the window data record: the path dialog reads it from there.
std::unique_ptr<HelpInstance> CreateProgramHelp(WindowDataRecord& windowData)
{
    HelpInit helpInit;
    helpInit.helpTable = HelpTable();
    std::unique_ptr<HelpInstance> help = CreateHelpInstance(helpInit);
    windowData.helpInstance = help.get();
    return help;
}

// A later start brings to the front what there is: the path dialog while it asks, then the
// monitor window.
std::unique_ptr<SwitchListener> ListenForLaterStarts(const RunMarker& runMarker,
                                                     const std::unique_ptr<MonitorWindow>& monitor)
{
    if (runMarker.ListenSocket() < 0)
        return nullptr;
    auto listener = std::make_unique<SwitchListener>(runMarker);
    QObject::connect(listener.get(), &SwitchListener::SwitchRequested, listener.get(), [&monitor] {
        SwitchToWindow(monitor ? monitor->Frame() : QApplication::activeModalWidget());
    });
    return listener;
}

// Configuration: found, loaded and proved writable. A signal while the path dialog is open
// closes it: the program ends with 0 and saves nothing. False when the user gave up.
bool SettleProgramConfiguration(ProgramState& state, const char* argv0, UnixSignalBridge& signalBridge,
                                const WindowDataRecord& windowData)
{
    ConfigLocation location = FindConfigLocation(QueryProgramPath(), argv0);
    QObject::connect(&signalBridge, &UnixSignalBridge::SignalReceived, &signalBridge, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    const ConfigOutcome configuration = SettleConfiguration(state.settings, location, [&](ConfigLocation& at) {
        return static_cast<int>(RunConfigPathDialog(at, windowData.helpInstance));
    });
    if (configuration == ConfigOutcome::cancelled)
        return false;
    state.programPath = location.programPath;
    state.configFilePath = location.configFilePath;
    SayWhenOthersCanChangeConfiguration(state.configFilePath);
    return true;
}

// The command line, the channel samples, the extra settings, and whether the window starts hidden
// in the tray. True when there is a tray.
bool PrepareTheStart(ProgramState& state, int argc, char** argv)
{
    // Qt has taken its own options out of the arguments by now.
    ApplyCommandLine(ParseCommandLine(argc, argv), state);
    state.ResetChannelSamples();
    state.extras = LoadExtraSettings(state.configFilePath);
    // Without a tray (no status notifier host, no tray on the screen) the window is what it was.
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    state.startHidden = StartWindowFor(state.iconify != 0, trayAvailable) == StartWindow::hiddenInTray;
    return trayAvailable;
}

// The tray, the notices and the cost limit beside the window; they bring the window up when the
// user asks for it.
std::unique_ptr<DesktopExtras> AddDesktopExtras(ProgramState& state, MonitorWindow& monitor, bool withTray)
{
    auto extras = std::make_unique<DesktopExtras>(state, monitor, DesktopExtras::Options{withTray, nullptr});
    QObject::connect(extras.get(), &DesktopExtras::ShowWindowRequested, extras.get(),
                     [&monitor] { SwitchToWindow(monitor.Frame()); });
    return extras;
}

// From now on a signal closes the window as the user would, so the close handling stores the
// placement.
void CloseTheWindowOnSignals(UnixSignalBridge& signalBridge, MonitorWindow& monitor)
{
    QObject::disconnect(&signalBridge, &UnixSignalBridge::SignalReceived, nullptr, nullptr);
    QObject::connect(&signalBridge, &UnixSignalBridge::SignalReceived, &signalBridge,
                     [&monitor] { monitor.Frame()->close(); });
}

// The picture the command line asked for, of the window or of what the asked command opens.
void ScheduleTheScreenshot(const ScreenshotOption& screenshot, MonitorWindow& monitor)
{
    ScheduleScreenshot(screenshot, monitor.Frame(), [&monitor](int id) {
        if (id == menu_id::kConnectionPopup)
            monitor.OpenPopupMenu();
        else
            monitor.Command(static_cast<ResourceId>(id));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    // A signal from here on waits for the event loop, which closes whatever window is open.
    InstallSignalPipe();
    LetWritesFailAtTheFileSizeLimit();
    // The user's language from the first word on: --help and the messages before the window
    // system are said in it too.
    UiTranslations translations(SystemUiLanguage());
    if (AnswerInfoRequest(argc, argv))
        return 0;
    RunMarker runMarker;
    if (!ClaimTheRunMarker(runMarker))
        return 0;

    const ScreenshotOption screenshot = TakeScreenshotOption(argc, argv);
    std::unique_ptr<QApplication> application = StartApplication(argc, argv, runMarker);
    translations.InstallIntoApplication();
    UnixSignalBridge signalBridge;
    auto windowData = std::make_unique<WindowDataRecord>();
    std::unique_ptr<HelpInstance> help = CreateProgramHelp(*windowData);
    std::unique_ptr<MonitorWindow> monitor;
    std::unique_ptr<SwitchListener> switchListener = ListenForLaterStarts(runMarker, monitor);

    ProgramState state;
    if (!SettleProgramConfiguration(state, argc > 0 ? argv[0] : nullptr, signalBridge, *windowData))
        return 0;
    const bool trayAvailable = PrepareTheStart(state, argc, argv);

    monitor = CreateMonitorWindow(state, std::move(windowData), nullptr, ServerWaits::inEventLoop);
    if (!monitor)
        return 1;
    auto extras = AddDesktopExtras(state, *monitor, trayAvailable);
    CloseTheWindowOnSignals(signalBridge, *monitor);
    if (screenshot.requested())
        ScheduleTheScreenshot(screenshot, *monitor);

    QApplication::exec();

    QObject::disconnect(&signalBridge, &UnixSignalBridge::SignalReceived, nullptr, nullptr);
    monitor->Controller().Requests().Stop();
    SayWhenNotSaved(SettingsSave(state.settings, state.configFilePath), UI_TEXT_NOOP("SaveResult", "die Konfiguration"),
                    state.configFilePath);
    extras->Save();
    switchListener.reset();
    runMarker.Release();
    help.reset();
    extras.reset();
    monitor.reset();
    application.reset();
    return 0;
}

#include "desktop/qt/desktop_extras.h"

#include "config/extra_settings_store.h"
#include "desktop/qt/extra_settings_dialog.h"
#include "calllog/call_log_costs.h"
#include "calllog/call_log_table.h"
#include "desktop/qt/desktop_notifier.h"
#include "desktop/qt/monitor_tray.h"
#include "monitor/qt/monitor_window.h"
#include "desktop/tray_state.h"
#include "config/program_state.h"
#include "resources/resource_ids.h"
#include "desktop/tray_choices.h"
#include "platform/os/ui_text.h"

#include <QApplication>
#include <QMainWindow>

namespace {

// The call log's records, or nothing when logging is off. The reader takes regular files only
// and never waits, so a named pipe in the log's place cannot hold up the start; a log that
// cannot be read gives no records.
std::optional<std::vector<CallLogEntry>> ReadCallLog(const ProgramState& state, const MonitorController& controller)
{
    if (state.settings.logEnabled == 0)
        return std::nullopt;
    CallLogReader reader;
    return reader.Read(controller.CallLogFilePath()).added;
}

}  // namespace

DesktopExtras::DesktopExtras(ProgramState& state, MonitorWindow& monitor, Options options)
    : state_(state), monitor_(monitor), options_(std::move(options))
{
    Notifier* notifier = options_.notifier;
    if (!notifier) {
        ownNotifier_ = std::make_unique<DesktopNotifier>();
        notifier = ownNotifier_.get();
    }
    MonitorController& controller = monitor_.Controller();
    LineWatch::Hooks hooks;
    hooks.switchAutodialOff = [&controller](const std::string& user) { controller.SwitchAutodialOff(user); };
    // A count that cannot be written now is written again with its next change and at the end.
    hooks.saveCostDay = [this](const CostDayRecord& record) { (void)SaveCostDay(record, state_.configFilePath); };
    watch_ = std::make_unique<LineWatch>(
        state_.extras, *notifier, [&controller](std::int32_t code) { return controller.CapiText(code); },
        std::move(hooks));

    const std::int32_t now = state_.clock();
    const CostDayRecord record = LoadCostDay(state_.configFilePath);
    if (const auto log = ReadCallLog(state_, controller)) {
        const LoggedDayCosts logged = DayCostsFromCallLog(*log, LocalCalendarDay(now).day);
        watch_->Restore(record, now, &logged);
    } else {
        watch_->Restore(record, now);
    }

    controller.SetPollObserver([this] { Polled(); });
    monitor_.AddCommand(command_id::kExtraSettings);
    connect(&monitor_, &MonitorWindow::AddedCommand, this, [this](ResourceId id) {
        if (id == command_id::kExtraSettings)
            RunSettingsDialog();
    });
    if (options_.withTray) {
        tray_ = std::make_unique<MonitorTray>(controller);
        connect(tray_.get(), &MonitorTray::ToggleWindowRequested, this, &DesktopExtras::ToggleWindow);
        connect(tray_.get(), &MonitorTray::ShowWindowRequested, this, &DesktopExtras::ShowWindowRequested);
        connect(tray_.get(), &MonitorTray::QuitRequested, this, [this] { monitor_.Frame()->close(); });
        // A hidden monitor with a dialog or the help window open must not end when that closes.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    monitor_.SetCloseHides([this](bool byWindowButton) {
        return CloseHidesWindow(byWindowButton, tray_ != nullptr, state_.extras.hideOnClose);
    });
}

DesktopExtras::~DesktopExtras()
{
    monitor_.Controller().SetPollObserver({});
    monitor_.RemoveCommand(command_id::kExtraSettings);
    monitor_.SetCloseHides({});
}

void DesktopExtras::Polled()
{
    const std::int32_t now = state_.clock();
    const bool pipeOpen = monitor_.Controller().Requests().Pipe().IsOpen();
    watch_->Polled(pipeOpen, state_.channelSamples, monitor_.Controller().Rows(), now);
    if (tray_)
        tray_->Show(watch_->Tray(), TrayToolTip(pipeOpen, state_.channelSamples, watch_->Costs(now)));
}

void DesktopExtras::ToggleWindow()
{
    QMainWindow* frame = monitor_.Frame();
    if (frame->isVisible() && !frame->isMinimized())
        frame->hide();
    else
        Q_EMIT ShowWindowRequested();
}

std::string DesktopExtras::CostStatus() const
{
    CostFigures figures = watch_->Costs(state_.clock());
    return CostFiguresText(figures);
}

DialogResult DesktopExtras::RunSettingsDialog()
{
    ExtraSettings edited = state_.extras;
    const DialogResult result = RunExtraSettingsDialog(monitor_.Frame(), edited, CostStatus(), monitor_.Help(),
                                                       state_.programPath);
    if (result != DialogResult::ok)
        return result;
    const bool limitChanged = edited.dailyCostLimit != state_.extras.dailyCostLimit;
    state_.extras = edited;
    if (limitChanged)
        watch_->LimitChanged();
    // Settings that cannot be written now are written again at the end, which says a failure.
    (void)SaveExtraSettings(state_.extras, state_.configFilePath);
    return result;
}

void DesktopExtras::Save()
{
    SayWhenNotSaved(SaveExtraSettings(state_.extras, state_.configFilePath),
                    UI_TEXT_NOOP("SaveResult", "die Einstellungen"), state_.configFilePath);
    SayWhenNotSaved(SaveCostDay(watch_->CostLimit().Record(), state_.configFilePath),
                    UI_TEXT_NOOP("SaveResult", "die Kosten des Tages"), state_.configFilePath);
}

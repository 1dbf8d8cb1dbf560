#pragma once
// What the monitor adds on the desktop beside its window: the tray icon (where the desktop has a
// tray), the notifications, the daily cost limit and the settings dialog that steers them. It
// follows the window's polls and keeps its settings and the day's count in the profile.
#include "desktop/line_watch.h"
#include "dialogs/dialog_result.h"

#include <QObject>

#include <memory>
#include <string>

class DesktopNotifier;
class MonitorTray;
class MonitorWindow;
struct ProgramState;

class DesktopExtras : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool withTray = false;
        Notifier* notifier = nullptr;        // none: the desktop's notification service
    };

    // state.extras are loaded by the caller; the day's count is read here from the profile and
    // the call log.
    DesktopExtras(ProgramState& state, MonitorWindow& monitor, Options options);
    ~DesktopExtras() override;
    DesktopExtras(const DesktopExtras&) = delete;
    DesktopExtras& operator=(const DesktopExtras&) = delete;

    // The settings dialog (command 285); ok when OK stored new settings.
    DialogResult RunSettingsDialog();
    // Writes the settings and the day's count to the profile, for the shutdown: a write that
    // fails is said on standard error (SayWhenNotSaved).
    void Save();

    MonitorTray* Tray() const { return tray_.get(); }
    LineWatch& Watch() { return *watch_; }
    // The status line of the settings dialog: the day's costs and the forecast.
    std::string CostStatus() const;

Q_SIGNALS:
    // The user asks for the frame (the tray's "Fenster anzeigen", or a click while it is hidden or
    // minimised): it is to come up, restored and in front.
    void ShowWindowRequested();

private:
    void Polled();
    void ToggleWindow();

    ProgramState& state_;
    MonitorWindow& monitor_;
    Options options_;
    std::unique_ptr<DesktopNotifier> ownNotifier_;
    std::unique_ptr<LineWatch> watch_;
    std::unique_ptr<MonitorTray> tray_;
};

#pragma once
// The monitor's icon in the desktop's tray: the pipe and both B channels drawn from the window's
// own lamps, redrawn only when one of them changes; the connected users and the day's costs as
// its tool tip; a click that shows or hides the window; a menu with dial and hang-up for each
// connection, "Fenster anzeigen" and "Beenden".
#include "desktop/tray_state.h"

#include <QIcon>
#include <QObject>

#include <memory>
#include <optional>
#include <string>

class MonitorController;
class QMenu;
class QSystemTrayIcon;

class MonitorTray : public QObject {
    Q_OBJECT
public:
    explicit MonitorTray(MonitorController& controller, QObject* parent = nullptr);
    ~MonitorTray() override;

    // After each poll: the icon is redrawn when the state changed, the tool tip set when it did.
    void Show(const TrayState& state, const std::string& toolTip);

    QSystemTrayIcon* Icon() const { return icon_.get(); }
    QMenu* Menu() const { return menu_.get(); }
    int Redraws() const { return redraws_; }
    // Fills the menu as it is about to open, from the rows as they are now.
    void PrepareMenu();

    static QIcon Draw(const TrayState& state);
    // The icon's picture with scale times the pixels each way (its device pixel ratio).
    static QPixmap DrawAt(const TrayState& state, int scale);

Q_SIGNALS:
    void ToggleWindowRequested();  // a click on the icon
    void ShowWindowRequested();    // "Fenster anzeigen"
    void QuitRequested();          // "Beenden"

private:
    MonitorController& controller_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::optional<TrayState> shown_;
    std::string toolTip_;
    int redraws_ = 0;
};

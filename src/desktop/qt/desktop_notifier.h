#pragma once
// Notices through the desktop's notification service (org.freedesktop.Notifications on the
// session bus). A call never waits: it is sent and its answer is not awaited. Without a session
// bus, or without the service, nothing is shown and nothing else changes.
#include "desktop/line_watch.h"

#include <QString>

#include <memory>

class QDBusPendingCallWatcher;

class DesktopNotifier : public Notifier {
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

    explicit DesktopNotifier(QString applicationName = QStringLiteral("tarvikrm"));
    ~DesktopNotifier() override;
    void Show(const Notice& notice) override;

    // Whether the service has said what it can (until then, and when it cannot be asked, the body
    // is sent as markup would be).
    bool ServiceAnswered() const { return answered_; }

private:
    QString applicationName_;
    // A service that reads the body as markup says so ("body-markup"); the others show it as it
    // stands, so escaping it for them would show the escapes.
    bool bodyIsMarkup_ = true;
    bool answered_ = false;
    std::unique_ptr<QDBusPendingCallWatcher> capabilities_;
};

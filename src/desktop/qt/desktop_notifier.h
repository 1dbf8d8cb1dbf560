#pragma once
// Notices through the desktop's notification service (org.freedesktop.Notifications on the
// session bus). A call never waits: it is sent and its answer is not awaited. Without a session
// bus, or without the service, nothing is shown and nothing else changes.
#include "desktop/line_watch.h"

#include <QString>

class DesktopNotifier : public Notifier {
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

    explicit DesktopNotifier(QString applicationName = QStringLiteral("tarvikrm"));
    void Show(const Notice& notice) override;

private:
    QString applicationName_;
};

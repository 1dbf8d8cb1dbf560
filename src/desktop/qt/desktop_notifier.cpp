#include "desktop/qt/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

DesktopNotifier::DesktopNotifier(QString applicationName) : applicationName_(std::move(applicationName)) {}

void DesktopNotifier::Show(const Notice& notice)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    // Services may read the body as markup: names from the server are shown as they are.
    const QString body = QString::fromStdString(notice.body).toHtmlEscaped();
    // The installed icon and desktop entry share the program's desktop file name.
    const QString entry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    if (!entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);
    call << applicationName_ << 0u << entry << QString::fromStdString(notice.summary) << body
         << QStringList() << hints << -1;

    // The answer (the notice's id) is not needed: sent without waiting, the window never stops
    // for a slow or missing service.
    bus.send(call);
}

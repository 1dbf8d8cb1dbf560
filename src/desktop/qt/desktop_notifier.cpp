#include "desktop/qt/desktop_notifier.h"

#include "platform/window/qt/plain_text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace {

QDBusMessage ServiceCall(const char* method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(DesktopNotifier::kService),
                                          QString::fromLatin1(DesktopNotifier::kPath),
                                          QString::fromLatin1(DesktopNotifier::kService), QString::fromLatin1(method));
}

}  // namespace

DesktopNotifier::DesktopNotifier(QString applicationName) : applicationName_(std::move(applicationName))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Asked once, without waiting: the first notice comes a poll later at the earliest.
    capabilities_ = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(ServiceCall("GetCapabilities")));
    QObject::connect(capabilities_.get(), &QDBusPendingCallWatcher::finished, capabilities_.get(),
                     [this](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<QStringList> reply = *call;
                         if (reply.isValid()) {
                             bodyIsMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
                             answered_ = true;
                         }
                     });
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Show(const Notice& notice)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = ServiceCall("Notify");
    // The body carries names from the server and texts from a file.
    const QString body = bodyIsMarkup_ ? PlainText(notice.body, TextPlace::markup) : QString::fromStdString(notice.body);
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

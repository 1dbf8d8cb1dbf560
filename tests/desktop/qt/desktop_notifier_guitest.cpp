// Notices reach the desktop's notification service: a private session bus with a stand-in for
// the service, which records what it is asked.
#include "desktop/qt/desktop_notifier.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class NotificationService : public QDBusVirtualObject {
public:
    std::vector<QVariantList> calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Notify"))
            return false;
        calls.push_back(message.arguments());
        connection.send(message.createReply(QVariant::fromValue(static_cast<uint>(calls.size()))));
        return true;
    }
};

class DesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
        const QString address = QStringLiteral("unix:path=") + QString::fromStdString(dir.file("bus"));
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--address=") + address, QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted(5000));
        ASSERT_TRUE(bus.waitForReadyRead(5000));
        // The notifier's connection is the session bus: this one, for the whole test program.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
        service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("service")));
        ASSERT_TRUE(service->isConnected());
        ASSERT_TRUE(service->registerService(QString::fromLatin1(DesktopNotifier::kService)));
        ASSERT_TRUE(service->registerVirtualObject(QString::fromLatin1(DesktopNotifier::kPath), &stand_in));
    }
    void TearDown() override
    {
        if (service) {
            service->unregisterObject(QString::fromLatin1(DesktopNotifier::kPath));
            service.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        }
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished(5000);
        }
    }
    void WaitForCalls(std::size_t count)
    {
        QElapsedTimer waited;
        waited.start();
        while (stand_in.calls.size() < count && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TempDir dir;
    QProcess bus;
    std::unique_ptr<QDBusConnection> service;
    NotificationService stand_in;
};

TEST_F(DesktopNotifierTest, ANoticeIsOneNotifyCallWithItsTextsAndTheBodyShownAsText)
{
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvikrm.Monitor"));
    DesktopNotifier notifier;
    notifier.Show({NoticeKind::connectionFailed, "Verbindung abgebrochen", "<A&B>: Dauer 0:00:05, Kosten 1"});
    WaitForCalls(1);
    ASSERT_EQ(stand_in.calls.size(), 1u);
    const QVariantList& call = stand_in.calls[0];
    ASSERT_EQ(call.size(), 8);
    EXPECT_EQ(call[0].toString(), QString("tarvikrm"));
    EXPECT_EQ(call[1].toUInt(), 0u);
    EXPECT_EQ(call[2].toString(), QString("org.tarvikrm.Monitor"));
    EXPECT_EQ(call[3].toString(), QString("Verbindung abgebrochen"));
    EXPECT_EQ(call[4].toString(), QString("&lt;A&amp;B&gt;: Dauer 0:00:05, Kosten 1"));
    EXPECT_EQ(call[7].toInt(), -1);
}

}  // namespace

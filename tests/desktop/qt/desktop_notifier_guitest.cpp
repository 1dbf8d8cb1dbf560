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

#include <functional>
#include <optional>

namespace {

class NotificationService : public QDBusVirtualObject {
public:
    std::vector<QVariantList> calls;
    std::optional<QStringList> capabilities;  // none: the method is unknown

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("GetCapabilities") && capabilities) {
            connection.send(message.createReply(*capabilities));
            return true;
        }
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
    static void WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void WaitForCalls(std::size_t count)
    {
        WaitFor([&] { return stand_in.calls.size() >= count; });
    }

    TempDir dir;
    QProcess bus;
    std::unique_ptr<QDBusConnection> service;
    NotificationService stand_in;
};

TEST_F(DesktopNotifierTest, ANoticeIsOneNotifyCallWithItsTextsAndTheBodyShownAsText)
{
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvikrm.Monitor"));
    stand_in.capabilities = QStringList{QStringLiteral("body"), QStringLiteral("body-markup")};
    DesktopNotifier notifier;
    WaitFor([&] { return notifier.ServiceAnswered(); });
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

// Markup only for a service that reads it: another shows the escapes as they are. A service that
// does not answer is taken to read markup, which escaping keeps from taking a name for markup.
TEST_F(DesktopNotifierTest, TheBodyIsEscapedForAServiceThatReadsMarkupOnly)
{
    const struct {
        const char* what;
        std::optional<QStringList> capabilities;
        const char* body;
    } cases[] = {
        {"markup", QStringList{QStringLiteral("body-markup")}, "&lt;h1&gt;GROSS&lt;/h1&gt; auf Kanal 1"},
        {"no markup", QStringList{QStringLiteral("body"), QStringLiteral("persistence")}, "<h1>GROSS</h1> auf Kanal 1"},
        {"no answer", std::nullopt, "&lt;h1&gt;GROSS&lt;/h1&gt; auf Kanal 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stand_in.capabilities = c.capabilities;
        stand_in.calls.clear();
        DesktopNotifier notifier;
        QElapsedTimer asked;
        asked.start();
        WaitFor([&] { return notifier.ServiceAnswered() || (!c.capabilities && asked.elapsed() > 200); });
        notifier.Show({NoticeKind::connectionUp, "Verbindung steht", "<h1>GROSS</h1> auf Kanal 1"});
        WaitForCalls(1);
        ASSERT_EQ(stand_in.calls.size(), 1u);
        EXPECT_EQ(stand_in.calls[0][4].toString().toStdString(), c.body);
    }
}

}  // namespace

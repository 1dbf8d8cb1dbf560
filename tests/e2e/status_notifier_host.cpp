// A stand-in for a desktop's status notifier host on the session bus, so that the end-to-end tests
// can see what a tray on that bus is given: the watcher that tray icons register with, and a
// reader of an item's tool tip and menu, which prints them as the host receives them.
//
//   status_notifier_host watch FILE      own org.kde.StatusNotifierWatcher with a host registered;
//                                        FILE is made empty once it is, and every item that
//                                        registers is one line of it (its service); runs until
//                                        SIGTERM
//   status_notifier_host tooltip SERVICE the title of the item's tool tip as a host shows it that
//                                        takes a text looking like markup for markup (as Qt's tool
//                                        tips do), then its text, if any, the same way
//   status_notifier_host menu SERVICE    the item's menu after it was opened as a host opens it,
//                                        one item a line, indented by two blanks a level, with
//                                        " (disabled)" after an item that cannot be chosen
//
// The session bus is DBUS_SESSION_BUS_ADDRESS. Exit status 0, 1 when the bus or the item did not
// answer, 2 for a wrong command line.
#include "support/qt/shown_text.h"

#include <QGuiApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr int kCallTimeoutMs = 5000;

QString Latin(const char* text) { return QString::fromLatin1(text); }

// The watcher: items register with it, and it says a host is there, which is what makes a tray
// icon go over the bus instead of looking for an X tray.
class Watcher : public QDBusVirtualObject {
public:
    explicit Watcher(QString itemsFile) : itemsFile_(std::move(itemsFile)) {}

    QString introspect(const QString&) const override
    {
        return Latin("<interface name=\"org.kde.StatusNotifierWatcher\">"
                     "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
                     "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
                     "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
                     "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
                     "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
                     "<signal name=\"StatusNotifierItemRegistered\"><arg type=\"s\"/></signal>"
                     "<signal name=\"StatusNotifierItemUnregistered\"><arg type=\"s\"/></signal>"
                     "<signal name=\"StatusNotifierHostRegistered\"/>"
                     "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (member == Latin("RegisterStatusNotifierItem") && !message.arguments().isEmpty()) {
            // An item names its service, or only its path on the caller's own connection.
            QString service = message.arguments().at(0).toString();
            if (service.startsWith(QLatin1Char('/')))
                service = message.service();
            items_ << service;
            QFile file(itemsFile_);
            if (file.open(QIODevice::Append))
                file.write((service + QLatin1Char('\n')).toUtf8());
            connection.send(message.createReply());
            return true;
        }
        if (member == Latin("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        if (member == Latin("Get") && message.arguments().size() == 2) {
            const QString property = message.arguments().at(1).toString();
            QVariant value;
            if (property == Latin("IsStatusNotifierHostRegistered"))
                value = true;
            else if (property == Latin("ProtocolVersion"))
                value = 0;
            else if (property == Latin("RegisteredStatusNotifierItems"))
                value = items_;
            else
                return false;
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (member == Latin("GetAll")) {
            QVariantMap all{{Latin("IsStatusNotifierHostRegistered"), true},
                            {Latin("ProtocolVersion"), 0},
                            {Latin("RegisteredStatusNotifierItems"), items_}};
            connection.send(message.createReply(QVariant::fromValue(all)));
            return true;
        }
        return false;
    }

private:
    QString itemsFile_;
    QStringList items_;
};

int stopPipe[2] = {-1, -1};
void OnStop(int) { (void)!write(stopPipe[1], "x", 1); }

int Watch(const QString& itemsFile)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher(itemsFile);
    if (!bus.isConnected() || !bus.registerVirtualObject(Latin(kWatcherPath), &watcher) ||
        !bus.registerService(Latin(kWatcherService))) {
        std::fprintf(stderr, "status_notifier_host: cannot serve the watcher: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    if (QFile file(itemsFile); !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    if (pipe(stopPipe) != 0)
        return 1;
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    QSocketNotifier stop(stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

QDBusMessage Call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
}

QVariant Property(const QString& service, const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply = Call(service, path, Latin("org.freedesktop.DBus.Properties"), Latin("Get"),
                                    {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

int ToolTip(const QString& service)
{
    const QVariant value = Property(service, Latin("/StatusNotifierItem"), Latin(kItemInterface), Latin("ToolTip"));
    if (!value.canConvert<QDBusArgument>())
        return 1;
    // (s a(iiay) s s): icon name, pictures, title, text.
    const QDBusArgument tip = value.value<QDBusArgument>();
    QString icon, title, text;
    tip.beginStructure();
    tip >> icon;
    tip.beginArray();
    while (!tip.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        tip.beginStructure();
        tip >> width >> height >> pixels;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    std::printf("%s\n", ShownText(title).toUtf8().constData());
    if (!text.isEmpty())
        std::printf("%s\n", ShownText(text).toUtf8().constData());
    return 0;
}

// One item of a menu layout: (i a{sv} av), its children each a variant of the same.
struct MenuItem {
    int id = 0;
    QVariantMap properties;
    std::vector<MenuItem> children;
};

MenuItem ReadItem(const QDBusArgument& argument)
{
    MenuItem item;
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        item.children.push_back(ReadItem(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return item;
}

std::optional<MenuItem> Layout(const QString& service, const QString& path)
{
    const QDBusMessage reply = Call(service, path, Latin(kMenuInterface), Latin("GetLayout"),
                                    {0, -1, QStringList()});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return std::nullopt;
    return ReadItem(reply.arguments().at(1).value<QDBusArgument>());
}

// Opens every submenu as a host does before it shows it, so that a menu made as it opens is made.
void OpenAll(const QString& service, const QString& path, const MenuItem& item)
{
    Call(service, path, Latin(kMenuInterface), Latin("AboutToShow"), {item.id});
    for (const MenuItem& child : item.children) {
        if (!child.children.empty() || child.properties.value(Latin("children-display")).toString() == Latin("submenu"))
            OpenAll(service, path, child);
    }
}

void Print(const MenuItem& item, int depth)
{
    for (const MenuItem& child : item.children) {
        if (child.properties.value(Latin("type")).toString() == Latin("separator"))
            continue;
        const bool enabled = child.properties.value(Latin("enabled"), true).toBool();
        std::printf("%*s%s%s\n", depth * 2, "", child.properties.value(Latin("label")).toString().toUtf8().constData(),
                    enabled ? "" : " (disabled)");
        Print(child, depth + 1);
    }
}

std::optional<MenuItem> OpenedMenu(const QString& service, QString& path)
{
    path = Property(service, Latin("/StatusNotifierItem"), Latin(kItemInterface), Latin("Menu"))
               .value<QDBusObjectPath>()
               .path();
    if (path.isEmpty())
        return std::nullopt;
    std::optional<MenuItem> root = Layout(service, path);
    if (!root)
        return std::nullopt;
    OpenAll(service, path, *root);
    root = Layout(service, path);
    // A submenu filled as it opened has its items only now: open those too.
    if (root)
        OpenAll(service, path, *root);
    return Layout(service, path);
}

int Menu(const QString& service)
{
    QString path;
    const std::optional<MenuItem> root = OpenedMenu(service, path);
    if (!root)
        return 1;
    Print(*root, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // It shows nothing; the documents that read a tool tip want a font database all the same.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    if (command == Latin("watch") && arguments.size() == 3)
        return Watch(arguments.at(2));
    if (command == Latin("tooltip") && arguments.size() == 3)
        return ToolTip(arguments.at(2));
    if (command == Latin("menu") && arguments.size() == 3)
        return Menu(arguments.at(2));
    std::fprintf(stderr, "usage: status_notifier_host watch FILE | tooltip SERVICE | menu SERVICE\n");
    return 2;
}

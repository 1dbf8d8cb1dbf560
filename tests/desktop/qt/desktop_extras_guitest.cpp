// The tray icon, the settings command and the cost limit on a real monitor window beside a
// scripted server. The offscreen platform has no tray: the icon is made all the same and looked
// at through its own object.
#include "config/extra_settings_store.h"
#include "desktop/qt/desktop_extras.h"
#include "desktop/qt/monitor_tray.h"
#include "monitor/qt/monitor_window_fixture.h"

#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "calllog/call_log_csv.h"
#include "support/file_bytes.h"
#include "support/qt/shown_text.h"

#include <QKeySequence>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace monitor_test {
namespace {

struct NoticeList : Notifier {
    std::vector<Notice> shown;
    void Show(const Notice& notice) override { shown.push_back(notice); }
};

ChannelLine Connected(std::string user, std::uint32_t costs = 0)
{
    ChannelLine line;
    line.user = std::move(user);
    line.state = 'G';
    line.seconds = 10;
    line.costs = costs;
    return line;
}

class DesktopExtrasTest : public MonitorWindowFixture {
protected:
    void Start(std::vector<std::string> users)
    {
        state.configFilePath = configDir.file("TARVIKRM.INI");
        Open(std::move(users));
        extras = std::make_unique<DesktopExtras>(state, *window, DesktopExtras::Options{true, &notices});
        QObject::connect(extras.get(), &DesktopExtras::ShowWindowRequested, [this] { ++showRequests; });
    }
    void Poll()
    {
        window->Controller().Poll();
        QApplication::processEvents();
    }
    ~DesktopExtrasTest() override { extras.reset(); }

    TempDir configDir;
    NoticeList notices;
    int showRequests = 0;
    std::unique_ptr<DesktopExtras> extras;
};

TEST_F(DesktopExtrasTest, TheTrayIsRedrawnOnlyWhenTheLineChangesAndTellsWhoIsConnected)
{
    Start({"A", "B"});
    MonitorTray* tray = extras->Tray();
    ASSERT_NE(tray, nullptr);
    const int drawn = tray->Redraws();
    Poll();
    EXPECT_EQ(tray->Redraws(), drawn + 1);  // the pipe is open now
    Poll();
    EXPECT_EQ(tray->Redraws(), drawn + 1);
    EXPECT_EQ(tray->Icon()->toolTip(), QString("Keine Verbindung"));

    server.SetChannel(1, Connected("A", 3));
    Poll();
    EXPECT_EQ(tray->Redraws(), drawn + 2);
    EXPECT_EQ(tray->Icon()->toolTip(), QString("A: Kanal 2, 0:00:10, 0 B/s, 3 Einheiten"));
    server.SetChannel(1, Connected("A", 4));
    Poll();
    EXPECT_EQ(tray->Redraws(), drawn + 2);  // only the figures changed
    EXPECT_FALSE(MonitorTray::Draw(TrayState{}).pixmap(32, 32).toImage() ==
                 MonitorTray::Draw(TrayState{true, {ChannelLamp::connected, ChannelLamp::idle}}).pixmap(32, 32).toImage());
}

TEST_F(DesktopExtrasTest, TheTrayMenuDialsAndHangsUpByTheWindowsRules)
{
    server.SetChannel(0, Connected("A"));
    Start({"A", "B"});
    Poll();
    QMenu* menu = extras->Tray()->Menu();
    extras->Tray()->PrepareMenu();
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 5);  // B, A, separator, Fenster anzeigen, Beenden
    EXPECT_EQ(items[0]->text(), QString("B"));
    EXPECT_EQ(items[1]->text(), QString("A"));
    EXPECT_EQ(items[3]->text(), QString("Fenster anzeigen"));
    EXPECT_EQ(items[4]->text(), QString("Beenden"));
    const QList<QAction*> a = items[1]->menu()->actions();
    const QList<QAction*> b = items[0]->menu()->actions();
    EXPECT_EQ(a[0]->text(), QString("<A> an&wählen"));
    EXPECT_FALSE(a[0]->isEnabled());
    EXPECT_TRUE(a[1]->isEnabled());
    EXPECT_TRUE(b[0]->isEnabled());
    EXPECT_FALSE(b[1]->isEnabled());

    a[1]->trigger();
    b[0]->trigger();
    a[0]->trigger();  // refused by the rule, whatever the menu showed
    QApplication::processEvents();
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"DISCONNECT A", "CONNECT B"}));
    items[3]->trigger();
    EXPECT_EQ(showRequests, 1);
}

// Names are the server's: markup, a "~" or an "&" in them is text, in the tool tip as in the menu,
// and the menu's mnemonics stay the program's.
TEST_F(DesktopExtrasTest, TheTrayShowsTheServersNamesAsTheyAre)
{
    const std::string heading = "<h1>GROSS</h1>";
    const std::string comment = "<b>Zentrale<!--";
    const std::string tilde = "Zen~trale";
    const std::string ampersand = "M\x81ller&S\x94hne";  // code page 850: "Müller&Söhne"
    Start({heading, comment, tilde, ampersand});
    server.SetChannel(0, Connected(heading, 1));
    server.SetChannel(1, Connected(comment, 2));
    Poll();
    EXPECT_EQ(ShownText(extras->Tray()->Icon()->toolTip()),
              QString("<h1>GROSS</h1>: Kanal 1, 0:00:10, 0 B/s, 1 Einheit\n"
                      "<b>Zentrale<!--: Kanal 2, 0:00:10, 0 B/s, 2 Einheiten"));

    extras->Tray()->PrepareMenu();
    const QList<QAction*> items = extras->Tray()->Menu()->actions();
    ASSERT_EQ(items.size(), 7);  // the four users in list order, separator, Fenster anzeigen, Beenden
    const char* const shown[] = {"Müller&Söhne", "Zen~trale", "<b>Zentrale<!--", "<h1>GROSS</h1>"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(shown[i]);
        EXPECT_EQ(items[i]->iconText(), QString(shown[i]));
        EXPECT_TRUE(QKeySequence::mnemonic(items[i]->text()).isEmpty());
        const QList<QAction*> pair = items[i]->menu()->actions();
        ASSERT_EQ(pair.size(), 2);
        EXPECT_EQ(pair[0]->iconText(), QString("<%1> anwählen").arg(shown[i]));
        EXPECT_EQ(QKeySequence::mnemonic(pair[0]->text()), QKeySequence(Qt::ALT | Qt::Key_W));
        EXPECT_EQ(QKeySequence::mnemonic(pair[1]->text()), QKeySequence(Qt::ALT | Qt::Key_L));
    }
    items[1]->menu()->actions()[0]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"CONNECT Zen~trale"}));
}

TEST_F(DesktopExtrasTest, AClickOnTheIconHidesAShownWindowAndAsksForAHiddenOne)
{
    Start({"A"});
    QSystemTrayIcon* icon = extras->Tray()->Icon();
    window->Frame()->show();
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window->Frame()->isVisible());
    EXPECT_EQ(showRequests, 0);
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(showRequests, 1);
    Q_EMIT icon->activated(QSystemTrayIcon::Context);  // the menu's click, not the icon's
    EXPECT_EQ(showRequests, 1);
}

TEST_F(DesktopExtrasTest, BeendenEndsTheProgramEvenWhenClosingOnlyHides)
{
    state.extras.hideOnClose = true;
    Start({"A"});
    window->Frame()->show();
    bool ended = false;
    QTimer::singleShot(0, [&] { extras->Tray()->Menu()->actions().back()->trigger(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    ended = QApplication::exec() == 0;
    EXPECT_TRUE(ended);
    EXPECT_FALSE(window->Frame()->isVisible());
}

TEST_F(DesktopExtrasTest, TheLimitSwitchesAutodialOffOnceAndKeepsTheDayInTheProfile)
{
    state.extras.dailyCostLimit = 10;
    Start({"A", "B"});
    server.SetChannel(0, Connected("A", 9));
    Poll();
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].kind, NoticeKind::costWarning);
    server.SetChannel(0, Connected("A", 10));
    Poll();
    Poll();
    QApplication::processEvents();
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"CHANGEUSER B AUTODIAL OFF", "CHANGEUSER A AUTODIAL OFF"}));
    EXPECT_EQ(window->Controller().Rows()[0].autodial, kAutodialOff);
    ASSERT_EQ(notices.shown.size(), 2u);
    EXPECT_EQ(notices.shown[1].kind, NoticeKind::costLimitReached);

    const CostDayRecord saved = LoadCostDay(state.configFilePath);
    EXPECT_TRUE(saved.reached);
    EXPECT_EQ(saved.autodialSwitchedOff, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(extras->CostStatus(), "10 Einheiten heute, Vorhersage " +
                                        std::to_string(extras->Watch().Costs(state.clock()).forecast) + " von 10");
}

TEST_F(DesktopExtrasTest, TheDaysCountStartsFromTheCallLogAndANamedPipeInItsPlaceHoldsNothingUp)
{
    state.settings.logEnabled = 1;
    const std::string log = configDir.file("calls.csv");
    std::snprintf(state.settings.logFile, sizeof state.settings.logFile, "%s", log.c_str());
    LoggedConnection ended;
    ended.name = "A";
    ended.start = state.clock() - 100;
    ended.end = state.clock();
    ended.costs = 7;
    WriteFileBytes(log, CallLogHeader() + CsvLine(CallLogFields(ended, "")));
    Start({"A"});
    EXPECT_EQ(extras->Watch().Costs(state.clock()).total, 7u);
    extras.reset();

    std::filesystem::remove(log);
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    extras = std::make_unique<DesktopExtras>(state, *window, DesktopExtras::Options{false, &notices});
    EXPECT_EQ(extras->Watch().Costs(state.clock()).total, 0u);
}

}  // namespace
}  // namespace monitor_test

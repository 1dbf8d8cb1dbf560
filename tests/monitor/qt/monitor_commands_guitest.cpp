// The monitor's commands through the real widgets: menus prepared as they open, the list's pop-up
// menu, the autodial check box, and help owned by the monitor.
#include "monitor/qt/monitor_window_fixture.h"

#include "dialogs/qt/pipe_name_dialog.h"
#include "monitor/qt/connection_list_view.h"
#include "platform/help/qt/help_instance.h"
#include "platform/help/qt/help_window.h"
#include "platform/window/qt/qt_window_ids.h"
#include "monitor/scripted_server.h"
#include "config/program_state.h"
#include "resources/qt/resource_builder.h"
#include "support/temp_dir.h"
#include "support/monitor_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>

namespace {

using monitor_test::ChannelLine;
using monitor_test::ScriptedServer;

class MonitorCommandsGuiTest : public monitor_test::MonitorWindowFixture {
protected:
    QMenu* BarMenu(ResourceId id) const { return FindMenuItem(window->Frame()->menuBar(), id)->menu(); }
    // A menu of the menu bar as it opens.
    QMenu* Opened(ResourceId id) const
    {
        QMenu* menu = BarMenu(id);
        Q_EMIT menu->aboutToShow();
        return menu;
    }
    static QString Text(const QWidget* menu, ResourceId id) { return FindMenuItem(menu, id)->text(); }
    static bool Enabled(const QWidget* menu, ResourceId id) { return FindMenuItem(menu, id)->isEnabled(); }
    static bool Checked(const QWidget* menu, ResourceId id) { return FindMenuItem(menu, id)->isChecked(); }
    std::vector<QMenu*> OpenPopups() const
    {
        std::vector<QMenu*> menus;
        for (QMenu* menu : window->Frame()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            if (menu->isVisible())
                menus.push_back(menu);
        }
        return menus;
    }
    void Connect(const std::string& user)
    {
        server.SetChannel(0, ChannelLine{.user = user, .state = 'G'});
        window->Controller().Poll();
    }

};

TEST_F(MonitorCommandsGuiTest, ConnectionMenuShowsTheSelectedNameAndEnablesByItsState)
{
    Open({"anna"});
    QMenu* menu = Opened(258);
    EXPECT_EQ(Text(menu, 260), QString("<anna> an&wählen\tStrg+D"));
    EXPECT_EQ(Text(menu, 282), QString("<anna> auf&legen\tStrg+H"));
    EXPECT_TRUE(Enabled(menu, 260));
    EXPECT_FALSE(Enabled(menu, 282));

    Connect("anna");
    Opened(258);
    EXPECT_FALSE(Enabled(menu, 260));
    EXPECT_TRUE(Enabled(menu, 282));

    window->List()->RightPane()->clearSelection();
    Opened(258);
    EXPECT_EQ(Text(menu, 260), QString("<> an&wählen\tStrg+D"));
    EXPECT_FALSE(Enabled(menu, 260));
    EXPECT_FALSE(Enabled(menu, 282));
}

// A "~" or an "&" in a name is text, in the "Verbindung" menu as in the pop-up menu: the dial
// and hang-up items keep their own mnemonics, so two names never look alike there.
TEST_F(MonitorCommandsGuiTest, TheSelectedNameShowsAsItIsAndTheItemsKeepTheirMnemonics)
{
    // The list shows the server's users in reverse order.
    Open({"Zen~~", "M\x81ller&S\x94hne", "Zen~trale"});
    const char* const shown[] = {"Zen~trale", "Müller&Söhne", "Zen~~"};
    for (std::size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(shown[row]);
        window->SelectRow(row);
        QMenu* popup = window->OpenPopupMenu();
        ASSERT_TRUE(popup);
        for (const auto& [menu, dial, hangUp] : {std::tuple{Opened(258), 260, 282}, std::tuple{popup, 457, 458}}) {
            const QAction* dialItem = FindMenuItem(menu, dial);
            EXPECT_EQ(dialItem->iconText(), QString("<%1> anwählen\tStrg+D").arg(shown[row]));
            EXPECT_EQ(QKeySequence::mnemonic(dialItem->text()), QKeySequence(Qt::ALT | Qt::Key_W));
            EXPECT_EQ(QKeySequence::mnemonic(Text(menu, hangUp)), QKeySequence(Qt::ALT | Qt::Key_L));
        }
        popup->hide();
    }
}

TEST_F(MonitorCommandsGuiTest, WindowAndColumnMenusCarryCheckMarks)
{
    state.settings.alwaysOnTop = 1;
    Open({"anna"});
    EXPECT_TRUE(Checked(Opened(267), 268));
    window->Command(268);
    EXPECT_FALSE(Checked(Opened(267), 268));

    QMenu* columns = Opened(269);
    EXPECT_TRUE(Checked(columns, 283));
    EXPECT_TRUE(Checked(columns, 273));
    window->Command(273);  // "~Kanal" off
    window->Command(283);  // titles off
    Opened(269);
    EXPECT_FALSE(Checked(columns, 273));
    EXPECT_FALSE(Checked(columns, 283));
    EXPECT_TRUE(Checked(columns, 274));
}

TEST_F(MonitorCommandsGuiTest, AnAddedCommandGoesOutToEveryListenerInsteadOfToTheWindow)
{
    Open({"anna"});
    std::vector<ResourceId> first;
    std::vector<ResourceId> second;
    QObject::connect(window.get(), &MonitorWindow::AddedCommand, [&](ResourceId id) { first.push_back(id); });
    QObject::connect(window.get(), &MonitorWindow::AddedCommand, [&](ResourceId id) { second.push_back(id); });

    window->Command(285);  // not added: the window has nothing to do with it
    EXPECT_TRUE(first.empty());
    const auto onTop = state.settings.alwaysOnTop;
    window->AddCommand(285);
    window->AddCommand(268);  // a command of the window's own, taken over
    window->Command(285);
    window->Command(268);
    EXPECT_EQ(first, (std::vector<ResourceId>{285, 268}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(state.settings.alwaysOnTop, onTop) << "the window did not carry out 268 itself";

    window->RemoveCommand(268);
    window->Command(268);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_NE(state.settings.alwaysOnTop, onTop);
}

TEST_F(MonitorCommandsGuiTest, TheListTellsEveryListenerOfItsSelectionAndMenuRequests)
{
    Open({"anna", "bert"});
    std::vector<std::optional<std::size_t>> selections;
    int menuRequests = 0;
    QObject::connect(window->List(), &ConnectionListView::SelectionChanged,
                     [&](std::optional<std::size_t> row) { selections.push_back(row); });
    QObject::connect(window->List(), &ConnectionListView::ContextMenuRequested, [&] { ++menuRequests; });

    window->List()->SelectRow(1);
    EXPECT_TRUE(window->DialButton()->isEnabled()) << "the window hears it too";
    window->List()->RightPane()->clearSelection();
    EXPECT_FALSE(window->DialButton()->isEnabled());
    EXPECT_EQ(selections, (std::vector<std::optional<std::size_t>>{1u, std::nullopt}));

    window->Frame()->show();
    QTest::keyClick(window->List()->RightPane(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(menuRequests, 1);
    EXPECT_EQ(OpenPopups().size(), 1u) << "and the window opened its menu";
    for (QMenu* menu : OpenPopups())
        menu->hide();
}

TEST_F(MonitorCommandsGuiTest, PopupMenuOpensNewAtThePointerForMouseAndKeys)
{
    Open({"anna"});
    QTreeView* pane = window->List()->RightPane();
    window->Frame()->show();
    QCursor::setPos(200, 150);

    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(5, 5), pane->viewport()->mapToGlobal(QPoint(5, 5)));
    QContextMenuEvent byMenuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), pane->mapToGlobal(QPoint(0, 0)));
    const std::vector<std::function<void()>> requests = {
        [&] { QApplication::sendEvent(pane->viewport(), &byMouse); },
        [&] { QApplication::sendEvent(pane, &byMenuKey); },
        [&] { QTest::keyClick(pane, Qt::Key_F10, Qt::ShiftModifier); },
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        requests[i]();
        const std::vector<QMenu*> open = OpenPopups();
        ASSERT_EQ(open.size(), 1u);
        QPointer<QMenu> menu = open.front();
        EXPECT_EQ(menu->pos(), QCursor::pos());
        menu->hide();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(menu.isNull()) << "no pop-up menu is kept";
    }

    // With the pointer in the screen's bottom-right corner the menu is moved onto the screen.
    const QRect screen = window->Frame()->screen()->availableGeometry();
    QCursor::setPos(screen.bottomRight() - QPoint(2, 2));
    QMenu* cornered = window->OpenPopupMenu();
    ASSERT_TRUE(cornered);
    EXPECT_TRUE(screen.contains(cornered->geometry())) << "menu at " << cornered->x() << "," << cornered->y();
    cornered->hide();
}

TEST_F(MonitorCommandsGuiTest, PopupMenuCarriesTheMarksAndTextsAndSendsItsCommands)
{
    state.settings.columns = kAllColumns & ~0x4u;  // no "Rufnummer"
    Open({"anna"});
    Connect("anna");
    QMenu* menu = window->OpenPopupMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Checked(menu, 460));
    EXPECT_TRUE(Checked(menu, 461));
    EXPECT_FALSE(Checked(menu, 462));
    EXPECT_TRUE(Checked(menu, 472));
    EXPECT_FALSE(Checked(menu, 473));
    EXPECT_EQ(Text(menu, 457), QString("<anna> an&wählen\tStrg+D"));
    EXPECT_FALSE(Enabled(menu, 457));
    EXPECT_TRUE(Enabled(menu, 458));

    FindMenuItem(menu, 458)->trigger();
    FindMenuItem(menu, 462)->trigger();
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"DISCONNECT anna"}));
    EXPECT_NE(state.settings.columns & 0x4u, 0u);
    menu->hide();
}

TEST_F(MonitorCommandsGuiTest, AutodialClicksAlternateFromEitherStateAndADoubleClickCountsTwice)
{
    Open({"anna"});
    QCheckBox* box = window->AutodialCheckBox();
    ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
    auto clickThrice = [&] {
        std::vector<Qt::CheckState> shown;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            shown.push_back(box->checkState());
        }
        return shown;
    };
    EXPECT_EQ(clickThrice(), (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"CHANGEUSER anna AUTODIAL ON", "CHANGEUSER anna AUTODIAL OFF",
                                                          "CHANGEUSER anna AUTODIAL ON"}));
    server.ClearRequests();
    EXPECT_EQ(clickThrice(), (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"CHANGEUSER anna AUTODIAL OFF",
                                                          "CHANGEUSER anna AUTODIAL ON", "CHANGEUSER anna AUTODIAL OFF"}));
    server.ClearRequests();
    // A double click as the window system delivers it: press, release, double click, release.
    const QPoint at(5, box->height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, box->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    }
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"CHANGEUSER anna AUTODIAL ON", "CHANGEUSER anna AUTODIAL OFF"}));
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

TEST_F(MonitorCommandsGuiTest, HelpCommandsShowTheirPanelsInAHelpWindowOwnedByTheMonitor)
{
    HelpInit init;
    init.helpTable = HelpTable();
    init.searchPath = {TARVIK_SOURCE_DIR "/data"};
    const std::unique_ptr<HelpInstance> help = CreateHelpInstance(init);
    ASSERT_TRUE(help);
    Open({"anna"}, help.get());

    struct Case {
        ResourceId command;
        HelpPage page;
    };
    const Case cases[] = {
        {262, HelpPage::Index()}, {263, HelpPage::Panel(10)}, {264, HelpPage::Panel(0)}, {265, HelpPage::Panel(5)},
        {475, HelpPage::Index()}, {478, HelpPage::Panel(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.command));
        window->Command(c.command);
        ASSERT_TRUE(help->Window());
        EXPECT_EQ(help->Window()->CurrentPage(), c.page);
    }
    EXPECT_EQ(help->Window()->parentWidget(), window->Frame()) << "the help stays in front of the monitor";
    EXPECT_TRUE(help->Window()->isWindow());

    window->List()->RightPane()->setFocus();
    window->Frame()->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(window->List()->RightPane(), Qt::Key_F1);
    EXPECT_EQ(help->Window()->CurrentPage(), HelpPage::Panel(1000));
}

TEST_F(MonitorCommandsGuiTest, TheListIsOneTabStopAndTheFirstDownKeyMoves)
{
    Open({"anna", "bert", "carl"});
    ConnectionListView* list = window->List();
    ASSERT_EQ(list->SelectedRow(), std::optional<std::size_t>(0));
    EXPECT_FALSE(list->LeftPane()->focusPolicy() & Qt::TabFocus) << "the left pane is no tab stop of its own";
    EXPECT_EQ(list->LeftPane()->focusProxy(), list->RightPane()) << "a click into it focuses the list";

    window->Frame()->show();
    window->Frame()->activateWindow();
    QApplication::processEvents();
    // The first key of a user who has not clicked anywhere goes where the window put the focus.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus, list->RightPane());
    QTest::keyClick(focus, Qt::Key_Down);
    EXPECT_EQ(list->SelectedRow(), std::optional<std::size_t>(1));
    // Also when the columns change after the selection was made.
    window->Command(273);
    window->Command(281);
    list->SelectRow(0);
    window->Command(270);
    QTest::keyClick(list->RightPane(), Qt::Key_Down);
    EXPECT_EQ(list->SelectedRow(), std::optional<std::size_t>(1));
}

// The list keeps its selected row between changes: whatever moves or clears the selection, with
// a word from the selection model or without one (a reset), it says what the selection model says.
TEST_F(MonitorCommandsGuiTest, TheSelectedRowFollowsTheSelectionThroughEveryChange)
{
    Open({"anna", "bert", "carl"});
    ConnectionListView* list = window->List();
    QItemSelectionModel* selection = list->RightPane()->selectionModel();
    const struct {
        const char* what;
        std::function<void()> change;
        std::optional<std::size_t> row;
    } steps[] = {
        {"selected by the program", [&] { list->SelectRow(2); }, 2},
        {"the key up", [&] { QTest::keyClick(list->RightPane(), Qt::Key_Up); }, 1},
        {"the rows reset and nothing selected again",
         [&] {
             window->BeginRowsReset();
             window->EndRowsReset();
         },
         std::nullopt},
        {"selected again", [&] { list->SelectRow(1); }, 1},
        {"a rebuild with fewer users",
         [&] {
             server.SetUsers({"dora"});
             window->Controller().RebuildConnectionList();
         },
         0},
        {"cleared", [&] { selection->clearSelection(); }, std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const QModelIndexList selected = selection->selectedRows();
        ASSERT_EQ(selected.isEmpty(), !step.row.has_value());
        if (step.row) {
            ASSERT_EQ(selected.first().row(), static_cast<int>(*step.row));
        }
        EXPECT_EQ(list->SelectedRow(), step.row);
    }
}

TEST_F(MonitorCommandsGuiTest, ThePollGoesOnWhileThePipeNameDialogIsOpen)
{
    Open({"anna"});
    window->PollTimer()->start();
    std::size_t polls = 0;
    QTimer::singleShot(1300, [&] {
        for (const std::string& request : server.Requests())
            polls += request.rfind("CHANNELSTATUS", 0) == 0 ? 1 : 0;
        auto* dialog = qobject_cast<PipeNameDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->parentWidget(), window->Frame()) << "owned by the monitor's frame";
        dialog->Command(pipe_name_control::kCancel);
    });
    window->Command(261);
    EXPECT_GE(polls, 2u) << "a poll of both channels";
    EXPECT_TRUE(window->Controller().Requests().Pipe().IsOpen()) << "Abbruch keeps the pipe";
}

}  // namespace

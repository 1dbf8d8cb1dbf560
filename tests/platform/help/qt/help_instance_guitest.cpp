#include "platform/help/qt/help_instance.h"
#include "platform/help/qt/help_window.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/resources.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

const std::string kDataDir = std::string(TARVIK_SOURCE_DIR) + "/data";

void WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    WaitUntil([window] { return window->isActiveWindow(); });
}

void PressF1(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

template <typename W>
W* Child(QWidget* parent, ResourceId id)
{
    auto* w = new W(parent);
    SetWindowId(w, id);
    parent->layout()->addWidget(w);
    return w;
}

std::unique_ptr<HelpInstance> ShippedHelp()
{
    HelpInit init;
    init.helpTable = HelpTable();
    init.searchPath = {kDataDir};
    init.alarm = [] { ADD_FAILURE() << "alarm with the shipped library"; };
    return CreateHelpInstance(init);
}

HelpPage Shown(const HelpInstance& help)
{
    return help.Window() ? help.Window()->CurrentPage() : HelpPage::Panel(0xFFFF);
}

// A window shaped like the pipe name dialog: entry field, OK, Abbruch, a help button.
struct PipeNameLikeDialog {
    QWidget window;
    QLineEdit* entry;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
    QLineEdit* unlisted;

    PipeNameLikeDialog()
    {
        SetWindowId(&window, 259);
        new QVBoxLayout(&window);
        entry = Child<QLineEdit>(&window, 1003);
        ok = Child<QPushButton>(&window, 1000);
        cancel = Child<QPushButton>(&window, 1001);
        help = Child<QPushButton>(&window, 1002);
        unlisted = Child<QLineEdit>(&window, 1500);
        MarkHelpButton(help);
    }
};

TEST(HelpInstanceCreate, WithoutAReadableLibraryBeepsOnceAndGivesNoInstance)
{
    TempDir dir;
    ::mkdir(dir.file("verzeichnis").c_str(), 0700);
    ::mkdir(dir.file("verzeichnis/TARVIKRM.HLP").c_str(), 0700);
    ::mkdir(dir.file("kaputt").c_str(), 0700);
    std::ofstream(dir.file("kaputt/TARVIKRM.HLP")) << "keine Themen, nur Text\n@unsinn\n";

    for (const std::string& where : {dir.path(), dir.file("verzeichnis"), dir.file("kaputt")}) {
        int alarms = 0;
        HelpInit init;
        init.helpTable = HelpTable();
        init.searchPath = {where};
        init.alarm = [&alarms] { ++alarms; };
        EXPECT_EQ(CreateHelpInstance(init), nullptr) << where;
        EXPECT_EQ(alarms, 1) << where;
    }
}

TEST(HelpInstanceCreate, FindsTheLibraryOnTheSearchPath)
{
    const auto help = ShippedHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->LibraryPath(), kDataDir + "/TARVIKRM.HLP");
    EXPECT_EQ(help->Window(), nullptr);  // nothing shown before it is asked for
}

TEST(HelpForFocus, F1AndTheHelpButtonResolveTheFocusedControlThroughTheSubtable)
{
    const auto help = ShippedHelp();
    ASSERT_NE(help, nullptr);
    PipeNameLikeDialog dialog;
    AssociateHelpInstance(help.get(), &dialog.window);
    InstallHelpKeys(&dialog.window);
    InstallHelpKeys(&dialog.window);  // a second install must not make F1 ambiguous
    Activate(&dialog.window);

    const struct {
        QWidget* focus;
        HelpPanelId panel;
    } cases[] = {
        {dialog.entry, 2000}, {dialog.ok, 98}, {dialog.cancel, 99}, {dialog.help, 2000},
        {dialog.unlisted, 2000},  // no entry of its own: the window's extended help
    };
    for (const auto& c : cases) {
        Activate(&dialog.window);
        c.focus->setFocus();
        PressF1(c.focus);
        EXPECT_EQ(Shown(*help), HelpPage::Panel(c.panel)) << WindowId(c.focus);
    }
    ASSERT_NE(help->Window(), nullptr);
    EXPECT_TRUE(help->Window()->isVisible());

    dialog.ok->setFocus();
    dialog.help->click();
    EXPECT_EQ(Shown(*help), HelpPage::Panel(98));
}

TEST(HelpForFocus, MenuItemsOfTheMenuBarAndOfLaterPopupMenus)
{
    const auto help = ShippedHelp();
    ASSERT_NE(help, nullptr);
    QWidget frame;
    SetWindowId(&frame, 256);
    auto* layout = new QVBoxLayout(&frame);
    auto* bar = new QMenuBar(&frame);
    layout->setMenuBar(bar);
    QMenu* connection = bar->addMenu(QStringLiteral("&Verbindung"));
    connection->menuAction()->setData(258u);
    QAction* pipe = connection->addAction(QStringLiteral("&TARVIK Pipe..."));
    pipe->setData(261u);
    AssociateHelpInstance(help.get(), &frame);
    InstallHelpKeys(&frame);
    Activate(&frame);

    connection->popup(frame.mapToGlobal(QPoint(10, 10)));
    WaitUntil([connection] { return connection->isVisible(); });
    connection->setActiveAction(pipe);
    PressF1(connection);
    EXPECT_EQ(Shown(*help), HelpPage::Panel(261));
    EXPECT_FALSE(connection->isVisible());

    // A pop-up menu made after the keys were installed; its items have no entry of their own.
    auto* popup = new QMenu(&frame);
    QAction* dial = popup->addAction(QStringLiteral("<> an&wählen"));
    dial->setData(457u);
    Activate(&frame);
    popup->popup(frame.mapToGlobal(QPoint(20, 20)));
    WaitUntil([popup] { return popup->isVisible(); });
    popup->setActiveAction(dial);
    PressF1(popup);
    EXPECT_EQ(Shown(*help), HelpPage::Panel(10));
}

TEST(HelpMessages, IndexExtendedHelpAndPanelsShareOneWindow)
{
    const auto help = ShippedHelp();
    ASSERT_NE(help, nullptr);
    QWidget monitor;
    SetWindowId(&monitor, 256);
    PipeNameLikeDialog dialog;
    QWidget stranger;
    SetWindowId(&stranger, 300);
    AssociateHelpInstance(help.get(), &monitor);
    AssociateHelpInstance(help.get(), &dialog.window);
    AssociateHelpInstance(help.get(), &stranger);

    EXPECT_TRUE(help->ShowHelpIndex());
    HelpWindow* window = help->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentPage(), HelpPage::Index());

    EXPECT_TRUE(help->ShowExtendedHelp(&monitor));
    EXPECT_EQ(Shown(*help), HelpPage::Panel(10));
    EXPECT_TRUE(help->ShowExtendedHelp(&dialog.window));
    EXPECT_EQ(Shown(*help), HelpPage::Panel(2000));
    EXPECT_FALSE(help->ShowExtendedHelp(&stranger));  // no help of its own: the index
    EXPECT_EQ(Shown(*help), HelpPage::Index());

    Activate(&monitor);
    EXPECT_TRUE(help->ShowExtendedHelp());
    EXPECT_EQ(Shown(*help), HelpPage::Panel(10));

    EXPECT_TRUE(help->DisplayHelp(kUsingHelpPanel));
    EXPECT_EQ(Shown(*help), HelpPage::Panel(0));
    EXPECT_TRUE(help->DisplayHelp(5));
    EXPECT_FALSE(help->DisplayHelp(4242));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("4242")));
    EXPECT_EQ(help->Window(), window);
}

TEST(HelpAssociation, FollowsTheNearestWindowAndEndsWithTheInstance)
{
    auto help = ShippedHelp();
    ASSERT_NE(help, nullptr);
    PipeNameLikeDialog dialog;
    AssociateHelpInstance(help.get(), &dialog.window);
    EXPECT_EQ(AssociatedHelpInstance(dialog.entry), help.get());
    EXPECT_EQ(AssociatedHelpWindow(dialog.entry), &dialog.window);

    AssociateHelpInstance(nullptr, &dialog.window);
    EXPECT_EQ(AssociatedHelpInstance(dialog.entry), nullptr);

    AssociateHelpInstance(help.get(), &dialog.window);
    InstallHelpKeys(&dialog.window);
    help.reset();
    EXPECT_EQ(AssociatedHelpInstance(dialog.entry), nullptr);
    Activate(&dialog.window);
    dialog.entry->setFocus();
    PressF1(dialog.entry);   // without help: nothing happens, nothing breaks
    dialog.help->click();
}

// ---- the help window ----------------------------------------------------------------------

std::vector<QString> Links(const QTextBrowser* browser)
{
    std::vector<QString> hrefs;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty())
                hrefs.push_back(href);
        }
    }
    return hrefs;
}

TEST(HelpWindowNavigation, LinksBackAndForward)
{
    const HelpLibrary library = ParseHelpLibrary(
        "@title Testhilfe\n"
        "@panel 1 Eins\nWeiter zu [[2]].\n"
        "@panel 2 Zwei\nWeiter zu [[3]] oder [[9]].\n"
        "@panel 3 Drei\nEnde.\n");
    HelpWindow window(library);
    auto* back = window.findChild<QPushButton*>(QStringLiteral("helpBack"));
    auto* forward = window.findChild<QPushButton*>(QStringLiteral("helpForward"));
    auto* index = window.findChild<QPushButton*>(QStringLiteral("helpIndex"));
    ASSERT_TRUE(back && forward && index);

    window.ShowPage(HelpPage::Panel(1));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Testhilfe – Eins"));
    ASSERT_EQ(Links(window.Browser()), std::vector<QString>{QStringLiteral("panel:2")});
    Q_EMIT window.Browser()->anchorClicked(QUrl(QStringLiteral("panel:2")));
    EXPECT_EQ(window.CurrentPage(), HelpPage::Panel(2));
    EXPECT_EQ(Links(window.Browser()), std::vector<QString>{QStringLiteral("panel:3")});  // 9 is missing
    Q_EMIT window.Browser()->anchorClicked(QUrl(QStringLiteral("panel:3")));
    Q_EMIT window.Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));  // ignored
    EXPECT_EQ(window.CurrentPage(), HelpPage::Panel(3));

    back->click();
    back->click();
    EXPECT_EQ(window.CurrentPage(), HelpPage::Panel(1));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(window.CurrentPage(), HelpPage::Panel(2));

    index->click();  // a new step drops the steps ahead
    EXPECT_EQ(window.CurrentPage(), HelpPage::Index());
    EXPECT_FALSE(forward->isEnabled());
    index->click();  // the page already shown: no second step
    back->click();
    EXPECT_EQ(window.CurrentPage(), HelpPage::Panel(2));
}

}  // namespace

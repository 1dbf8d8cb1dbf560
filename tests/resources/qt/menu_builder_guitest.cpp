#include "resources/qt/resource_builder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

QStringList Texts(const QWidget* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST(MenuBuilder, MenuBarTextsUseQtMnemonicsAndKeepShortcutTexts)
{
    QWidget window;
    QMenuBar* bar = LoadMenuBar(256, &window, {});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Texts(bar), (QStringList{"&Datei", "&Verbindung", "&Fenster", "&Hilfe"}));
    const QMenu* connection = FindMenuItem(bar, 258)->menu();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(Texts(connection),
              (QStringList{"<> an&wählen\tStrg+D", "<> auf&legen\tStrg+H", "-", "&TARVIK Pipe..."}));
    EXPECT_EQ(FindMenuItem(bar, 264)->text(), "Hilfe über &Hilfefunktion");
}

TEST(MenuBuilder, DisplaySubmenuNestsInsideWindowMenu)
{
    QWidget window;
    QMenuBar* bar = LoadMenuBar(256, &window, {});
    const QMenu* windowMenu = FindMenuItem(bar, 267)->menu();
    ASSERT_NE(windowMenu, nullptr);
    ASSERT_EQ(windowMenu->actions().size(), 6);
    EXPECT_EQ(windowMenu->actions()[0]->data().toUInt(), 269u);
    EXPECT_EQ(windowMenu->actions()[1]->data().toUInt(), 268u);
    EXPECT_TRUE(windowMenu->actions()[2]->isSeparator());
    EXPECT_EQ(windowMenu->actions()[3]->data().toUInt(), 284u);
    EXPECT_EQ(windowMenu->actions()[4]->data().toUInt(), 287u);
    EXPECT_EQ(windowMenu->actions()[5]->data().toUInt(), 285u);
    const QMenu* display = windowMenu->actions()[0]->menu();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Texts(display), (QStringList{"&Titelzeile", "-", "&Status", "Ruf&nummer", "Pr&otokoll", "&Kanal",
                                           "&RxKB", "&TxKB", "R&xP", "Tx&P", "&Dauer", "&B/s", "&Kosten",
                                           "&CAPI-Status"}));
}

TEST(MenuBuilder, ItemsCarryTheirIdsAndCallTheCommand)
{
    QWidget window;
    std::vector<ResourceId> commands;
    QMenu* popup = LoadPopupMenu(258, &window, [&](ResourceId id) { commands.push_back(id); });
    ASSERT_NE(popup, nullptr);
    for (ResourceId id : {457, 458, 459, 460, 472, 473, 474, 475, 479, 480}) {
        QAction* item = FindMenuItem(popup, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->data().toUInt(), id);
    }
    FindMenuItem(popup, 475)->trigger();  // nested in submenu 474
    FindMenuItem(popup, 480)->trigger();
    FindMenuItem(popup, 474)->trigger();  // a submenu is no command
    EXPECT_EQ(commands, (std::vector<ResourceId>{475, 480}));
    EXPECT_EQ(FindMenuItem(popup, 261), nullptr);
    EXPECT_EQ(FindMenuItem(popup, 0), nullptr);  // separators have no id
}

TEST(MenuBuilder, RunTimeItemTextsAreMappedLikeTemplateTexts)
{
    QWidget window;
    QMenu* popup = LoadPopupMenu(258, &window, {});
    EXPECT_TRUE(SetMenuItemText(popup, 457, "<Meier & Söhne> an~wählen\tStrg+D"));
    EXPECT_EQ(FindMenuItem(popup, 457)->text(), "<Meier && Söhne> an&wählen\tStrg+D");
    EXPECT_FALSE(SetMenuItemText(popup, 260, "x"));
}

TEST(MenuBuilder, UnknownMenuGivesNothing)
{
    QWidget window;
    EXPECT_EQ(LoadMenuBar(257, &window, {}), nullptr);
    EXPECT_EQ(LoadPopupMenu(1, &window, {}), nullptr);
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

TEST(MenuBuilder, AMnemonicSharedInOneMenuChoosesTheFirstItem)
{
    std::vector<ResourceId> chosen;
    std::unique_ptr<QMenu> popup(LoadPopupMenu(258, nullptr, [&](ResourceId id) { chosen.push_back(id); }));
    ASSERT_TRUE(popup);
    QMenu* columns = FindMenuItem(popup.get(), 459)->menu();
    ASSERT_TRUE(columns);
    struct Case {
        Qt::Key key;
        ResourceId first;
    };
    // "~Titelzeile" and "~TxKB" share T, "~Kanal" and "~Kosten" K; "~Status" has S alone.
    for (const Case c : {Case{Qt::Key_T, 460}, Case{Qt::Key_K, 464}, Case{Qt::Key_S, 461}}) {
        SCOPED_TRACE(c.first);
        chosen.clear();
        columns->popup(QPoint(10, 10));
        QTest::keyClick(columns, c.key);
        EXPECT_EQ(chosen, std::vector<ResourceId>{c.first});
        columns->hide();
    }
}

}  // namespace

#include "calllog/qt/call_log_window.h"
#include "calllog/qt/traffic_window.h"

#include "monitor/qt/monitor_window_fixture.h"
#include "support/file_bytes.h"
#include "support/qt/shown_text.h"
#include "support/temp_dir.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

std::string Record(int day, int hour, const std::string& name, int seconds, int rxKB, int costs)
{
    char start[40];
    std::snprintf(start, sizeof start, "2026-12-%02dT%02d:00:00+01:00", day, hour);
    return CsvLine(CallLogLine{start, start, name, "0301", "X.75", "1", std::to_string(seconds),
                               std::to_string(rxKB), "2", std::to_string(costs), "3490", "Normales Ende", ""});
}

QStringList Column(const QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

QStringList Shown(const QTableView* table, CallLogField field)
{
    QStringList texts;
    const QAbstractItemModel* model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, static_cast<int>(field)).data().toString();
    return texts;
}

class CallLogWindowTest : public ::testing::Test {
protected:
    CallLogWindowTest()
    {
        WriteFileBytes(path, CallLogHeader() + Record(17, 23, "anna", 100, 10, 2) + Record(18, 8, "Müller, \"Büro\"", 9, 1, 1) +
                                 Record(18, 9, "anna", 20, 2, 1) + Record(19, 7, "Müller, \"Büro\"", 3600, 500, 40));
        owned = std::make_unique<CallLogWindow>(path, [this] { return lost; }, nullptr);
    }
    TempDir dir;
    std::string path = dir.file("calls.csv");
    std::uint64_t lost = 0;
    std::unique_ptr<CallLogWindow> owned;
    CallLogWindow& window() { return *owned; }
};

TEST_F(CallLogWindowTest, ShowsTheFileWithTotalsAndFiltersByUserAndDays)
{
    EXPECT_EQ(window().windowTitle(), "Verbindungsprotokoll");
    EXPECT_EQ(Shown(window().Table(), CallLogField::name),
              (QStringList{"anna", "Müller, \"Büro\"", "anna", "Müller, \"Büro\""}));
    EXPECT_EQ(Column(window().UserTotals(), 0), (QStringList{"Müller, \"Büro\"", "anna"}));
    EXPECT_EQ(Column(window().UserTotals(), 1), (QStringList{"2", "2"}));
    EXPECT_EQ(Column(window().UserTotals(), 2), (QStringList{"1:00:09", "0:02:00"}));
    EXPECT_EQ(Column(window().UserTotals(), 5), (QStringList{"41", "3"}));
    EXPECT_EQ(Column(window().DayTotals(), 0), (QStringList{"2026-12-17", "2026-12-18", "2026-12-19"}));
    EXPECT_EQ(Column(window().DayTotals(), 3), (QStringList{"10", "3", "500"}));

    window().UserChoice()->setCurrentText("anna");
    EXPECT_EQ(Shown(window().Table(), CallLogField::start).size(), 2);
    EXPECT_EQ(Column(window().DayTotals(), 0), (QStringList{"2026-12-17", "2026-12-18"}));

    window().UserChoice()->setCurrentIndex(0);
    window().FromDate()->setDate(QDate(2026, 12, 18));
    window().FromBox()->setChecked(true);
    window().ToDate()->setDate(QDate(2026, 12, 18));
    window().ToBox()->setChecked(true);
    EXPECT_EQ(Shown(window().Table(), CallLogField::seconds), (QStringList{"9", "20"}));
    EXPECT_EQ(Column(window().UserTotals(), 1), (QStringList{"1", "1"}));
}

TEST_F(CallLogWindowTest, SortsNumbersAsNumbersAndExportsTheSelectionInTheOrderShown)
{
    window().Table()->sortByColumn(static_cast<int>(CallLogField::seconds), Qt::DescendingOrder);
    EXPECT_EQ(Shown(window().Table(), CallLogField::seconds), (QStringList{"3600", "100", "20", "9"}));

    EXPECT_FALSE(window().ExportButton()->isEnabled());
    window().Table()->selectRow(0);
    window().Table()->setSelectionMode(QAbstractItemView::MultiSelection);
    window().Table()->selectRow(3);
    EXPECT_TRUE(window().ExportButton()->isEnabled());
    ASSERT_TRUE(window().ExportSelection(QString::fromStdString(dir.file("export.csv"))));
    EXPECT_EQ(ReadFileBytes(dir.file("export.csv")),
              CallLogHeader() + Record(19, 7, "Müller, \"Büro\"", 3600, 500, 40) + Record(18, 8, "Müller, \"Büro\"", 9, 1, 1));
}

TEST_F(CallLogWindowTest, TheTablesPopUpMenuSortsByTheCurrentColumnAndExports)
{
    window().Table()->selectionModel()->setCurrentIndex(
        window().Table()->model()->index(0, static_cast<int>(CallLogField::seconds)), QItemSelectionModel::NoUpdate);
    QMenu* menu = window().OpenTableMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction* action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"&Aufsteigend nach „Dauer (s)“ sortieren", "Ab&steigend nach „Dauer (s)“ sortieren",
                                  "", "Auswahl &exportieren..."}));
    EXPECT_FALSE(menu->actions().back()->isEnabled()) << "nothing chosen to export yet";
    menu->actions()[1]->trigger();
    EXPECT_EQ(Shown(window().Table(), CallLogField::seconds), (QStringList{"3600", "100", "20", "9"}));
    menu->close();
    window().OpenTableMenu()->actions()[0]->trigger();
    EXPECT_EQ(Shown(window().Table(), CallLogField::seconds), (QStringList{"9", "20", "100", "3600"}));
}

TEST_F(CallLogWindowTest, EveryMnemonicLeadsToOneControl)
{
    QStringList texts;
    for (const QAbstractButton* button : window().findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QLabel* label : window().findChildren<QLabel*>())
        if (label->buddy())
            texts << label->text();
    for (const QTabWidget* tabs : window().findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    std::map<QKeySequence, QString> owners;
    for (const QString& text : texts) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            continue;
        const auto [owner, isNew] = owners.emplace(key, text);
        EXPECT_TRUE(isNew) << text.toStdString() << " and " << owner->second.toStdString();
    }
    EXPECT_GE(owners.size(), 6u);
}

TEST_F(CallLogWindowTest, FollowsNewRecordsAndShowsTheLostCount)
{
    EXPECT_EQ(window().LostLabel()->text(), "Nicht geschriebene Einträge: 0");
    std::ofstream(path, std::ios::app) << Record(20, 1, "carl", 5, 1, 1);
    lost = 3;
    window().Follow();
    EXPECT_EQ(Shown(window().Table(), CallLogField::name).back(), "carl");
    EXPECT_EQ(window().UserChoice()->findText("carl"), 3) << "after \"Alle Benutzer\" and the sorted names";
    EXPECT_EQ(Column(window().DayTotals(), 0).back(), "2026-12-20");
    EXPECT_EQ(window().LostLabel()->text(), "Nicht geschriebene Einträge: 3");
}

// The log's place is the user's setting: it shows as written.
TEST(CallLogWindowPaths, TheLogsPathShowsAsItIs)
{
    TempDir dir;
    const std::string path = dir.file("<h1>Protokoll</h1>.csv");
    WriteFileBytes(path, CallLogHeader());
    CallLogWindow window(path, [] { return std::uint64_t{0}; }, nullptr);
    QStringList shown;
    for (const QLabel* label : window.findChildren<QLabel*>())
        shown << ShownText(*label);
    EXPECT_TRUE(shown.contains(QString::fromStdString(path))) << shown.join("|").toStdString();
}

class MonitorCallLogTest : public monitor_test::MonitorWindowFixture {};

TEST_F(MonitorCallLogTest, TheWindowMenuOpensOneCallLogWindowOnTheConfiguredFile)
{
    TempDir config;
    state.configFilePath = config.file("tarvikrm.INI");
    std::snprintf(state.settings.logFile, sizeof state.settings.logFile, "%s", "calls.csv");
    WriteFileBytes(config.file("calls.csv"), CallLogHeader() + Record(18, 1, "anna", 1, 1, 1));
    Open({"anna"});
    EXPECT_EQ(window->CallLog(), nullptr);
    window->Command(command_id::kCallLog);
    CallLogWindow* log = window->CallLog();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(log->Table()->model()->rowCount(), 1);
    window->Command(command_id::kPopupCallLog);
    EXPECT_EQ(window->CallLog(), log) << "the open window comes to the front";
    EXPECT_TRUE(server.Commands().empty());
}

TEST_F(MonitorCallLogTest, EscapeClosesTheCallLogAndTheTrafficWindow)
{
    Open({"anna"});
    window->Command(command_id::kCallLog);
    window->Command(command_id::kTrafficHistory);
    const std::function<QWidget*()> opened[] = {[this] { return window->CallLog(); },
                                                [this] { return window->TrafficHistoryWindow(); }};
    for (const auto& shown : opened) {
        QWidget* other = shown();
        ASSERT_NE(other, nullptr);
        QApplication::setActiveWindow(other);
        ASSERT_EQ(QApplication::activeWindow(), other);
        QTest::keyClick(other->focusWidget() ? other->focusWidget() : other, Qt::Key_Escape);
        EXPECT_FALSE(other->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shown(), nullptr) << "closed and gone";
    }
}

}  // namespace

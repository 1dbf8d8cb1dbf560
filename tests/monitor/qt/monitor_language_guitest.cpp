// The monitor window in either language: each caption's text ends before its lamp, and English
// reaches the menus, the captions, the column titles and the names of the controls.
#include "monitor/qt/monitor_window_fixture.h"

#include "monitor/qt/connection_list_view.h"
#include "monitor/qt/monitor_dialog.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/qt/resource_builder.h"
#include "support/qt/test_language.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSlider>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class MonitorLanguageTest : public monitor_test::MonitorWindowFixture,
                            public ::testing::WithParamInterface<UiLanguage> {
protected:
    std::unique_ptr<UiTranslations> language_ = SpeakForTest(GetParam());
};
INSTANTIATE_TEST_SUITE_P(Languages, MonitorLanguageTest, ::testing::Values(UiLanguage::german, UiLanguage::english),
                         [](const auto& language) { return language.param == UiLanguage::german ? "German" : "English"; });

TEST_P(MonitorLanguageTest, EveryCaptionEndsBeforeItsLamp)
{
    Open({"a"});
    for (int led = 0; led < kLedCount; ++led) {
        const auto* caption = qobject_cast<const QLabel*>(
            WindowFromId(window->Dialog(), window->Controller().Leds()[led].labelId));
        ASSERT_NE(caption, nullptr);
        SCOPED_TRACE(caption->text().toStdString());
        const int textEnd = caption->x() + caption->contentsRect().left() +
                            caption->fontMetrics().horizontalAdvance(caption->text());
        EXPECT_LE(textEnd, window->Led(led)->x());
    }
}

TEST_P(MonitorLanguageTest, MenusCaptionsColumnsAndNamesSpeakTheLanguage)
{
    Open({"a"});
    const bool english = GetParam() == UiLanguage::english;
    const QMenuBar* bar = window->Frame()->menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().front()->text(), english ? "&File" : "&Datei");
    const auto* caption = qobject_cast<const QLabel*>(WindowFromId(window->Dialog(), monitor_control::kChannel1Label));
    EXPECT_EQ(caption->text(), english ? " Chan. 1" : " Kanal 1");
    EXPECT_EQ(window->Meter(1)->accessibleName(), english ? "Load Chan. 2" : "Last Kanal 2");
    QStringList titles;
    const QAbstractItemModel* model = window->List()->RightPane()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_TRUE(titles.contains(english ? "Number" : "Rufnummer")) << titles.join(',').toStdString();
    EXPECT_TRUE(titles.contains(english ? "Costs" : "Kosten")) << titles.join(',').toStdString();
}

}  // namespace

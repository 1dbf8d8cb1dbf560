#include "desktop/qt/extra_settings_dialog.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/resource_ids.h"
#include "support/file_bytes.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace control = extra_settings_control;

const std::string kProgram = "/opt/tarvik monitor/bin/tarvikrm";

// The settings dialog with the user's configuration in a directory of its own.
class StartAtLogin : public ::testing::Test {
protected:
    std::string Entry() const { return config_.file("autostart/org.tarvikrm.Monitor.desktop"); }

    // Opens the dialog, sets the box, presses OK; whatever message box comes up is answered and
    // its text returned.
    QString SetAndPressOk(bool on)
    {
        ExtraSettings extras;
        ExtraSettingsDialog dialog(extras, {}, nullptr, &owner_, kProgram);
        dialog.Switch(control::kStartAtLogin)->setChecked(on);
        QString said;
        QTimer::singleShot(0, &dialog, [&said] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said = box->text();
                EXPECT_EQ(box->textFormat(), Qt::PlainText);
                box->accept();
            }
        });
        dialog.Command(control::kOk);
        EXPECT_EQ(dialog.result(), 1) << "the other settings are taken all the same";
        return said;
    }
    bool Shown()
    {
        ExtraSettings extras;
        const ExtraSettingsDialog dialog(extras, {}, nullptr, &owner_, kProgram);
        return dialog.Switch(control::kStartAtLogin)->isChecked();
    }

    TempDir config_;
    ScopedEnv configHome_{"XDG_CONFIG_HOME", config_.path()};
    QWidget owner_;
};

TEST_F(StartAtLogin, TheBoxShowsWhetherTheEntryIsThereAndOkWritesOrRemovesIt)
{
    EXPECT_FALSE(Shown());
    EXPECT_EQ(SetAndPressOk(true), QString());
    const std::string written = ReadFileBytes(Entry());
    EXPECT_NE(written.find("\nExec=\"/opt/tarvik monitor/bin/tarvikrm\" ICONIFY\n"), std::string::npos) << written;
    EXPECT_EQ(std::filesystem::status(config_.file("autostart")).permissions(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(Shown());

    // Abbruch leaves the entry as it is.
    {
        ExtraSettings extras;
        ExtraSettingsDialog dialog(extras, {}, nullptr, &owner_, kProgram);
        dialog.Switch(control::kStartAtLogin)->click();
        dialog.Command(control::kCancel);
    }
    EXPECT_EQ(ReadFileBytes(Entry()), written);

    EXPECT_EQ(SetAndPressOk(false), QString());
    EXPECT_FALSE(std::filesystem::exists(Entry()));
    EXPECT_FALSE(Shown());
}

TEST_F(StartAtLogin, AnEntryThatCannotBeWrittenIsSaidWithItsPath)
{
    WriteFileBytes(config_.file("autostart"), "a file where the directory belongs");
    const QString said = SetAndPressOk(true);
    EXPECT_TRUE(said.startsWith(QString::fromUtf8("Der Eintrag für den Start beim Anmelden lässt sich nicht schreiben:")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString(Entry()))) << said.toStdString();
    EXPECT_FALSE(Shown());
}

TEST(ExtraSettingsDialog, ShowsTheSettingsAndOkStoresWhatTheControlsShow)
{
    QWidget owner;
    ExtraSettings extras;
    extras.dailyCostLimit = 120;
    ExtraSettingsDialog dialog(extras, "12 Einheiten heute, Vorhersage 40 von 120", nullptr, &owner, kProgram);
    EXPECT_EQ(dialog.windowTitle(), QString("Einstellungen"));
    EXPECT_FALSE(dialog.Switch(control::kNotifyConnectionUp)->isChecked());
    EXPECT_FALSE(dialog.Switch(control::kNotifyConnectionEnded)->isChecked());
    EXPECT_TRUE(dialog.Switch(control::kNotifyConnectionFailed)->isChecked());
    EXPECT_TRUE(dialog.Switch(control::kNotifyServerLost)->isChecked());
    EXPECT_TRUE(dialog.Switch(control::kNotifyServerBack)->isChecked());
    EXPECT_FALSE(dialog.Switch(control::kHideOnClose)->isChecked());
    EXPECT_EQ(dialog.LimitField()->text(), QString("120"));
    const auto* status = qobject_cast<QLabel*>(WindowFromId(&dialog, control::kCostStatus));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QString("12 Einheiten heute, Vorhersage 40 von 120"));

    dialog.Switch(control::kNotifyConnectionUp)->click();
    dialog.Switch(control::kNotifyServerLost)->click();
    dialog.Switch(control::kHideOnClose)->click();
    dialog.LimitField()->clear();
    QTest::keyClicks(dialog.LimitField(), "4x5-0");  // only digits are taken
    EXPECT_EQ(dialog.LimitField()->text(), QString("450"));
    dialog.Command(control::kOk);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_TRUE(extras.notifyConnectionUp);
    EXPECT_FALSE(extras.notifyServerLost);
    EXPECT_TRUE(extras.hideOnClose);
    EXPECT_EQ(extras.dailyCostLimit, 450u);
}

TEST(ExtraSettingsDialog, AbbruchAndEscapeChangeNothingAndAnEmptyLimitIsNone)
{
    QWidget owner;
    ExtraSettings extras;
    extras.dailyCostLimit = 7;
    for (const bool escape : {false, true}) {
        ExtraSettingsDialog dialog(extras, {}, nullptr, &owner, kProgram);
        dialog.Switch(control::kNotifyConnectionUp)->click();
        dialog.LimitField()->clear();
        if (escape)
            QTest::keyClick(dialog.LimitField(), Qt::Key_Escape);
        else
            dialog.Command(control::kCancel);
        EXPECT_EQ(dialog.result(), 2) << escape;
        EXPECT_EQ(extras, [] {
            ExtraSettings unchanged;
            unchanged.dailyCostLimit = 7;
            return unchanged;
        }());
    }
    ExtraSettingsDialog dialog(extras, {}, nullptr, &owner, kProgram);
    dialog.LimitField()->clear();
    dialog.Command(control::kOk);
    EXPECT_EQ(extras.dailyCostLimit, 0u);
}

}  // namespace

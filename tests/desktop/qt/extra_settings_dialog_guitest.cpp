#include "desktop/qt/extra_settings_dialog.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/resource_ids.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace control = extra_settings_control;

TEST(ExtraSettingsDialog, ShowsTheSettingsAndOkStoresWhatTheControlsShow)
{
    QWidget owner;
    ExtraSettings extras;
    extras.dailyCostLimit = 120;
    ExtraSettingsDialog dialog(extras, "12 Einheiten heute, Vorhersage 40 von 120", nullptr, &owner);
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
        ExtraSettingsDialog dialog(extras, {}, nullptr, &owner);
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
    ExtraSettingsDialog dialog(extras, {}, nullptr, &owner);
    dialog.LimitField()->clear();
    dialog.Command(control::kOk);
    EXPECT_EQ(extras.dailyCostLimit, 0u);
}

}  // namespace

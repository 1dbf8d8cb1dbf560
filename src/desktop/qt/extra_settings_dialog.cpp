#include "desktop/qt/extra_settings_dialog.h"

#include "desktop/autostart_entry.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

#include <array>
#include <optional>
#include <utility>

namespace {

namespace control = extra_settings_control;

struct SwitchField {
    std::uint16_t id;
    bool ExtraSettings::*field;
};

constexpr std::array<SwitchField, 6> kSwitches{{
    {control::kNotifyConnectionUp, &ExtraSettings::notifyConnectionUp},
    {control::kNotifyConnectionEnded, &ExtraSettings::notifyConnectionEnded},
    {control::kNotifyConnectionFailed, &ExtraSettings::notifyConnectionFailed},
    {control::kNotifyServerLost, &ExtraSettings::notifyServerLost},
    {control::kNotifyServerBack, &ExtraSettings::notifyServerBack},
    {control::kHideOnClose, &ExtraSettings::hideOnClose},
}};

}  // namespace

ExtraSettingsDialog::ExtraSettingsDialog(ExtraSettings& extras, const std::string& costStatus,
                                         HelpInstance* helpInstance, QWidget* owner, std::string programPath)
    : SecondaryDialog(dialog_id::kExtraSettings, owner), extras_(extras), programPath_(std::move(programPath)),
      autostartPath_(AutostartEntryPath())
{
    BeginSetUp(helpInstance, string_id::kExtraSettingsTitle);
    for (const SwitchField& item : kSwitches)
        if (QCheckBox* box = Switch(item.id))
            box->setChecked(extras_.*item.field);
    if (QCheckBox* box = Switch(control::kStartAtLogin))
        box->setChecked(AutostartEntryExists(autostartPath_));
    limit_ = qobject_cast<QLineEdit*>(Control(control::kLimitEntry));
    if (limit_) {
        // Only digits can be typed, and the template lets in no more than fit, so OK never meets a
        // number it cannot read.
        limit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), limit_));
        limit_->setText(QString::number(extras_.dailyCostLimit));
        limit_->setAccessibleName(LoadQtString(string_id::kCostLimitName));
    }
    SetWindowText(Control(control::kCostStatus), costStatus);
    if (QCheckBox* first = Switch(control::kNotifyConnectionUp))
        first->setFocus(Qt::OtherFocusReason);
}

QCheckBox* ExtraSettingsDialog::Switch(std::uint16_t id) const { return qobject_cast<QCheckBox*>(Control(id)); }

void ExtraSettingsDialog::Command(std::uint16_t id)
{
    switch (id) {
    case control::kOk:
        ApplyStartAtLogin();
        for (const SwitchField& item : kSwitches)
            if (const QCheckBox* box = Switch(item.id))
                extras_.*item.field = box->isChecked();
        if (limit_)
            extras_.dailyCostLimit = limit_->text().toUInt();  // empty: 0, no limit
        done(1);
        return;
    case control::kCancel:
        done(2);
        return;
    default:
        return;
    }
}

void ExtraSettingsDialog::reject() { Command(control::kCancel); }

void ExtraSettingsDialog::ApplyStartAtLogin()
{
    const QCheckBox* box = Switch(control::kStartAtLogin);
    if (!box || box->isChecked() == AutostartEntryExists(autostartPath_))
        return;
    const SaveResult result = SetAutostartEntry(autostartPath_, programPath_, box->isChecked());
    if (result)
        return;
    const std::optional<std::string> text =
        LoadStringFormatted(box->isChecked() ? string_id::kAutostartNotWritten : string_id::kAutostartNotRemoved,
                            autostartPath_.c_str(), result.Reason().c_str());
    // The path comes from the environment: plain text, never markup.
    QMessageBox message(QMessageBox::Warning, windowTitle(), QString::fromStdString(text.value_or("")),
                        QMessageBox::Ok, this);
    message.setTextFormat(Qt::PlainText);
    message.exec();
}

DialogResult RunExtraSettingsDialog(QWidget* window, ExtraSettings& extras, const std::string& costStatus,
                                    HelpInstance* helpInstance, const std::string& programPath)
{
    return RunSecondaryDialog(new ExtraSettingsDialog(extras, costStatus, helpInstance, window, programPath));
}

#pragma once
// The settings dialog (template 286): which desktop notifications are shown, whether closing the
// window only hides it in the tray, and the daily cost limit, with the day's costs so far. OK
// stores what the controls show and ends with 1; Abbruch and closing the window end with 2 and
// change nothing.
#include "config/extra_settings.h"
#include "dialogs/qt/secondary_dialog.h"

#include <string>

class QCheckBox;
class QLineEdit;

class ExtraSettingsDialog : public SecondaryDialog {
    Q_OBJECT
public:
    ExtraSettingsDialog(ExtraSettings& extras, const std::string& costStatus, HelpInstance* helpInstance,
                        QWidget* owner);

    QCheckBox* Switch(std::uint16_t id) const;
    QLineEdit* LimitField() const { return limit_; }
    void Command(std::uint16_t id) override;
    // Escape cancels, as Abbruch does: unlike the original dialogs, this one has no rule against it.
    void reject() override;

private:
    ExtraSettings& extras_;
    QLineEdit* limit_ = nullptr;
};

// Opens the dialog from window and runs it modally: ok for OK, cancelled otherwise.
DialogResult RunExtraSettingsDialog(QWidget* window, ExtraSettings& extras, const std::string& costStatus,
                                    HelpInstance* helpInstance);

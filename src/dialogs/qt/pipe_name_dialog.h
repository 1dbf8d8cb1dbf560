#pragma once
// The pipe name dialog (template 259): edits the name of the command pipe. OK stores the entered
// text and ends with 1, Abbruch ends with 2; both remember where the dialog stood. Closing the
// window ends with 2 and remembers nothing; Escape and other commands leave the dialog open.
#include "config/settings.h"
#include "dialogs/qt/secondary_dialog.h"

class QLineEdit;

class PipeNameDialog : public SecondaryDialog {
    Q_OBJECT
public:
    PipeNameDialog(Settings& settings, HelpInstance* helpInstance, QWidget* owner);

    QLineEdit* NameField() const { return field_; }
    void Command(std::uint16_t id) override;

private:
    void KeepTypingWithinLimit(const QString& edited);

    Settings& settings_;
    QLineEdit* field_ = nullptr;
    int typedLimit_ = 0;  // the template's limit, which holds for typing only
    QString beforeEdit_;  // the field's text before the user's latest edit
};

// Opens the dialog from window and runs it modally: ok for OK, cancelled otherwise.
DialogResult RunPipeNameDialog(QWidget* window, Settings& settings, HelpInstance* helpInstance);

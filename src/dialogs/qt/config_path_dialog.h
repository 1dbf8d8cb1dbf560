#pragma once
// The configuration path dialog (276): shown while the configuration profile cannot be written,
// it asks for another directory, offering the one that failed or, where that was the system's,
// the user's configuration directory. OK takes the typed directory for the profile (making it
// when it is missing), keeping the profile's name; Abbruch or closing the window gives up.
// Escape is a command the dialog ignores. Each pass of the write test makes a new dialog.
#include "config/config_location.h"
#include "dialogs/dialog_result.h"
#include "resources/resources.h"

#include <QDialog>

class HelpInstance;
class QKeyEvent;
class QLineEdit;

class ConfigPathDialog : public QDialog {
    Q_OBJECT
public:
    // Built hidden from template 276; helpInstance (null: none) is associated with it.
    ConfigPathDialog(ConfigLocation& location, HelpInstance* helpInstance);
    ~ConfigPathDialog() override;

    QLineEdit* Entry() const { return entry_; }
    // A command of the dialog: OK and Abbruch end it; any other does nothing.
    void Command(ResourceId id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ConfigLocation& location_;
    QLineEdit* entry_ = nullptr;
};

// Makes the dialog with the desktop as owner, shows it in front with the focus in its entry field
// and returns it.
ConfigPathDialog* OpenConfigPathDialog(ConfigLocation& location, HelpInstance* helpInstance);

// One pass of the write test: a new dialog, run modally. ok (location changed) or cancelled.
DialogResult RunConfigPathDialog(ConfigLocation& location, HelpInstance* helpInstance);

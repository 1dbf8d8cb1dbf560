#include "dialogs/qt/config_path_dialog.h"

#include "dialogs/qt/dialog_services.h"
#include "platform/help/qt/help_instance.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/resource_ids.h"
#include "resources/qt/resource_builder.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

ConfigPathDialog::ConfigPathDialog(ConfigLocation& location, HelpInstance* helpInstance)
    : QDialog(nullptr), location_(location)
{
    SetWindowId(this, dialog_id::kConfigPath);
    BuildDialogFromTemplate(dialog_id::kConfigPath, this);
    entry_ = qobject_cast<QLineEdit*>(WindowFromId(this, config_path_control::kEntry));
    for (const ResourceId id : {config_path_control::kOk, config_path_control::kCancel}) {
        if (auto* button = qobject_cast<QAbstractButton*>(WindowFromId(this, id)))
            connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id); });
    }

    DialogServiceProc::InitDialog(this, this, nullptr);
    AssociateHelpInstance(helpInstance, this);
    InstallHelpKeys(this);
    SetTitleFromStringId(this, string_id::kConfigPathTitle);
    // The directory of the profile that just failed, or the user's own where that was the system's.
    location_.configDirectory = ProposedConfigDirectory(location_);
    if (entry_)
        entry_->setText(QString::fromStdString(location_.configDirectory));
}

ConfigPathDialog::~ConfigPathDialog()
{
    AssociateHelpInstance(nullptr, this);
    DialogServiceProc::Destroy(this, this);
}

void ConfigPathDialog::Command(ResourceId id)
{
    if (id == config_path_control::kOk) {
        TakeChosenDirectory(location_, entry_ ? entry_->text().toStdString() : std::string());
        done(1);
    } else if (id == config_path_control::kCancel) {
        done(DID_CANCEL);
    }
}

void ConfigPathDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // a command the dialog does not handle
        return;
    }
    QDialog::keyPressEvent(event);
}

ConfigPathDialog* OpenConfigPathDialog(ConfigLocation& location, HelpInstance* helpInstance)
{
    auto* dialog = new ConfigPathDialog(location, helpInstance);
    // Modal from its first showing: exec() cannot make a dialog that is already shown modal, and
    // a signal finds the dialog to close as the active modal window.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (dialog->Entry())
        dialog->Entry()->setFocus(Qt::ActiveWindowFocusReason);
    return dialog;
}

DialogResult RunConfigPathDialog(ConfigLocation& location, HelpInstance* helpInstance)
{
    // Closing the window ends the dialog through the dialog services, which also schedule its
    // deletion; deleting it here drops that.
    const std::unique_ptr<ConfigPathDialog> dialog(OpenConfigPathDialog(location, helpInstance));
    return DialogResultOf(dialog->exec());
}

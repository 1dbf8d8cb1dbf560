#include "dialogs/qt/secondary_dialog.h"

#include "dialogs/qt/dialog_services.h"
#include "platform/help/qt/help_instance.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/qt/resource_builder.h"

#include <QAbstractButton>

SecondaryDialog::SecondaryDialog(ResourceId templateId, QWidget* owner) : QDialog(DialogOwnerFor(owner))
{
    SetWindowId(this, templateId);
    BuildDialogFromTemplate(templateId, this);
    // Modal to its owner only: the help window stays usable while the dialog is open.
    setWindowModality(Qt::WindowModal);
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->property(kHelpButtonProperty).toBool())
            continue;
        const std::uint16_t id = WindowId(button);
        connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id); });
    }
}

SecondaryDialog::~SecondaryDialog()
{
    AssociateHelpInstance(nullptr, this);
    DialogServiceProc::Destroy(this, this);
}

void SecondaryDialog::BeginSetUp(HelpInstance* helpInstance, ResourceId titleString)
{
    DialogServiceProc::InitDialog(this, this, nullptr);
    AssociateHelpInstance(helpInstance, this);
    InstallHelpKeys(this);
    SetTitleFromStringId(this, titleString);
}

QWidget* SecondaryDialog::Control(std::uint16_t id) const { return WindowFromId(this, id); }

DialogResult RunSecondaryDialog(SecondaryDialog* dialog)
{
    QPointer<SecondaryDialog> alive(dialog);
    dialog->show();
    const int result = dialog->exec();
    delete alive.data();
    return DialogResultOf(result);
}

#pragma once
// What the pipe name and product information dialogs share: a standalone dialog built from its
// template, modal to the window that opens it, set up through the dialog services, tied to the
// help instance while it exists, and with its push buttons delivered as commands.
#include "dialogs/dialog_result.h"
#include "resources/resources.h"

#include <QDialog>
#include <QPointer>

class HelpInstance;

class SecondaryDialog : public QDialog {
    Q_OBJECT
public:
    // owner: the window the dialog is opened from; a hosted dialog gives its frame instead.
    SecondaryDialog(ResourceId templateId, QWidget* owner);
    ~SecondaryDialog() override;

    // A command of a push button (its control id); the help button sends none.
    virtual void Command(std::uint16_t id) = 0;

    // Escape asks for DID_CANCEL, a command these dialogs ignore.
    void reject() override {}

protected:
    // The dialog's own set-up, in its order: first the services, then the help association and
    // the title; the dialog then restores its placement and fills its controls.
    void BeginSetUp(HelpInstance* helpInstance, ResourceId titleString);
    QWidget* Control(std::uint16_t id) const;
};

// Shows dialog and runs its modal loop; deletes it afterwards unless closing already did. OK, or
// cancelled for any other end.
DialogResult RunSecondaryDialog(SecondaryDialog* dialog);

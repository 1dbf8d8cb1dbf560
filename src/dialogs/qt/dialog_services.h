#pragma once
// The frame work that every dialog of the program hands to one place: menu, accelerators and
// icon by the dialog's id, size and first position, the client role in a frame, size changes of
// a hosted dialog, dismissal on close, and the window data record.
//
// A standalone dialog is its own frame (frame == dialog); a hosted dialog is the client of a
// separate frame (a QMainWindow or any widget). Dialogs call the entry points at the moments that
// the window system would deliver the messages:
//   InitDialog  first thing in the dialog's set-up, before its own initialisation (the dialog's
//               id already set with SetWindowId and its widgets built from the template);
//   Destroy     from the dialog's destructor, after its help association is removed.
// The services then watch the dialog themselves: a hosted dialog's size changes reach
// handlers.size, and (unless handlers.passesClose is false) a close request ends the dialog.
// See docs/dialogs.md.
#include "dialogs/window_data_record.h"
#include "resources/resources.h"

#include <QSize>

#include <functional>
#include <memory>

class QWidget;

inline constexpr int DID_CANCEL = 2;

// Functions handed in with InitDialog, not signals: the services use them from InitDialog on (a
// standalone dialog's menu and accelerators are made there), before anything could be connected.
struct DialogServiceHandlers {
    // The size message of a hosted dialog: old and new size of the dialog, once per change.
    std::function<void(QSize oldSize, QSize newSize)> size;
    // Commands of a standalone dialog's menu and accelerator table.
    std::function<void(ResourceId command)> command;
    // The dialog hands its close request to the services (the secondary dialogs do; the monitor
    // window handles its own).
    bool passesClose = true;
};

// Each call stands for one message that the original window system sends a dialog procedure, and
// its comment starts with that message's name: WM_INITDLG (the dialog has just been created),
// WM_WINDOWPOSCHANGED (it was moved or sized), WM_CLOSE (the user asked to close it) and
// WM_DESTROY (it is going away).
class DialogServiceProc {
public:
    DialogServiceProc() = delete;

    // WM_INITDLG: keeps record as the dialog's window data (it may be null for a standalone
    // dialog) and sets the dialog up, as its kind requires.
    static void InitDialog(QWidget* frame, QWidget* dialog, std::unique_ptr<WindowDataRecord> record,
                           DialogServiceHandlers handlers = {});

    // WM_WINDOWPOSCHANGED: the dialog's geometry changed from oldSize to newSize. For a hosted
    // dialog with a layout, a change of width or height becomes one size message; anything else
    // (a move, a standalone dialog, no record or no layout) does nothing. Called by the services'
    // own watch; public for windows that move their dialog themselves.
    static void WindowPosChanged(QWidget* frame, QWidget* dialog, QSize newSize, QSize oldSize);

    // WM_CLOSE: dismisses the frame with DID_CANCEL (QDialog::done, so exec() returns 2) and
    // destroys it (deleteLater: a creator that deletes the dialog after exec() returns, or keeps
    // it on the stack, stays safe, because a destroyed object's pending deletion is dropped).
    static void Close(QWidget* frame, QWidget* dialog);

    // WM_DESTROY: frees the window data record and its layout, if the dialog has one, and clears
    // the window data. A dialog without a record is left as it is.
    static void Destroy(QWidget* frame, QWidget* dialog);
};

// The window data record of a dialog, or null. (The original window system keeps such a pointer
// in a word reserved for the application in every window, QWL_USER; here it is a child object.)
WindowDataRecord* QueryWindowData(const QWidget* dialog);

// The owner for a dialog opened from window: the frame when window is a hosted dialog (window id
// FID_CLIENT), else window itself.
QWidget* DialogOwnerFor(QWidget* window);

#include "dialogs/qt/dialog_services.h"

#include "dialogs/dialog_position.h"
#include "platform/window/qt/frame_client.h"
#include "platform/window/pm_window_pos.h"
#include "platform/window/qt/qt_window_ids.h"
#include "platform/window/qt/screen_metrics.h"
#include "platform/window/qt/system_pointers.h"
#include "platform/window/qt/task_size_pos.h"
#include "platform/window/qt/window_pos.h"
#include "resources/qt/resource_builder.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include <utility>

namespace {

constexpr const char* kStateName = "tarvikDialogServices";

// What the services keep on a dialog: its window data record (what the original window system
// keeps in the window's application word) and the handlers it gave. A child of the dialog, so that it goes with the dialog in any case.
class DialogServiceState : public QObject {
public:
    DialogServiceState(QWidget* frame, QWidget* dialog, std::unique_ptr<WindowDataRecord> record,
                       DialogServiceHandlers handlers)
        : QObject(dialog), frame_(frame), dialog_(dialog), lastSize_(dialog->size()), record_(std::move(record)),
          handlers_(std::move(handlers))
    {
        setObjectName(kStateName);
        // Qt drops a filter from the watched windows' lists when the filter goes.
        dialog->installEventFilter(this);
        if (frame != dialog)
            frame->installEventFilter(this);
    }

    WindowDataRecord* record() const { return record_.get(); }
    void releaseRecord() { record_.reset(); }
    const DialogServiceHandlers& handlers() const { return handlers_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Resize) {
            // Qt gives a widget resized while hidden no old size when it is shown, so the size
            // the dialog had before is the last one seen here, starting with its design size.
            const QSize newSize = static_cast<QResizeEvent*>(event)->size();
            const QSize oldSize = std::exchange(lastSize_, newSize);
            DialogServiceProc::WindowPosChanged(frame_, dialog_, newSize, oldSize);
        } else if (watched == frame_ && event->type() == QEvent::Close && handlers_.passesClose) {
            event->accept();
            DialogServiceProc::Close(frame_, dialog_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> frame_;
    QWidget* dialog_;
    QSize lastSize_;
    std::unique_ptr<WindowDataRecord> record_;
    DialogServiceHandlers handlers_;
};

DialogServiceState* StateOf(const QWidget* dialog)
{
    if (!dialog)
        return nullptr;
    return dynamic_cast<DialogServiceState*>(dialog->findChild<QObject*>(kStateName, Qt::FindDirectChildrenOnly));
}

// Puts a menu bar made for a standalone dialog above its controls: the dialog grows by the bar's
// height and the controls keep their distance from its bottom edge, as they do in the template.
int AttachMenuBar(QWidget& dialog, QWidget& menuBar)
{
    SetWindowId(&menuBar, FID_MENU);
    const int height = menuBar.sizeHint().height();
    if (QLayout* layout = dialog.layout()) {
        if (auto* bar = qobject_cast<QMenuBar*>(&menuBar))
            layout->setMenuBar(bar);
        return height;
    }
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != &menuBar)
            child->move(child->pos() + QPoint(0, height));
    }
    menuBar.setGeometry(0, 0, dialog.width(), height);
    return height;
}

// Moves and sizes window to the shell's proposed position, kept on the screen at top and right.
void PlaceAtProposedPosition(QWidget& window, const QSize& size)
{
    const PmRect proposed = QueryTaskSizePos(size);
    const PmRect placed = PlaceProposedWindow(proposed.x, proposed.y, size.width(), size.height(),
                                              QueryScreenAreaFor(proposed));
    WinSetWindowPos(&window, placed.x, placed.y, placed.cx, placed.cy, SWP_MOVE | SWP_SIZE);
}

void InitStandalone(QWidget& dialog, const DialogServiceHandlers& handlers)
{
    const ResourceId id = WindowId(&dialog);
    auto command = handlers.command ? handlers.command : [](ResourceId) {};

    // Menu and accelerator table of the dialog's id; most dialogs have neither.
    if (FindMenuTemplate(id)) {
        if (QMenuBar* menuBar = LoadMenuBar(id, &dialog, command))
            AttachMenuBar(dialog, *menuBar);
    }
    if (FindAcceleratorTable(id))
        AttachAcceleratorTable(id, &dialog, command);

    QSize size = dialog.size();
    if (QWidget* menuBar = WindowFromId(&dialog, FID_MENU))
        size.rheight() += menuBar->height();
    PlaceAtProposedPosition(dialog, size);

    QIcon icon = LoadIcon(id);
    if (icon.isNull())
        icon = QuerySystemApplicationIcon();
    dialog.setWindowIcon(icon);
}

void InitHosted(QWidget& frame, QWidget& dialog, WindowDataRecord* record)
{
    const QSize design = dialog.size();
    SetFrameClient(&frame, &dialog);
    // The decoration lies outside a Qt window's geometry, so there is no border to allow for.
    PlaceAtProposedPosition(frame, CalcFrameSize(&frame, &dialog, design));
    if (QLayout* layout = frame.layout()) {
        layout->invalidate();
        layout->activate();
    }
    if (!record)
        return;  // a hosted dialog should always come with one; without it there is no layout
    record->layout.reset();
    const QRect inFrame = dialog.geometry();
    record->layout = std::make_unique<DialogLayout>(
        DialogLayout{PmRect{inFrame.x(), frame.height() - inFrame.y() - inFrame.height(), inFrame.width(),
                            inFrame.height()}});
}

}  // namespace

void DialogServiceProc::InitDialog(QWidget* frame, QWidget* dialog, std::unique_ptr<WindowDataRecord> record,
                                   DialogServiceHandlers handlers)
{
    if (!frame || !dialog)
        return;
    delete StateOf(dialog);
    auto* state = new DialogServiceState(frame, dialog, std::move(record), std::move(handlers));
    if (frame == dialog)
        InitStandalone(*dialog, state->handlers());
    else
        InitHosted(*frame, *dialog, state->record());
}

void DialogServiceProc::WindowPosChanged(QWidget* frame, QWidget* dialog, QSize newSize, QSize oldSize)
{
    if (!frame || !dialog || frame == dialog)
        return;
    const DialogServiceState* state = StateOf(dialog);
    if (!state || !state->record() || !state->record()->layout)
        return;
    if (newSize == oldSize)
        return;  // a move
    if (state->handlers().size)
        state->handlers().size(oldSize, newSize);
}

void DialogServiceProc::Close(QWidget* frame, QWidget* /*dialog*/)
{
    if (!frame)
        return;
    if (auto* asDialog = qobject_cast<QDialog*>(frame))
        asDialog->done(DID_CANCEL);
    else
        frame->hide();
    frame->deleteLater();
}

void DialogServiceProc::Destroy(QWidget* /*frame*/, QWidget* dialog)
{
    if (DialogServiceState* state = StateOf(dialog))
        state->releaseRecord();
}

WindowDataRecord* QueryWindowData(const QWidget* dialog)
{
    const DialogServiceState* state = StateOf(dialog);
    return state ? state->record() : nullptr;
}

QWidget* DialogOwnerFor(QWidget* window)
{
    if (window && WindowId(window) == FID_CLIENT && window->parentWidget())
        return window->parentWidget();
    return window;
}

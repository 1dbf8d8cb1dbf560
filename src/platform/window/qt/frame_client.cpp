#include "platform/window/qt/frame_client.h"

#include "platform/window/qt/qt_window_ids.h"

#include <QLayout>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWidget>

void SetFrameClient(QWidget* frame, QWidget* client)
{
    if (!frame || !client)
        return;
    SetWindowId(client, FID_CLIENT);
    if (auto* mainWindow = qobject_cast<QMainWindow*>(frame)) {
        mainWindow->setCentralWidget(client);
        return;
    }
    QLayout* layout = frame->layout();
    if (!layout) {
        layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(client);
}

QSize CalcFrameSize(QWidget* frame, QWidget* client, const QSize& clientSize)
{
    if (!frame || !client)
        return clientSize;
    QLayout* layout = frame->layout();
    if (!layout)
        return clientSize;
    // Lay the frame out at the client's size once and see what the frame controls took from it;
    // a menu bar's height does not depend on the frame's height, and its width stays the same.
    frame->resize(clientSize);
    layout->invalidate();
    layout->activate();
    const QSize taken = clientSize - client->size();
    return clientSize + taken.expandedTo(QSize(0, 0));
}

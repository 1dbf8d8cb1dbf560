#include "app/qt/switch_listener.h"

#include "platform/os/run_marker.h"

#include <QSocketNotifier>
#include <QWidget>

#include <unistd.h>

SwitchListener::SwitchListener(const RunMarker& marker, QObject* parent) : QObject(parent), marker_(marker)
{
    auto* notifier = new QSocketNotifier(marker_.ListenSocket(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SwitchListener::AcceptPeers);
}

void SwitchListener::AcceptPeers()
{
    for (int peer = marker_.AcceptOwnPeer(); peer >= 0; peer = marker_.AcceptOwnPeer())
        Watch(peer);
}

void SwitchListener::Watch(int peerFd)
{
    auto* notifier = new QSocketNotifier(peerFd, QSocketNotifier::Read, this);
    const auto finish = [notifier, peerFd] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(peerFd);
    };
    const auto read = [this, finish, peerFd] {
        switch (ReadSwitchRequest(peerFd)) {
        case SwitchRequest::pending:
            return;
        case SwitchRequest::received:
            finish();
            Q_EMIT SwitchRequested();
            return;
        case SwitchRequest::ended:
            finish();
            return;
        }
    };
    connect(notifier, &QSocketNotifier::activated, this, read);
    read();  // the message often arrives with the connection
}

void SwitchToWindow(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

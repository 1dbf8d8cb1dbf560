#include "platform/os/qt/unix_signal_bridge.h"

#include "platform/os/signal_pipe.h"

#include <QSocketNotifier>

#include <unistd.h>

UnixSignalBridge::UnixSignalBridge(QObject* parent) : QObject(parent)
{
    readFd_ = InstallSignalPipe();
    if (readFd_ < 0)
        return;
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalBridge::drain);
}

UnixSignalBridge::~UnixSignalBridge()
{
    if (notifier_)
        RemoveSignalPipe();
}

void UnixSignalBridge::drain()
{
    unsigned char byte = 0;
    while (::read(readFd_, &byte, 1) == 1)
        Q_EMIT SignalReceived(byte);
}

#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so that the program closes
// its window the ordinary way (and saves its settings) instead of dying where the signal struck.
// Signals that came before the bridge (platform/signal_pipe.h installed early) are delivered
// when the event loop first runs.
#include <QObject>

class QSocketNotifier;

class UnixSignalBridge : public QObject {
    Q_OBJECT
public:
    // One bridge per process. A signal that nothing is connected to is dropped.
    explicit UnixSignalBridge(QObject* parent = nullptr);
    ~UnixSignalBridge() override;

    // False when the self-pipe or the handlers could not be set up; the program runs on without.
    bool isActive() const { return notifier_ != nullptr; }

Q_SIGNALS:
    // In the event loop, once per signal received.
    void SignalReceived(int signalNumber);

private:
    void drain();

    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the GUI thread, so that the program closes its
// window the ordinary way (and saves its settings) instead of dying where the signal struck.
// Signals that came before the bridge (platform/signal_pipe.h installed early) are delivered
// when the event loop first runs.
#include <QObject>

#include <functional>

class QSocketNotifier;

class UnixSignalBridge : public QObject {
    Q_OBJECT
public:
    // One bridge per process. Until a handler is set, signals are dropped.
    explicit UnixSignalBridge(QObject* parent = nullptr);
    // What a signal does from now on: onSignal runs in the event loop, once per signal received;
    // an empty handler drops the signals.
    void SetHandler(std::function<void(int signalNumber)> onSignal);
    ~UnixSignalBridge() override;

    // False when the self-pipe or the handlers could not be set up; the program runs on without.
    bool isActive() const { return notifier_ != nullptr; }

private:
    void drain();

    std::function<void(int)> onSignal_;
    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

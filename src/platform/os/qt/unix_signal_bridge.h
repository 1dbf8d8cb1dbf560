#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the GUI thread, so that the program closes its
// window the ordinary way (and saves its settings) instead of dying where the signal struck.
#include <QObject>

#include <functional>

class QSocketNotifier;

class UnixSignalBridge : public QObject {
    Q_OBJECT
public:
    // onSignal runs in the event loop, once per signal received. One bridge per process.
    explicit UnixSignalBridge(std::function<void(int signalNumber)> onSignal, QObject* parent = nullptr);
    ~UnixSignalBridge() override;

    // False when the self-pipe or the handlers could not be set up; the program runs on without.
    bool isActive() const { return notifier_ != nullptr; }

private:
    void drain();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

#pragma once
// The running monitor's side of the run marker: a later start of the same user asks, with one
// message, for the monitor window to come to the front; the event loop hears it without waiting.
#include <QObject>

class RunMarker;
class QWidget;

class SwitchListener : public QObject {
    Q_OBJECT
public:
    // marker must be created (RunMarkerStatus::created) and outlive the listener.
    explicit SwitchListener(const RunMarker& marker, QObject* parent = nullptr);

Q_SIGNALS:
    // A later start asks for the monitor to come to the front.
    void SwitchRequested();

private:
    void AcceptPeers();
    void Watch(int peerFd);

    const RunMarker& marker_;
};

// Brings window to the front and activates it, restoring it first when it is minimised.
void SwitchToWindow(QWidget* window);

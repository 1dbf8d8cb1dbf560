#pragma once
// The run marker: a stream socket TARVIKRM.RUN in the queue root whose listener is the running
// monitor. A start that reaches a listener of its own user asks it, with one message, to come to
// the front and ends; otherwise it becomes the listener, taking over a socket that a crashed run
// left behind. The marker goes when the monitor releases it or its process ends.
//
// Only the user's own are trusted: the queue root must be owned by the user (or root) and be
// writable by nobody else, and a listener or a peer counts only with the user's credentials.
// When that cannot be had, the program runs without the guarantee of a single instance.
#include <sys/types.h>

#include <string>

// $XDG_RUNTIME_DIR/queues, else /tmp/queues-<uid>.
std::string RunMarkerRoot();

enum class RunMarkerStatus {
    created,      // this process is the running monitor now
    anotherRuns,  // a monitor of this user listens; SwitchToRunning() asks it to the front
    unguarded,    // no marker can be had safely; the reason says why
};

// What a peer of the listener sent.
enum class SwitchRequest { pending, received, ended };

class RunMarker {
public:
    RunMarker() = default;
    ~RunMarker() { Release(); }
    RunMarker(const RunMarker&) = delete;
    RunMarker& operator=(const RunMarker&) = delete;

    // Opens the marker of a running monitor, or creates this process's own. root: empty for
    // RunMarkerRoot(). A failure leaves the reason in Reason(), in the
    // program's language, for the user to read.
    [[nodiscard]] RunMarkerStatus OpenOrCreate(const std::string& root = {});
    const std::string& Reason() const { return reason_; }
    pid_t RunningPid() const { return runningPid_; }  // anotherRuns: the listener's process

    // anotherRuns: the one message that brings the running monitor to the front. Closes the
    // connection; true when the message went out.
    [[nodiscard]] bool SwitchToRunning();

    // created: the listening socket (non-blocking) for the event loop to watch; -1 otherwise.
    int ListenSocket() const { return listenFd_; }
    // Takes one waiting connection of the user's own (non-blocking; the caller owns it and
    // watches it with ReadSwitchRequest); -1 when none is waiting. Others' are closed unheard.
    int AcceptOwnPeer() const;

    // Closes the listener and removes the socket file, when it is still the one this process
    // made. From then on a new start becomes the running monitor.
    void Release();

private:
    RunMarkerStatus Unguarded(std::string reason);
    RunMarkerStatus Create(const std::string& socketPath);

    std::string reason_;
    std::string socketPath_;
    int listenFd_ = -1;
    int clientFd_ = -1;
    pid_t runningPid_ = 0;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
};

// Reads what a peer from AcceptOwnPeer sent: received for the switch request, ended when the
// peer hung up or sent something else, pending while nothing has arrived.
SwitchRequest ReadSwitchRequest(int peerFd);

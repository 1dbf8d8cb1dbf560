#include "platform/os/qt/unix_signal_bridge.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace {

// The write end is all a handler may touch: write() is async-signal-safe.
int g_signalPipe[2] = {-1, -1};
constexpr std::array kForwardedSignals = {SIGTERM, SIGINT, SIGHUP};

void ForwardSignal(int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

UnixSignalBridge::UnixSignalBridge(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = ForwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kForwardedSignals)
        ::sigaction(signalNumber, &action, nullptr);
    notifier_ = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalBridge::drain);
}

UnixSignalBridge::~UnixSignalBridge()
{
    if (!notifier_)
        return;
    for (int signalNumber : kForwardedSignals)
        std::signal(signalNumber, SIG_DFL);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void UnixSignalBridge::drain()
{
    unsigned char byte = 0;
    while (::read(g_signalPipe[0], &byte, 1) == 1)
        onSignal_(byte);
}

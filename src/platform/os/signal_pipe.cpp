#include "platform/os/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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

int InstallSignalPipe()
{
    if (g_signalPipe[0] >= 0)
        return g_signalPipe[0];
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = ForwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kForwardedSignals)
        ::sigaction(signalNumber, &action, nullptr);
    return g_signalPipe[0];
}

void RemoveSignalPipe()
{
    if (g_signalPipe[0] < 0)
        return;
    for (int signalNumber : kForwardedSignals)
        std::signal(signalNumber, SIG_DFL);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

#include "sim_server_loop.h"

#include "sim_protocol.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>

namespace {

volatile sig_atomic_t stopRequested = 0;
sigset_t waitMask;

void OnStopSignal(int)
{
    stopRequested = 1;
}

constexpr std::size_t kMaxClients = 256;

struct Client {
    int fd = -1;
    UserCursor cursor;
    bool replyPending = false;
    SimMillis replyDue = 0;
    std::string reply;
    bool closeInsteadOfReply = false;
};

SimMillis MonotonicMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void PrepareStopSignals()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&stopSignals, signal);
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    ::signal(SIGPIPE, SIG_IGN);
    ::sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    // waitMask now holds the mask from before: the stop signals get through only while waiting.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigdelset(&waitMask, signal);
}

std::string EscapeForLog(std::string_view request)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string line;
    for (const char c : request) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\')
            line += "\\\\";
        else if (u >= 0x20 && u < 0x7f)
            line += c;
        else {
            line += "\\x";
            line += kHex[u >> 4];
            line += kHex[u & 15];
        }
    }
    return line;
}

int RunSimServer(SimServerContext& context)
{
    const SimMillis start = MonotonicMillis();
    auto now = [start] { return MonotonicMillis() - start; };
    std::list<Client> clients;

    auto drop = [](Client& client) {
        ::close(client.fd);
        client.fd = -1;
    };

    while (!stopRequested) {
        std::vector<pollfd> waits;
        waits.push_back({context.server.ListenDescriptor(), POLLIN, 0});
        SimMillis nextDue = kNever;
        for (const auto& client : clients) {
            // One request at a time per client: while its reply waits, its next request waits too.
            waits.push_back({client.fd, static_cast<short>(client.replyPending ? POLLRDHUP : POLLIN | POLLRDHUP), 0});
            if (client.replyPending)
                nextDue = std::min(nextDue, client.replyDue);
        }
        timespec timeout{};
        timespec* timeoutPointer = nullptr;
        if (nextDue != kNever) {
            const SimMillis wait = std::max<SimMillis>(0, nextDue - now());
            timeout.tv_sec = wait / 1000;
            timeout.tv_nsec = (wait % 1000) * 1000000;
            timeoutPointer = &timeout;
        }
        const int ready = ::ppoll(waits.data(), waits.size(), timeoutPointer, &waitMask);
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "tarviksim: waiting failed: %s\n", std::strerror(errno));
            return 1;
        }
        if (stopRequested)
            break;

        std::size_t index = 1;
        for (auto& client : clients) {
            const short events = ready > 0 ? waits[index].revents : 0;
            ++index;
            if (client.replyPending) {
                if (events & (POLLHUP | POLLERR | POLLRDHUP)) {
                    drop(client);  // gave up waiting for the reply
                    continue;
                }
                if (client.replyDue > now())
                    continue;
                client.replyPending = false;
                if (client.closeInsteadOfReply || SendPipeMessage(client.fd, client.reply) != os2::NO_ERROR)
                    drop(client);
                continue;
            }
            if (!(events & (POLLIN | POLLHUP | POLLERR | POLLRDHUP)))
                continue;
            std::string request;
            std::string reply;
            switch (ReceivePipeMessage(client.fd, request)) {
            case PipeReceive::WouldBlock:
                continue;
            case PipeReceive::HungUp:
            case PipeReceive::Failed:
                drop(client);
                continue;
            case PipeReceive::TooLong:
                request = "(request longer than " + std::to_string(kPipeRequestLimit) + " bytes)";
                reply = "TIMEOUT TOOLONG";
                break;
            case PipeReceive::Message:
                context.simulation.AdvanceTo(now());
                reply = HandleRequest(context.simulation, request, client.cursor);
                break;
            }
            if (context.log) {
                std::fprintf(context.log, "%s\n", EscapeForLog(request).c_str());
                std::fflush(context.log);
            }
            FaultOutcome outcome = ApplyFaults(context.faults, request, std::move(reply), context.random);
            if (outcome.serverEnd == FaultOutcome::End::Crash) {
                // As a server that dies: no clean-up at all, the socket file stays behind.
                if (context.log)
                    std::fflush(context.log);
                std::fprintf(stderr, "tarviksim: crashing on purpose\n");
                ::_exit(0);
            }
            if (outcome.serverEnd == FaultOutcome::End::Vanish) {
                for (auto& other : clients)
                    if (other.fd >= 0)
                        ::close(other.fd);
                return 0;
            }
            client.reply = std::move(outcome.reply);
            client.closeInsteadOfReply = outcome.closeConnection;
            client.replyDue = now() + outcome.delayMillis;
            client.replyPending = true;
            if (outcome.delayMillis == 0) {
                client.replyPending = false;
                if (client.closeInsteadOfReply || SendPipeMessage(client.fd, client.reply) != os2::NO_ERROR)
                    drop(client);
            }
        }
        clients.remove_if([](const Client& client) { return client.fd < 0; });

        if (ready > 0 && (waits[0].revents & POLLIN)) {
            for (int fd; (fd = context.server.Accept()) >= 0;) {
                if (clients.size() >= kMaxClients) {
                    ::close(fd);
                    continue;
                }
                clients.push_back(Client{fd, {}, false, 0, {}, false});
            }
        }
    }
    for (auto& client : clients)
        ::close(client.fd);
    return 0;
}

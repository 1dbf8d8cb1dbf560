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
volatile sig_atomic_t faultSwitch = 0;  // 0: no change asked; 1: on; 2: off
sigset_t waitMask;

void OnStopSignal(int)
{
    stopRequested = 1;
}

void OnFaultSignal(int signal)
{
    faultSwitch = signal == SIGUSR1 ? 1 : 2;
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
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2}) {
        sigaddset(&stopSignals, signal);
        struct sigaction action {};
        action.sa_handler = signal == SIGUSR1 || signal == SIGUSR2 ? OnFaultSignal : OnStopSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    ::signal(SIGPIPE, SIG_IGN);
    ::sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    // waitMask now holds the mask from before: these signals get through only while waiting.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2})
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

namespace {

// The loop's state: the clients and the clock, with one method for each thing that can happen.
class ServerLoop {
public:
    explicit ServerLoop(SimServerContext& context) : context_(context), start_(MonotonicMillis()) {}
    ~ServerLoop()
    {
        for (auto& client : clients_)
            if (client.fd >= 0)
                ::close(client.fd);
    }
    ServerLoop(const ServerLoop&) = delete;
    ServerLoop& operator=(const ServerLoop&) = delete;

    int Run()
    {
        while (!stopRequested) {
            const int ready = Wait();
            if (ready < 0 && errno != EINTR) {
                std::fprintf(stderr, "tarviksim: waiting failed: %s\n", std::strerror(errno));
                return 1;
            }
            if (stopRequested)
                break;
            TakeFaultSwitch();
            std::size_t index = 1;
            for (auto& client : clients_) {
                const short events = ready > 0 ? waits_[index].revents : 0;
                ++index;
                if (client.replyPending) {
                    DeliverWhenDue(client, events);
                } else if ((events & (POLLIN | POLLHUP | POLLERR | POLLRDHUP)) && !Serve(client)) {
                    return 0;  // the server was told to vanish
                }
            }
            clients_.remove_if([](const Client& client) { return client.fd < 0; });
            if (ready > 0 && (waits_[0].revents & POLLIN))
                AcceptNewClients();
        }
        return 0;
    }

private:
    SimMillis Now() const { return MonotonicMillis() - start_; }

    // Faults switched off end as a server that wakes up: the replies it held back go out now.
    void TakeFaultSwitch()
    {
        if (faultSwitch == 0)
            return;
        context_.faultsOn = faultSwitch == 1;
        faultSwitch = 0;
        if (context_.faultsOn)
            return;
        for (auto& client : clients_)
            if (client.replyPending)
                client.replyDue = Now();
    }

    // Until a client or the listener has something, a delayed reply is due, or a stop signal.
    int Wait()
    {
        waits_.clear();
        waits_.push_back({context_.server.ListenDescriptor(), POLLIN, 0});
        SimMillis nextDue = kNever;
        for (const auto& client : clients_) {
            // One request at a time per client: while its reply waits, its next request waits too.
            const short events = client.replyPending ? POLLRDHUP : POLLIN | POLLRDHUP;
            waits_.push_back({client.fd, events, 0});
            if (client.replyPending)
                nextDue = std::min(nextDue, client.replyDue);
        }
        timespec timeout{};
        if (nextDue != kNever) {
            const SimMillis wait = std::max<SimMillis>(0, nextDue - Now());
            timeout.tv_sec = wait / 1000;
            timeout.tv_nsec = (wait % 1000) * 1000000;
        }
        return ::ppoll(waits_.data(), waits_.size(), nextDue != kNever ? &timeout : nullptr, &waitMask);
    }

    static void Drop(Client& client)
    {
        ::close(client.fd);
        client.fd = -1;
    }

    static void Deliver(Client& client)
    {
        client.replyPending = false;
        if (client.closeInsteadOfReply || SendPipeMessage(client.fd, client.reply) != os2::NO_ERROR)
            Drop(client);
    }

    void DeliverWhenDue(Client& client, short events)
    {
        if (events & (POLLHUP | POLLERR | POLLRDHUP))
            Drop(client);  // it gave up waiting
        else if (client.replyDue <= Now())
            Deliver(client);
    }

    // Reads and answers one request. False when a fault makes the server vanish.
    bool Serve(Client& client)
    {
        std::string request;
        std::string reply;
        switch (ReceivePipeMessage(client.fd, request)) {
        case PipeReceive::WouldBlock:
            return true;
        case PipeReceive::HungUp:
        case PipeReceive::Failed:
            Drop(client);
            return true;
        case PipeReceive::TooLong:
            request = "(request longer than " + std::to_string(kPipeRequestLimit) + " bytes)";
            reply = "TIMEOUT TOOLONG";
            break;
        case PipeReceive::Message:
            context_.simulation.AdvanceTo(Now());
            reply = HandleRequest(context_.simulation, request, client.cursor);
            break;
        }
        if (context_.log) {
            std::fprintf(context_.log, "%s\n", EscapeForLog(request).c_str());
            std::fflush(context_.log);
        }
        std::vector<SimFault> none;
        FaultOutcome outcome =
            ApplyFaults(context_.faultsOn ? context_.faults : none, request, std::move(reply), context_.random);
        if (outcome.serverEnd == FaultOutcome::End::Crash) {
            // As a server that dies: no clean-up at all, the socket file stays behind.
            std::fprintf(stderr, "tarviksim: crashing on purpose\n");
            ::_exit(0);
        }
        if (outcome.serverEnd == FaultOutcome::End::Vanish)
            return false;
        client.reply = std::move(outcome.reply);
        client.closeInsteadOfReply = outcome.closeConnection;
        client.replyDue = Now() + outcome.delayMillis;
        client.replyPending = true;
        if (outcome.delayMillis == 0)
            Deliver(client);
        return true;
    }

    void AcceptNewClients()
    {
        for (int fd; (fd = context_.server.Accept()) >= 0;) {
            if (clients_.size() >= kMaxClients)
                ::close(fd);
            else
                clients_.push_back(Client{fd, {}, false, 0, {}, false});
        }
    }

    SimServerContext& context_;
    const SimMillis start_;
    std::list<Client> clients_;
    std::vector<pollfd> waits_;
};

}  // namespace

int RunSimServer(SimServerContext& context)
{
    ServerLoop loop(context);
    return loop.Run();
}

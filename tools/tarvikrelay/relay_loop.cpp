#include "relay_loop.h"

#include "platform/os/named_pipe.h"
#include "platform/os/named_pipe_server.h"
#include "platform/os/pipe_names.h"
#include "platform/os/pipe_trust.h"
#include "relay_frames.h"
#include "relay_sockets.h"
#include "serve_failure.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <vector>

namespace {

volatile sig_atomic_t stopRequested = 0;
sigset_t waitMask;

void OnStopSignal(int)
{
    stopRequested = 1;
}

// Connections carried at once; more are turned away at the door.
constexpr std::size_t kMaxLinks = 64;
// What may wait for one end before the relay stops reading from the other.
constexpr std::size_t kBacklogLimit = 4 * kRelayLargestMessage;

enum class Io { Done, Wait, Ended, Failed };

// The command pipe's end of a link: one message at a time, boundaries kept.
class PacketEnd {
public:
    virtual ~PacketEnd() = default;
    virtual int Descriptor() const = 0;
    virtual Io Receive(std::string& message) = 0;
    virtual Io Send(std::string_view message) = 0;
};

// Remote: the relay is the pipe's client, through the same open as the monitor's, so the pipe
// root and the server are checked as for any client.
class PipeClientEnd final : public PacketEnd {
public:
    explicit PipeClientEnd(HPIPE pipe) : pipe_(pipe) {}
    ~PipeClientEnd() override { (void)DosClose(pipe_); }  // nothing to do about a failed close
    int Descriptor() const override { return PipeDescriptor(pipe_); }
    Io Receive(std::string& message) override
    {
        std::size_t received = 0;
        switch (PipeReceiveNoWait(pipe_, buffer_.data(), buffer_.size(), &received)) {
        case os2::NO_ERROR:
            message.assign(buffer_.data(), received);
            return Io::Done;
        case os2::ERROR_NO_DATA:
            return Io::Wait;
        case os2::ERROR_BROKEN_PIPE:
            return Io::Ended;
        default:
            return Io::Failed;
        }
    }
    Io Send(std::string_view message) override
    {
        const os2::Result result = PipeSendNoWait(pipe_, message);
        return result == os2::NO_ERROR ? Io::Done : result == os2::ERROR_NO_DATA ? Io::Wait : Io::Failed;
    }

private:
    HPIPE pipe_;
    std::vector<char> buffer_ = std::vector<char>(kRelayLargestMessage);
};

// Local: the relay serves the pipe to a client such as the monitor.
class PipeServerEnd final : public PacketEnd {
public:
    explicit PipeServerEnd(int fd) : fd_(fd) {}
    ~PipeServerEnd() override { ::close(fd_); }
    int Descriptor() const override { return fd_; }
    Io Receive(std::string& message) override
    {
        switch (ReceivePipeMessage(fd_, message, kRelayLargestMessage)) {
        case PipeReceive::Message:
            return Io::Done;
        case PipeReceive::WouldBlock:
            return Io::Wait;
        case PipeReceive::HungUp:
            return Io::Ended;
        default:
            return Io::Failed;
        }
    }
    Io Send(std::string_view message) override
    {
        for (;;) {
            if (::send(fd_, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0)
                return Io::Done;
            if (errno != EINTR)
                return errno == EAGAIN || errno == EWOULDBLOCK ? Io::Wait : Io::Failed;
        }
    }

private:
    int fd_;
};

// One connection carried across: its pipe end and its stream end, and what waits for each.
struct Link {
    std::unique_ptr<PacketEnd> packet;
    int stream = -1;
    std::deque<std::string> toPacket;
    std::size_t toPacketBytes = 0;
    std::string toStream;
    FrameReader fromStream;
    bool packetEnded = false;
    bool streamEnded = false;
    bool broken = false;

    Link(std::unique_ptr<PacketEnd> end, int streamFd) : packet(std::move(end)), stream(streamFd) {}
    ~Link()
    {
        if (stream >= 0)
            ::close(stream);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Done when an end has closed and the other has had what was due to it, or on any failure.
    bool Finished() const
    {
        return broken || (packetEnded && toStream.empty()) || (streamEnded && toPacket.empty());
    }

    short PacketEvents() const
    {
        short events = 0;
        if (!packetEnded && !streamEnded && toStream.size() < kBacklogLimit)
            events |= POLLIN;
        if (!toPacket.empty())
            events |= POLLOUT;
        return events;
    }

    short StreamEvents() const
    {
        short events = 0;
        if (!streamEnded && !packetEnded && toPacketBytes < kBacklogLimit)
            events |= POLLIN;
        if (!toStream.empty())
            events |= POLLOUT;
        return events;
    }

    void ReadPacket()
    {
        std::string message;
        while (!broken && !packetEnded && toStream.size() < kBacklogLimit) {
            const Io io = packet->Receive(message);
            if (io == Io::Wait)
                return;
            if (io == Io::Done)
                toStream += FrameMessage(message);
            else if (io == Io::Ended)
                packetEnded = true;
            else
                broken = true;
        }
    }

    void ReadStream()
    {
        char chunk[16384];
        while (!broken && !streamEnded && toPacketBytes < kBacklogLimit) {
            const ssize_t got = ::recv(stream, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (got <= 0) {
                // A frame cut off by the end was never whole; nothing of it is passed on.
                streamEnded = true;
                broken = got < 0;
                return;
            }
            fromStream.Append(std::string_view(chunk, static_cast<std::size_t>(got)));
            std::string message;
            for (FrameReader::Next next; (next = fromStream.Take(message)) != FrameReader::Next::NeedMore;) {
                if (next == FrameReader::Next::TooLong) {
                    broken = true;
                    return;
                }
                toPacketBytes += message.size();
                toPacket.push_back(std::move(message));
            }
        }
    }

    void Flush()
    {
        while (!broken && !toPacket.empty() && !packetEnded) {
            const Io io = packet->Send(toPacket.front());
            if (io == Io::Wait)
                break;
            if (io != Io::Done) {
                broken = true;
                break;
            }
            toPacketBytes -= toPacket.front().size();
            toPacket.pop_front();
        }
        if (packetEnded) {
            toPacket.clear();  // nobody is left to take them
            toPacketBytes = 0;
        }
        while (!broken && !toStream.empty()) {
            const ssize_t sent = ::send(stream, toStream.data(), toStream.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0) {
                broken = errno != EAGAIN && errno != EWOULDBLOCK;
                break;
            }
            toStream.erase(0, static_cast<std::size_t>(sent));
        }
    }
};

// Says what went wrong, once until something else goes wrong or a connection succeeds again.
class Notes {
public:
    explicit Notes(std::FILE* out) : out_(out) {}
    void Problem(const std::string& text)
    {
        if (text == last_)
            return;
        last_ = text;
        std::fprintf(out_, "tarvikrelay: %s\n", text.c_str());
        std::fflush(out_);
    }
    void Success(const std::string& text)
    {
        if (last_.empty())
            return;
        last_.clear();
        std::fprintf(out_, "tarvikrelay: %s\n", text.c_str());
        std::fflush(out_);
    }

private:
    std::FILE* out_;
    std::string last_;
};

class RelayLoop {
public:
    RelayLoop(const RelayOptions& options, std::FILE* messages) : options_(options), notes_(messages) {}

    // False with the reason on messages when the relay's listening socket cannot be had.
    bool Start(std::FILE* messages)
    {
        std::string error;
        if (options_.mode == RelayOptions::Mode::Remote) {
            if (!stream_.Listen(options_.streamSocket, error)) {
                std::fprintf(messages, "tarvikrelay: cannot listen on %s: %s\n", options_.streamSocket.c_str(),
                             error.c_str());
                return false;
            }
            std::fprintf(messages, "tarvikrelay: relaying %s to the pipe %s\n", options_.streamSocket.c_str(),
                         options_.pipeName.c_str());
            return true;
        }
        if (const auto refused = PrepareSocketDirectory(options_.streamSocket)) {
            std::fprintf(messages, "tarvikrelay: cannot use %s: refused, %s\n", options_.streamSocket.c_str(),
                         refused->c_str());
            return false;
        }
        if (const os2::Result result = pipe_.Create(options_.pipeName); result != os2::NO_ERROR) {
            std::fprintf(messages, "tarvikrelay: %s\n", ServeFailure(options_.pipeName, result, errno).c_str());
            return false;
        }
        std::fprintf(messages, "tarvikrelay: serving %s at %s over %s\n", options_.pipeName.c_str(),
                     pipe_.SocketPath().c_str(), options_.streamSocket.c_str());
        return true;
    }

    int Run()
    {
        while (!stopRequested) {
            if (Wait() < 0 && errno != EINTR) {
                notes_.Problem(std::string("waiting failed: ") + std::strerror(errno));
                return 1;
            }
            if (stopRequested)
                break;
            std::size_t index = 1;
            for (auto& link : links_) {
                const short packetEvents = waits_[index++].revents;
                const short streamEvents = waits_[index++].revents;
                if (packetEvents & (POLLIN | POLLHUP | POLLERR))
                    link.ReadPacket();
                if (streamEvents & (POLLIN | POLLHUP | POLLERR))
                    link.ReadStream();
                link.Flush();
            }
            links_.remove_if([](const Link& link) { return link.Finished(); });
            if (waits_[0].revents & POLLIN)
                AcceptNewLinks();
        }
        return 0;
    }

private:
    int Wait()
    {
        waits_.clear();
        const int listener =
            options_.mode == RelayOptions::Mode::Remote ? stream_.Descriptor() : pipe_.ListenDescriptor();
        waits_.push_back({listener, POLLIN, 0});
        // An end that has closed is left out: it would report its hang-up for ever while the
        // other end takes what is still due to it.
        for (const auto& link : links_) {
            waits_.push_back({link.packetEnded ? -1 : link.packet->Descriptor(), link.PacketEvents(), 0});
            waits_.push_back({link.streamEnded ? -1 : link.stream, link.StreamEvents(), 0});
        }
        return ::ppoll(waits_.data(), waits_.size(), nullptr, &waitMask);
    }

    void AcceptNewLinks()
    {
        for (;;) {
            int streamFd = -1;
            std::unique_ptr<PacketEnd> packet;
            if (options_.mode == RelayOptions::Mode::Remote) {
                std::optional<uid_t> refused;
                streamFd = stream_.Accept(refused);
                if (refused)
                    notes_.Problem("turned away a connection of uid " + std::to_string(*refused) +
                                   " on " + options_.streamSocket);
                if (streamFd < 0)
                    return;
                packet = OpenPipe();
            } else {
                const int client = pipe_.Accept();
                if (client < 0)
                    return;
                packet = std::make_unique<PipeServerEnd>(client);
                std::string error;
                streamFd = ConnectToStream(options_.streamSocket, error);
                if (streamFd < 0) {
                    notes_.Problem(error);
                    continue;  // the client sees the pipe closed
                }
            }
            if (!packet || links_.size() >= kMaxLinks) {
                if (packet)
                    notes_.Problem("more than " + std::to_string(kMaxLinks) + " connections at once; turned one away");
                ::close(streamFd);
                continue;
            }
            notes_.Success("relaying again");
            links_.emplace_back(std::move(packet), streamFd);
        }
    }

    // The pipe for a new stream connection, or nothing (said on messages) when it cannot be opened.
    std::unique_ptr<PacketEnd> OpenPipe()
    {
        HPIPE pipe = 0;
        const os2::Result result = DosOpen(options_.pipeName, &pipe);
        if (result == os2::NO_ERROR)
            return std::make_unique<PipeClientEnd>(pipe);
        std::string why = "cannot open the pipe " + options_.pipeName;
        if (const auto path = PipeSocketPath(options_.pipeName); path && *path != options_.pipeName)
            why += " at " + *path;
        if (const auto refused = PipeTrustProblem(options_.pipeName))
            why += ": refused, " + *refused;
        else if (result == os2::ERROR_FILE_NOT_FOUND)
            why += ": nothing listens there";
        else if (result == os2::ERROR_PIPE_BUSY)
            why += ": the server is busy";
        else
            why += " (result " + std::to_string(result) + ")";
        notes_.Problem(why);
        return nullptr;
    }

    const RelayOptions& options_;
    Notes notes_;
    StreamListener stream_;
    NamedPipeServer pipe_;
    std::list<Link> links_;
    std::vector<pollfd> waits_;
};

}  // namespace

void PrepareRelaySignals()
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
    // waitMask holds the mask from before: the stop signals get through only while waiting.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigdelset(&waitMask, signal);
}

int RunRelay(const RelayOptions& options, std::FILE* messages)
{
    RelayLoop loop(options, messages);
    if (!loop.Start(messages))
        return 1;
    const int status = loop.Run();
    std::fprintf(messages, "tarvikrelay: stopped\n");
    return status;
}

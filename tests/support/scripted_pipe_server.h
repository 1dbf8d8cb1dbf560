#pragma once
// A command pipe server inside the test process: it answers each request with the next scripted
// reply (or a default one, "OK", when none is queued), or through a responder function when one is
// given, and logs the exact bytes of every request. It listens on the socket of a pipe name in the
// current pipe root (use it with a TempPipeRoot); each connection is served on a thread of its own.
#include "support/test_pipe_name.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class ScriptedPipeServer {
public:
    struct Reply {
        std::optional<std::string> bytes;  // nothing: no reply is sent
        std::chrono::milliseconds delay{0};
        bool hangUp = false;  // close the connection after sending (or instead of it)
    };
    static Reply Text(std::string bytes) { return {std::move(bytes), {}, false}; }
    static Reply Delayed(std::string bytes, std::chrono::milliseconds delay) { return {std::move(bytes), delay, false}; }
    static Reply TextThenHangUp(std::string bytes) { return {std::move(bytes), {}, true}; }
    static Reply HangUp() { return {std::nullopt, {}, true}; }
    static Reply Silence() { return {std::nullopt, {}, false}; }

    // Forms the answer to every request from the test's own state; called on the connection's
    // thread, so it guards that state itself.
    using Responder = std::function<Reply(std::string_view request)>;

    // logRequests false keeps no log (for long benchmark runs).
    explicit ScriptedPipeServer(std::string pipeName = kTestPipeName, bool logRequests = true);
    // Every answer comes from the responder; the script and the default reply are not used.
    ScriptedPipeServer(std::string pipeName, Responder responder, bool logRequests = true);
    ~ScriptedPipeServer();
    ScriptedPipeServer(const ScriptedPipeServer&) = delete;
    ScriptedPipeServer& operator=(const ScriptedPipeServer&) = delete;

    void Push(Reply reply);
    void SetDefaultReply(std::string bytes);  // the answer when nothing is queued
    void Push(std::initializer_list<Reply> replies);
    // Every connection is closed and the socket removed: the server is gone.
    void Stop();

    std::vector<std::string> Requests() const;
    std::size_t Connections() const;
    const std::string& pipeName() const { return pipeName_; }
    const std::string& socketPath() const { return socketPath_; }

private:
    void Run();
    void Serve(int fd);
    bool Answer(int fd, const std::string& request);  // false: the connection ends
    bool SleepUnlessStopped(std::chrono::milliseconds delay);
    // Until fd has an event (its poll events), or nothing once the server is stopping.
    std::optional<short> WaitUnlessStopped(int fd) const;

    std::string pipeName_;
    std::string socketPath_;
    bool logRequests_;
    Responder responder_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::deque<Reply> script_;
    std::string defaultReply_ = "OK";
    std::vector<std::string> requests_;
    std::size_t connections_ = 0;
    std::thread thread_;
};

#pragma once
// Runs the built programs as a user would: arguments in, exit status and output back.
#include "support/temp_dir.h"
#include "support/test_pipe_name.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;    // -1 when the program did not exit by itself
    int termSignal = 0;   // the signal that ended it, if one did
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Whether condition came true before timeoutMs ran out; it is asked every few milliseconds.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// Runs a program to its end (killed after timeoutMs) with stdin from /dev/null.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                         int timeoutMs = 20000);

// A program left running while a test talks to it; ended (SIGTERM, then SIGKILL) when the object
// goes, if still alive.
class BackgroundProgram {
public:
    BackgroundProgram() = default;
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool Start(const std::string& path, const std::vector<std::string>& arguments);
    // Until a server accepts connections at socketPath, or the program ended, or time ran out.
    bool WaitForSocket(const std::string& socketPath, int timeoutMs = 10000);
    bool Running();
    pid_t Pid() const { return pid_; }
    // What it has written to stderr until now.
    std::string ErrorOutput() const;
    // Sends signal (0: none) and waits for the end; kills it after timeoutMs.
    ProgramResult Stop(int signal, int timeoutMs = 10000);

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::unique_ptr<TempDir> outputDir_;
};

// tarviksim on a pipe of the current pipe root, started and listening, or a failed test.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> arguments = {},
                        std::string pipeName = kTestPipeName);
    bool Listening() const { return listening_; }
    const std::string& SocketPath() const { return socketPath_; }
    BackgroundProgram& Program() { return program_; }
    ProgramResult Stop(int signal);

private:
    BackgroundProgram program_;
    std::string socketPath_;
    bool listening_ = false;
};

// Whether a server accepts connections at the socket path right now; type SOCK_STREAM asks a
// stream socket (the one ssh forwards), the default a command pipe.
bool SocketAccepts(const std::string& socketPath, int type = SOCK_SEQPACKET);

#include "support/program_runner.h"

#include "platform/os/pipe_names.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool SocketAccepts(const std::string& socketPath, int type)
{
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || socketPath.size() >= sizeof address.sun_path) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

BackgroundProgram::~BackgroundProgram()
{
    // Asked to end first, so that a server cleans up after itself; killed if it does not.
    if (pid_ > 0 && !ended_)
        Stop(SIGTERM, 5000);
}

bool BackgroundProgram::Start(const std::string& path, const std::vector<std::string>& arguments)
{
    outputDir_ = std::make_unique<TempDir>();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputDir_->file("out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, outputDir_->file("err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int failed = ::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ended_ = false;
    if (failed != 0) {
        pid_ = -1;
        return false;
    }
    return true;
}

bool BackgroundProgram::Running()
{
    if (pid_ <= 0 || ended_)
        return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_)
        ended_ = true;
    return !ended_;
}

bool BackgroundProgram::WaitForSocket(const std::string& socketPath, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (SocketAccepts(socketPath))
            return true;
        if (!Running())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string BackgroundProgram::ErrorOutput() const
{
    return outputDir_ ? ReadWholeFile(outputDir_->file("err")) : std::string();
}

ProgramResult BackgroundProgram::Stop(int signal, int timeoutMs)
{
    ProgramResult result;
    if (pid_ <= 0)
        return result;
    if (signal != 0 && Running())
        ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            ended_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status_))
        result.exitCode = WEXITSTATUS(status_);
    else if (WIFSIGNALED(status_))
        result.termSignal = WTERMSIG(status_);
    result.out = ReadWholeFile(outputDir_->file("out"));
    result.err = ReadWholeFile(outputDir_->file("err"));
    return result;
}

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& arguments, int timeoutMs)
{
    BackgroundProgram program;
    if (!program.Start(path, arguments))
        return {};
    return program.Stop(0, timeoutMs);
}

SimProcess::SimProcess(std::vector<std::string> arguments, std::string pipeName)
{
    socketPath_ = PipeSocketPath(pipeName).value_or("");
    arguments.insert(arguments.begin(), {"--pipe", pipeName});
    listening_ = program_.Start(TARVIKSIM_PATH, arguments) && program_.WaitForSocket(socketPath_);
}

ProgramResult SimProcess::Stop(int signal)
{
    return program_.Stop(signal);
}

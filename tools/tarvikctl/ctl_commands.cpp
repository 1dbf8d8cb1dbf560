#include "ctl_commands.h"

#include "ctl_output.h"
#include "pipe/monitor_protocol.h"
#include "pipe/user_list_bound.h"
#include "platform/os/code_page.h"
#include "config/program_state.h"

#include <signal.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

namespace {

volatile sig_atomic_t watchStopped = 0;

void OnInterrupt(int)
{
    watchStopped = 1;
}

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

void Fail(std::FILE* err, std::string_view what, os2::Result result, const std::string& pipeName)
{
    std::fprintf(err, "tarvikctl: %s\n", FailureMessage(what, result, pipeName).c_str());
}

std::string ClockText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

std::vector<std::int32_t> ChannelsOf(const CtlOptions& options)
{
    if (options.channel)
        return {*options.channel};
    return {0, 1};
}

int Status(ProgramState& state, CommandPipe& pipe, const CtlOptions& options, std::FILE* out, std::FILE* err)
{
    const auto channels = ChannelsOf(options);
    std::vector<std::string> objects;
    for (const std::int32_t channel : channels) {
        ChannelStatus& sample = state.channelSamples[static_cast<std::size_t>(channel)];
        const os2::Result result = QueryChannelStatus(pipe, state.clock, channel, &sample);
        if (result != os2::NO_ERROR) {
            Fail(err, "CHANNELSTATUS " + std::to_string(channel), result, options.pipeName);
            return kFailure;
        }
        if (options.json)
            objects.push_back(ChannelStatusJson(sample));
        else
            std::fprintf(out, "%s\n", ChannelStatusLine(sample).c_str());
    }
    if (options.json) {
        if (objects.size() == 1)
            std::fprintf(out, "%s\n", objects[0].c_str());
        else
            std::fprintf(out, "[%s,%s]\n", objects[0].c_str(), objects[1].c_str());
    }
    return 0;
}

int Watch(ProgramState& state, CommandPipe& pipe, const CtlOptions& options, std::FILE* out, std::FILE* err)
{
    const auto channels = ChannelsOf(options);
    // A first, silent sample gives the rate of the first shown one something to compare with.
    for (const std::int32_t channel : channels)
        (void)QueryChannelStatus(pipe, state.clock, channel, &state.channelSamples[static_cast<std::size_t>(channel)]);
    auto next = std::chrono::steady_clock::now();
    int status = 0;
    for (long round = 0; !watchStopped && (!options.count || round < *options.count); ++round) {
        next += std::chrono::seconds(1);
        while (!watchStopped && std::chrono::steady_clock::now() < next)
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                next - std::chrono::steady_clock::now(), std::chrono::milliseconds(100)));
        if (watchStopped)
            break;
        status = 0;
        for (const std::int32_t channel : channels) {
            ChannelStatus& sample = state.channelSamples[static_cast<std::size_t>(channel)];
            const os2::Result result = QueryChannelStatus(pipe, state.clock, channel, &sample);
            if (result != os2::NO_ERROR) {
                // Like the monitor, keep sampling: the server may come back.
                Fail(err, "CHANNELSTATUS " + std::to_string(channel), result, options.pipeName);
                status = kFailure;
                continue;
            }
            if (options.json)
                std::fprintf(out, "%s\n", ChannelStatusJson(sample).c_str());
            else
                std::fprintf(out, "%s %s\n", ClockText().c_str(), ChannelStatusLine(sample).c_str());
        }
        std::fflush(out);
    }
    return status;
}

int Users(CommandPipe& pipe, const CtlOptions& options, std::FILE* out, std::FILE* err)
{
    std::vector<UserEntry> users;
    UserListBound bound;
    for (bool first = true;; first = false) {
        UserEntry entry;
        const os2::Result result = QueryUser(pipe, first, &entry);
        if (result == os2::ERROR_INVALID_LIST_FORMAT)
            break;  // the end of the list
        if (result == os2::NO_ERROR && !bound.Take(entry)) {
            if (users.size() >= kMaxListedUsers)
                std::fprintf(err, "tarvikctl: the server's user list does not end; the first %zu are shown\n",
                             kMaxListedUsers);
            else
                std::fprintf(err, "tarvikctl: the server's user list starts over; it is shown once\n");
            break;
        }
        if (result != os2::NO_ERROR) {
            Fail(err, first ? "FIRSTUSER" : "NEXTUSER", result, options.pipeName);
            return kFailure;
        }
        users.push_back(std::move(entry));
    }
    std::fputs(options.json ? (UsersJson(users) + "\n").c_str() : UsersTable(users).c_str(), out);
    return 0;
}

int UserCommand(CommandPipe& pipe, const CtlOptions& options, std::FILE* out, std::FILE* err)
{
    const auto name = Utf8ToCp850(options.userName);
    if (!name) {
        std::fprintf(err, "tarvikctl: the name \"%s\" cannot be written in code page 850\n",
                     options.userName.c_str());
        return kUsageError;
    }
    os2::Result result = os2::NO_ERROR;
    std::string what;
    const char* command = "";
    switch (options.command) {
    case CtlOptions::Command::Connect:
        result = ConnectUser(pipe, *name, true);
        what = "CONNECT " + options.userName;
        command = "connect";
        break;
    case CtlOptions::Command::Disconnect:
        result = ConnectUser(pipe, *name, false);
        what = "DISCONNECT " + options.userName;
        command = "disconnect";
        break;
    default:
        result = SetUserAutodial(pipe, *name, options.autodialOn);
        what = "CHANGEUSER " + options.userName + " AUTODIAL " + (options.autodialOn ? "ON" : "OFF");
        command = "autodial";
        break;
    }
    if (result != os2::NO_ERROR) {
        Fail(err, what, result, options.pipeName);
        return kFailure;
    }
    if (options.json) {
        std::string json = std::string("{\"command\":\"") + command + "\",\"name\":" + JsonString(options.userName);
        if (options.command == CtlOptions::Command::Autodial)
            json += std::string(",\"autodial\":") + (options.autodialOn ? "true" : "false");
        std::fprintf(out, "%s,\"result\":0}\n", json.c_str());
    } else {
        std::fprintf(out, "%s: done\n", what.c_str());
    }
    return 0;
}

}  // namespace

void StopWatchOnInterrupt()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

int RunCtlCommand(const CtlOptions& options, std::FILE* out, std::FILE* err)
{
    ProgramState state;
    if (options.pipeName.size() >= sizeof state.settings.pipeName) {
        std::fprintf(err, "tarvikctl: the pipe name is longer than %zu characters\n",
                     sizeof state.settings.pipeName - 1);
        return kUsageError;
    }
    std::memcpy(state.settings.pipeName, options.pipeName.c_str(), options.pipeName.size() + 1);
    state.ResetChannelSamples();
    CommandPipe pipe(state.settings.pipeName, &state.pipeReplyTimeout);  // closed when the command is done

    int status = 0;
    switch (options.command) {
    case CtlOptions::Command::Status:
        status = options.watch ? Watch(state, pipe, options, out, err) : Status(state, pipe, options, out, err);
        break;
    case CtlOptions::Command::Users:
        status = Users(pipe, options, out, err);
        break;
    case CtlOptions::Command::None:
        status = kUsageError;
        break;
    default:
        status = UserCommand(pipe, options, out, err);
        break;
    }
    return status;
}

#include "ctl_options.h"

#include "long_option.h"

#include <limits>

bool ParseCtlOptions(const std::vector<std::string>& arguments, CtlOptions& options, std::string& error)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        LongOption option = SplitLongOption(arguments[i]);
        const std::string& name = option.name;
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--json") {
            options.json = true;
        } else if (name == "--watch") {
            options.watch = true;
        } else if (name == "--pipe" || name == "--count") {
            if (!TakeOptionValue(option, arguments, i)) {
                error = name + " needs a value";
                return false;
            }
            if (name == "--pipe") {
                options.pipeName = option.value;
            } else {
                long count = 0;
                if (!ParseNumberInRange(option.value, count, 1L, std::numeric_limits<long>::max())) {
                    error = "--count needs a number from 1";
                    return false;
                }
                options.count = count;
            }
        } else if (name == "--") {
            words.insert(words.end(), arguments.begin() + static_cast<long>(i) + 1, arguments.end());
            break;
        } else if (name.size() > 1 && name[0] == '-' && words.empty()) {
            error = "unknown option \"" + name + "\"";
            return false;
        } else if (name.rfind("--", 0) == 0) {
            error = "unknown option \"" + name + "\"";
            return false;
        } else {
            words.push_back(arguments[i]);
        }
    }
    if (options.help)
        return true;
    if (words.empty()) {
        error = "no command given";
        return false;
    }
    const std::string& command = words[0];
    auto expect = [&](std::size_t count, const char* usage) {
        if (words.size() == count)
            return true;
        error = std::string("usage: tarvikctl ") + usage;
        return false;
    };
    if (command == "status") {
        if (words.size() > 2) {
            error = "usage: tarvikctl status [0|1] [--watch [--count N]]";
            return false;
        }
        options.command = CtlOptions::Command::Status;
        if (words.size() == 2) {
            if (words[1] != "0" && words[1] != "1") {
                error = "the channel is 0 or 1, not \"" + words[1] + "\"";
                return false;
            }
            options.channel = words[1][0] - '0';
        }
    } else if (command == "users") {
        if (!expect(1, "users"))
            return false;
        options.command = CtlOptions::Command::Users;
    } else if (command == "connect" || command == "disconnect") {
        if (!expect(2, command == "connect" ? "connect NAME" : "disconnect NAME"))
            return false;
        options.command = command == "connect" ? CtlOptions::Command::Connect : CtlOptions::Command::Disconnect;
        options.userName = words[1];
    } else if (command == "autodial") {
        if (!expect(3, "autodial NAME on|off"))
            return false;
        if (words[2] != "on" && words[2] != "off") {
            error = "autodial is switched on or off, not \"" + words[2] + "\"";
            return false;
        }
        options.command = CtlOptions::Command::Autodial;
        options.userName = words[1];
        options.autodialOn = words[2] == "on";
    } else {
        error = "unknown command \"" + command + "\"";
        return false;
    }
    if ((options.watch || options.count) && options.command != CtlOptions::Command::Status) {
        error = "--watch and --count go with status only";
        return false;
    }
    if (options.count && !options.watch) {
        error = "--count goes with --watch";
        return false;
    }
    if (!options.userName.empty() && options.userName.find(' ') != std::string::npos) {
        error = "a user name has no spaces";
        return false;
    }
    if (options.command != CtlOptions::Command::Status && options.command != CtlOptions::Command::Users &&
        options.userName.empty()) {
        error = "the user name is empty";
        return false;
    }
    return true;
}

std::string CtlHelpText()
{
    return R"(Usage: tarvikctl [--pipe NAME] [--json] COMMAND
Sends one command to the Tarvik server's command pipe and shows the answer.

Commands:
  status [0|1]              the state of B channel 0 or 1 (both when none is given)
  status [0|1] --watch      sample once a second, with the transfer rate, until interrupted
         [--count N]        (or for N rounds)
  users                     the users (connections) the server knows
  connect NAME              dial the user's connection
  disconnect NAME           hang it up
  autodial NAME on|off      switch the user's automatic dialling

Options:
  --pipe NAME   the command pipe (default \PIPE\TARVIK.CMD); \PIPE\X is the socket
                <pipe root>/X with X upper-cased, the root being $TARVIK_PIPE_DIR, else
                $XDG_RUNTIME_DIR/pipe, else /tmp/pipe-<uid>; a name starting with '/' is a
                socket path as it stands
  --json        machine-readable output: one JSON document, or with --watch one per line
  --help        show this text

Names are shown as UTF-8; the server's code page 850 is converted both ways. Exit status:
0 success, 1 the server or the pipe failed (the message names the result code and the
socket tried), 2 wrong usage.
)";
}

#include "relay_options.h"

#include "long_option.h"

#include <sys/un.h>

bool ParseRelayOptions(const std::vector<std::string>& arguments, RelayOptions& options, std::string& error)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        LongOption option = SplitLongOption(arguments[i]);
        if (option.name == "--help" || option.name == "-h") {
            options.help = true;
        } else if (option.name == "--pipe") {
            if (!TakeOptionValue(option, arguments, i)) {
                error = "--pipe needs a value";
                return false;
            }
            options.pipeName = option.value;
        } else if (option.name == "--") {
            words.insert(words.end(), arguments.begin() + static_cast<long>(i) + 1, arguments.end());
            break;
        } else if (option.name.size() > 1 && option.name[0] == '-') {
            error = "unknown option \"" + option.name + "\"";
            return false;
        } else {
            words.push_back(arguments[i]);
        }
    }
    if (options.help)
        return true;
    if (words.size() != 2 || (words[0] != "remote" && words[0] != "local")) {
        error = "usage: tarvikrelay [--pipe NAME] remote|local SOCKET";
        return false;
    }
    options.mode = words[0] == "remote" ? RelayOptions::Mode::Remote : RelayOptions::Mode::Local;
    options.streamSocket = words[1];
    // A relay runs as a service, whose working directory is nobody's choice.
    if (options.streamSocket.empty() || options.streamSocket[0] != '/') {
        error = "the stream socket must be an absolute path, not \"" + options.streamSocket + "\"";
        return false;
    }
    if (options.streamSocket.size() >= sizeof(sockaddr_un::sun_path)) {
        error = "the stream socket's path is longer than a socket address takes (" +
                std::to_string(sizeof(sockaddr_un::sun_path) - 1) + " bytes)";
        return false;
    }
    return true;
}

std::string RelayHelpText()
{
    return "Usage: tarvikrelay [--pipe NAME] remote SOCKET\n"
           "       tarvikrelay [--pipe NAME] local SOCKET\n"
           "Carries the command pipe across a byte stream, such as a socket that ssh -L forwards,\n"
           "which keeps no message boundaries.\n"
           "\n"
           "  remote SOCKET  on the server's machine: listen on the stream socket SOCKET and open\n"
           "                 the pipe NAME for each connection (what ssh forwards to)\n"
           "  local SOCKET   on the watching machine: serve the pipe NAME and carry each client\n"
           "                 over the stream socket SOCKET (the one ssh -L binds)\n"
           "  --pipe NAME    the command pipe (default \\PIPE\\TARVIK.CMD; a socket path works too)\n"
           "  --help         show this text\n"
           "\n"
           "Both ends serve and talk to processes of this user only. Stop with SIGTERM or Ctrl+C.\n"
           "Exit status: 0 after a stop signal, 1 when the relay cannot start, 2 for a wrong command\n"
           "line.\n";
}

#include "sim_options.h"

#include "long_option.h"

bool ParseSimOptions(const std::vector<std::string>& arguments, SimOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        LongOption option = SplitLongOption(arguments[i]);
        const std::string& name = option.name;
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--faults-off") {
            options.faultsOff = true;
            continue;
        }
        static const char* const kWithValue[] = {"--pipe", "--users", "--log", "--fault",
                                                 "--dial-time", "--redial-time", "--line-hangup",
                                                 "--busy", "--seed"};
        bool known = false;
        for (const char* withValue : kWithValue)
            known = known || name == withValue;
        if (!known) {
            error = "unknown argument \"" + arguments[i] + "\"";
            return false;
        }
        if (!TakeOptionValue(option, arguments, i)) {
            error = name + " needs a value";
            return false;
        }
        const std::string& value = option.value;
        bool good = true;
        if (name == "--pipe")
            options.pipeName = value;
        else if (name == "--users")
            options.usersFile = value;
        else if (name == "--log")
            options.logFile = value;
        else if (name == "--fault") {
            std::string reason;
            auto fault = ParseFault(value, reason);
            if (!fault) {
                error = "--fault " + value + ": " + reason;
                return false;
            }
            options.faults.push_back(*fault);
        } else if (name == "--dial-time")
            good = ParseNumberInRange<SimMillis>(value, options.life.dialMillis, 0, 3600000);
        else if (name == "--redial-time")
            good = ParseNumberInRange<SimMillis>(value, options.life.redialMillis, 0, 3600000);
        else if (name == "--line-hangup")
            good = ParseNumberInRange<std::int64_t>(value, options.life.lineHangupSeconds, 0, 86400 * 365);
        else if (name == "--busy")
            good = ParseNumberInRange<int>(value, options.life.busyPercent, 0, 100);
        else if (name == "--seed")
            good = ParseNumberInRange<std::uint32_t>(value, options.seed, 0, UINT32_MAX);
        if (!good) {
            error = name + ": \"" + value + "\" is not a number in range";
            return false;
        }
    }
    if (options.pipeName.empty()) {
        error = "--pipe needs a name";
        return false;
    }
    if (HasHostileUsers(options.faults) && !options.usersFile.empty()) {
        error = "--fault hostile brings its own users; --users cannot go with it";
        return false;
    }
    return true;
}

std::string SimHelpText()
{
    return R"(Usage: tarviksim [OPTION]...
A stand-in for the Tarvik ISDN server: it answers the monitor's commands on a command pipe and
simulates two B channels.

  --pipe NAME          pipe to serve (default \PIPE\TARVIK.CMD); \PIPE\X is the socket
                       <pipe root>/X with X upper-cased, the root being $TARVIK_PIPE_DIR, else
                       $XDG_RUNTIME_DIR/pipe, else /tmp/pipe-<uid>; a name starting with '/'
                       is a socket path as it stands
  --users FILE         users to know instead of the built-in demo users; one a line, UTF-8:
                         NAME NUMBER PROTOCOL [on|off]
                       (the last field is autodial, default off; '#' starts a comment line)
  --log FILE           append every request received to FILE, one line each
  --fault FAULT        misbehave on purpose; may be given several times. FAULT is
                         KIND[:VALUE][/COMMAND][@FIRST[-[LAST]]]
                       KIND: delay (VALUE ms, default 3000), timeout (reply "TIMEOUT"),
                       short (keep VALUE tokens; default 11 for CHANNELSTATUS, 2 for
                       FIRSTUSER/NEXTUSER, 0 otherwise), oversize (VALUE bytes, default 300),
                       garbage (VALUE random bytes, default 64), close (hang up, no reply),
                       vanish (stop serving and remove the socket), crash (exit at once,
                       leaving a socket file that refuses connections),
                       endless (NEXTUSER never ends: made-up users), cp850, longname,
                       crlf (user names get code page 850 letters, grow to fill the reply,
                       get a CR LF inside), hostile (users whose names hold markup, formula
                       starts, '~' and '&', and 39 code page 850 letters; no VALUE, COMMAND
                       or RANGE; not with --users).
                       /COMMAND: only requests starting with that word.
                       @FIRST-LAST: only those matching requests, counted from 1 ("@2" the
                       second only, "@2-" from the second on).
  --faults-off         start with the faults switched off; SIGUSR1 switches them on, SIGUSR2
                       off again (and replies held back by a delay go out at once)
  --dial-time MS       how long a channel dials ('Y') before it is up (default 1500)
  --redial-time MS     pause before an autodial user is dialled again (default 4000)
  --line-hangup SECS   the line drops every connection after SECS seconds (default 0: never)
  --busy PERCENT       share of dial attempts answered busy (default 0)
  --seed N             seed of the traffic and fault randomness (default 850)
  --help               show this text

Requests: CHANNELSTATUS 0|1, FIRSTUSER, NEXTUSER, CONNECT NAME, DISCONNECT NAME,
CHANGEUSER NAME AUTODIAL ON|OFF. Refused requests are answered "TIMEOUT <reason>".
SIGTERM, SIGINT and SIGHUP end the server and remove its socket.
)";
}

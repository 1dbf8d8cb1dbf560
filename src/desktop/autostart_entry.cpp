#include "desktop/autostart_entry.h"

#include "platform/os/atomic_file.h"
#include "platform/os/code_page.h"
#include "platform/os/program_path.h"
#include "platform/os/user_directories.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// The characters for which an Exec argument must be quoted.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// One Exec argument as the desktop reads it back: the string escape undone first ("\\" is one
// '\'), then the quoting (inside double quotes '"', '`', '$' and '\' are escaped with '\'), and
// the field codes last ("%%" is one '%').
std::string ExecArgument(std::string_view text)
{
    std::string argument;
    for (const char c : text) {
        if (c == '%')
            argument += '%';
        argument += c;
    }
    if (argument.find_first_of(kReserved) != std::string::npos) {
        std::string quoted = "\"";
        for (const char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        argument = quoted + '"';
    }
    std::string escaped;
    for (const char c : argument) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::string AutostartEntryPath()
{
    const std::string base = ConfigHome();
    return base.empty() ? std::string() : base + "/autostart/" TARVIK_APP_ID ".desktop";
}

std::optional<std::string> AutostartEntryText(std::string_view programPath)
{
    const bool control = std::any_of(programPath.begin(), programPath.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!programPath.starts_with('/') || control || !IsUtf8(programPath))
        return std::nullopt;
    const char* name = FindString(string_id::kMonitorTitle);
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=") +
           (name ? name : "") +
           "\n"
           "Exec=" +
           ExecArgument(programPath) +
           " ICONIFY\n"
           "Icon=" TARVIK_APP_ID "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntryExists(const std::string& entryPath)
{
    struct stat status {};
    return !entryPath.empty() && ::stat(entryPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

SaveResult SetAutostartEntry(const std::string& entryPath, const std::string& programPath, bool on)
{
    if (entryPath.empty())
        return SaveResult::Failed(ENOENT);
    if (!on) {
        if (::unlink(entryPath.c_str()) != 0 && errno != ENOENT)
            return SaveResult::FailedWithErrno();
        return SaveResult::Saved();
    }
    const std::optional<std::string> text = AutostartEntryText(programPath);
    if (!text)
        return SaveResult::Failed(EINVAL);
    if (!MakePrivateDirectories(DirectoryOfPath(entryPath)) || !ReplaceFileContents(entryPath, *text))
        return SaveResult::FailedWithErrno();
    return SaveResult::Saved();
}

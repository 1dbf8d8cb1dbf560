#include "config/config_location.h"

#include "config/path_rules.h"
#include "config/settings_store.h"
#include "platform/os/profile.h"
#include "platform/os/user_directories.h"

#include <vector>

namespace {

// Room for any Linux path: a stored directory is never cut short to point somewhere else.
constexpr std::uint32_t kPathBufferSize = 4096;

std::string QuerySharedText(const char* defaultText)
{
    std::vector<char> buffer(kPathBufferSize);
    const std::uint32_t placed = PrfQueryProfileString(HINI_PROFILE, kSharedProfileApplication, kIniPathKey,
                                                       defaultText, buffer.data(), kPathBufferSize);
    return placed == 0 ? std::string() : std::string(buffer.data());
}

bool SharedProfileHoldsIniPath()
{
    char probe[2];
    return PrfQueryProfileString(HINI_PROFILE, kSharedProfileApplication, kIniPathKey, nullptr, probe,
                                 sizeof probe) != 0;
}

// No "INIPath" is needed for an unnamed current directory or for the program's own directory.
// Linux file names tell letter case apart, so the directories are compared exactly: taking
// /opt/Tarvik/ for /opt/tarvik/ would drop the key while the profile lives elsewhere.
bool IsProgramsOwnLocation(const ConfigLocation& location)
{
    const PathParts program = SplitPath(location.programPath);
    const PathParts config = SplitPath(location.configDirectory);
    if (config.drive.empty() && (config.directory.empty() || config.directory == ".\\" || config.directory == "./"))
        return true;
    return config.drive == program.drive && config.directory == program.directory;
}

// A shared profile that cannot be written does not keep the monitor from starting with the
// profile it has just proved writable: these two results are dropped on purpose.
void UpdateIniPath(const ConfigLocation& location)
{
    if (!IsProgramsOwnLocation(location)) {
        (void)PrfWriteProfileString(HINI_PROFILE, kSharedProfileApplication, kIniPathKey,
                                    location.configDirectory.c_str());
    } else if (SharedProfileHoldsIniPath()) {
        (void)PrfWriteProfileString(HINI_PROFILE, kSharedProfileApplication, nullptr, nullptr);
    }
}

// "~/" (or "~\") at the start of a typed path is the home directory, as a shell has it; any
// other '~' is a character of a name.
std::string WithHomeExpanded(const std::string& typed)
{
    if (typed.size() < 2 || typed[0] != '~' || (typed[1] != '/' && typed[1] != '\\'))
        return typed;
    std::string home = HomeDirectory();
    if (home.empty())
        return typed;
    if (home.back() != '/')
        home += '/';
    return home + typed.substr(2);
}

}  // namespace

ConfigLocation FindConfigLocation(const std::string& queriedProgramPath, const char* argument0)
{
    ConfigLocation location;
    const std::string found = !queriedProgramPath.empty() ? queriedProgramPath : argument0 ? argument0 : "";
    const PathParts program = SplitPath(found);
    location.programPath = MakePath(program.drive, program.directory, program.baseName, program.extension);
    location.configDirectory = MakePath(program.drive, program.directory);
    location.configDirectory = QuerySharedText(location.configDirectory.c_str());
    const PathParts config = SplitPath(location.configDirectory);
    location.configFilePath = MakePath(config.drive, config.directory, program.baseName, "INI");
    return location;
}

std::string DirectoryOfFailedProfile(const ConfigLocation& location)
{
    const PathParts failed = SplitPath(location.configFilePath);
    return MakePath(failed.drive, failed.directory);
}

std::string ProposedConfigDirectory(const ConfigLocation& location)
{
    const std::string failed = DirectoryOfFailedProfile(location);
    if (IsUsersDirectory(failed))
        return failed;
    const std::string own = SharedProfileDirectory();
    return own.empty() ? failed : own;
}

void TakeChosenDirectory(ConfigLocation& location, const std::string& typed)
{
    location.configDirectory = WithHomeExpanded(typed);
    const PathParts file = SplitPath(location.configFilePath);
    const PathParts chosen = SplitPath(location.configDirectory);
    location.configFilePath = MakePath(chosen.drive, chosen.directory, file.baseName, file.extension);
    // A directory that cannot be made fails the save that follows, which brings the dialog back.
    if (!chosen.drive.empty() || !chosen.directory.empty())
        (void)MakePrivateDirectories(MakePath(chosen.drive, chosen.directory));
}

ConfigOutcome SettleConfiguration(Settings& settings, ConfigLocation& location,
                                  const ConfigPathDialogPass& runDialog)
{
    // The log file's default follows the location found before any dialog.
    const PathParts found = SplitPath(location.configDirectory);
    const std::string programBaseName = SplitPath(location.programPath).baseName;

    SettingsLoadDefaults(settings);
    SettingsLoad(settings, location.configFilePath);

    while (!SettingsSave(settings, location.configFilePath)) {
        if (!runDialog || runDialog(location) != 1)
            return ConfigOutcome::cancelled;
    }

    UpdateIniPath(location);

    if (settings.logFile[0] == '\0')
        SetTextField(settings.logFile, MakePath(found.drive, found.directory, programBaseName, "LOG"));
    return ConfigOutcome::settled;
}

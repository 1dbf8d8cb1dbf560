#pragma once
// Where the configuration profile lives and how start-up settles it. By default the profile sits
// beside the program, named after the program file with the extension "INI". When it cannot be
// written there, the user names another directory in the configuration path dialog, and the
// shared profile remembers that directory under "TARVIKRM" / "INIPath" for as long as the
// configuration lives away from the program's own directory.
#include "config/settings.h"

#include <functional>
#include <string>

inline constexpr const char* kSharedProfileApplication = "TARVIKRM";
inline constexpr const char* kIniPathKey = "INIPath";

struct ConfigLocation {
    std::string programPath;      // the program file, rebuilt from its parts
    std::string configDirectory;  // as found or typed; only its drive and directory are used
    std::string configFilePath;   // the profile: drive and directory of configDirectory, the
                                  // program's base name, "INI"
};

// The program's path (queriedProgramPath, or argument0 when the system could not tell it),
// the program's directory, "INIPath" from the shared profile when it holds one, and the
// profile path that follows from them.
ConfigLocation FindConfigLocation(const std::string& queriedProgramPath, const char* argument0);

// The directory of the profile that just failed, with its trailing separator.
std::string DirectoryOfFailedProfile(const ConfigLocation& location);

// What the path dialog shows first, kept as configDirectory: the directory of the profile that
// just failed while that directory is the user's (owned or writable by them). A directory of the
// system's, such as the /usr/bin/ of an installed program, would only fail again, so the user's
// configuration directory is offered in full instead: that of the shared profile,
// ${XDG_CONFIG_HOME:-~/.config}/tarvikrm/.
std::string ProposedConfigDirectory(const ConfigLocation& location);

// The dialog's OK: typed becomes configDirectory, a leading "~/" standing for the home
// directory, and the profile moves to its drive and directory, keeping its base name and
// extension. A directory that is missing is made (mode 0700, with its parents); the text is not
// checked otherwise: the next save is the test.
void TakeChosenDirectory(ConfigLocation& location, const std::string& typed);

// One pass of the path dialog: returns 1 (OK, location changed) or 2 (cancelled or closed), the
// numbers of the dialog's DialogResult (dialogs/, a layer above this one).
using ConfigPathDialogPass = std::function<int(ConfigLocation& location)>;

enum class ConfigOutcome { settled, cancelled };

// Loads settings from the profile (starting from the table's defaults, so that a profile that
// cannot be opened gives what a new one gives), proves with a save that the profile can be
// written, running the dialog until a save succeeds or the user gives up, brings "INIPath" up
// to date and fills in an empty log file path.
ConfigOutcome SettleConfiguration(Settings& settings, ConfigLocation& location,
                                  const ConfigPathDialogPass& runDialog);

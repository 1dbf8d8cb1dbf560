#pragma once
// Starting the monitor when the user logs in: an entry in the desktop's autostart directory, as
// the freedesktop autostart rules have it, that runs the program with ICONIFY, so that it comes
// up in the tray. The entry's file is the only record of the choice: whether it is there is
// whether the monitor starts at login.
#include "config/save_result.h"

#include <optional>
#include <string>
#include <string_view>

// ${XDG_CONFIG_HOME:-~/.config}/autostart/org.tarvikrm.Monitor.desktop; empty without a home.
std::string AutostartEntryPath();

// The entry's text for the program file programPath. Nothing when that path cannot stand in an
// entry's Exec line: not absolute (the desktop would look the name up in PATH), not UTF-8, or
// holding a control character.
std::optional<std::string> AutostartEntryText(std::string_view programPath);

// Whether an entry stands at entryPath.
bool AutostartEntryExists(const std::string& entryPath);

// Writes the entry for programPath (on), making its directory for the user alone when it is
// missing, or removes it (off; an entry that is not there is no failure).
SaveResult SetAutostartEntry(const std::string& entryPath, const std::string& programPath, bool on);
